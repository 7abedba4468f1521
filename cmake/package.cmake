# The Debian package: `cpack -G DEB` in a build tree (tools/make-deb does it for a
# release build) makes kelmora-typing_<version>_<arch>.deb of everything the install
# rules put under /usr. The version is the project's; the libraries it links are
# found by dpkg-shlibdeps; the IPA fonts it draws with are dependencies.
# Also the tests of it: the package builds, holds the installed files, and lintian
# finds no error in it; tools/install installs and uninstalls exactly those files.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelmora-typing)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The KelmoraTyping developers")
set(CPACK_PACKAGE_CONTACT "The KelmoraTyping developers <kelmora-typing@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Japanese romaji typing game against the clock")
set(CPACK_PACKAGE_DESCRIPTION
    "A small typing game: it shows a Japanese phrase in kana and kanji with its
romaji in capitals, and you type the romaji key by key against a two-minute
clock. Correct keys score points that grow with the combo; a wrong key beeps,
shows MISS! and breaks the combo. The high score and the best combo are
kept between runs.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education) # as the typing tutors are: games would go to /usr/games
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KELMORA_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, fonts-ipafont-mincho")
# The boxes' buttons in the desktop's language; the sound of a miss (libcanberra is
# opened at the first miss, when it is there; without it the X bell sounds).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "qt6-translations-l10n, libcanberra0, sound-theme-freedesktop")
include(CPack)

if(KELMORA_TESTS AND NOT KELMORA_SANITIZE)
  add_test(NAME package.deb
           COMMAND ${PROJECT_SOURCE_DIR}/tests/package/deb_test.sh ${PROJECT_BINARY_DIR}
                   ${PROJECT_NAME} ${PROJECT_VERSION})
  add_test(NAME package.install_script
           COMMAND ${PROJECT_SOURCE_DIR}/tests/package/install_script_test.sh ${PROJECT_SOURCE_DIR}
                   ${PROJECT_BINARY_DIR})
  # Both install from this tree, and every install writes the tree's
  # install_manifest.txt, which tools/install then reads: one at a time. The .deb takes
  # over a minute alone and over three beside a busy build.
  set_tests_properties(package.deb package.install_script
                       PROPERTIES LABELS package SKIP_RETURN_CODE 77 TIMEOUT 600
                                  RESOURCE_LOCK install-manifest)
endif()
