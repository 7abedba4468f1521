# Installation on a Linux desktop: the program, its icons in the hicolor theme, the
# desktop entry and the AppStream metadata, the last two named after the application
# id, a manual page, and the licence with the changelog as Debian lays them out. The
# metadata and the changelog are made from the project's version and release date.
# Also the two tests of it: the files validate, and an install puts them in place.
#
# Included by the top CMakeLists.txt; the tests run this same file as a script
# (cmake -DCHECK=... -P install.cmake), so the expected layout is written down once.

set(KELMORA_APP_ID io.github.kelmora.KelmoraTyping)
set(KELMORA_ICON_SIZES 16 32 48 64 128 256)
set(KELMORA_RELEASE_DATE 2026-12-18) # of the version in project()
set(KELMORA_HOMEPAGE https://github.com/kelmora/KelmoraTyping)
set(KELMORA_SCREENSHOTS ${KELMORA_HOMEPAGE}/raw/main/res/screenshots)

# Paths relative to the prefix; the script mode takes the directories as given.
function(kelmora_installed_files out bindir datadir)
  set(files ${bindir}/kelmora-typing
            ${datadir}/applications/${KELMORA_APP_ID}.desktop
            ${datadir}/metainfo/${KELMORA_APP_ID}.metainfo.xml
            ${datadir}/man/man6/kelmora-typing.6.gz
            ${datadir}/doc/kelmora-typing/copyright
            ${datadir}/doc/kelmora-typing/changelog.gz)
  foreach(size ${KELMORA_ICON_SIZES})
    list(APPEND files ${datadir}/icons/hicolor/${size}x${size}/apps/kelmora-typing.png)
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out
                    ERROR_VARIABLE out)
    string(JOIN " " command ${ARGN})
    message("$ ${command}\n${out}")
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "failed (${result}): ${command}")
    endif()
  endfunction()

  if(CHECK STREQUAL "validate")
    # The desktop entry and the metadata as they are in the source tree.
    find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
    find_program(APPSTREAMCLI appstreamcli)
    if(NOT DESKTOP_FILE_VALIDATE OR NOT APPSTREAMCLI)
      # The test's SKIP_REGULAR_EXPRESSION.
      message("kelmora-skip: desktop-file-validate or appstreamcli is not installed")
      return()
    endif()
    run(${DESKTOP_FILE_VALIDATE} ${SOURCE}/res/${KELMORA_APP_ID}.desktop)
    run(${APPSTREAMCLI} validate --no-net ${BUILD}/${KELMORA_APP_ID}.metainfo.xml)
  elseif(CHECK STREQUAL "install")
    # A staged install under /usr: every file in its place, the program executable,
    # the entry starting it by its name, and the installed tree consistent as a whole.
    set(root ${BUILD}/install-test-root)
    file(REMOVE_RECURSE ${root})
    set(ENV{DESTDIR} ${root})
    run(${CMAKE_COMMAND} --install ${BUILD} --prefix /usr)
    kelmora_installed_files(expected usr/bin usr/share)
    foreach(path ${expected})
      if(NOT EXISTS ${root}/${path})
        message(FATAL_ERROR "not installed: /${path}")
      endif()
    endforeach()
    file(GLOB_RECURSE landed RELATIVE ${root} ${root}/*)
    list(SORT landed)
    list(JOIN landed "\n  /" shown)
    message("installed:\n  /${shown}")
    list(LENGTH landed landedCount)
    list(LENGTH expected expectedCount)
    if(NOT landedCount EQUAL expectedCount)
      message(FATAL_ERROR "${landedCount} files installed, ${expectedCount} expected")
    endif()
    run(test -x ${root}/usr/bin/kelmora-typing)
    file(STRINGS ${root}/usr/share/applications/${KELMORA_APP_ID}.desktop exec REGEX "^Exec=")
    if(NOT exec STREQUAL "Exec=kelmora-typing")
      message(FATAL_ERROR "the entry does not start the program by its name: ${exec}")
    endif()
    find_program(APPSTREAMCLI appstreamcli)
    if(APPSTREAMCLI)
      run(${APPSTREAMCLI} validate-tree --no-net ${root}/usr)
    endif()
    file(REMOVE_RECURSE ${root})
  else()
    message(FATAL_ERROR "CHECK must be validate or install")
  endif()
  return()
endif()

include(GNUInstallDirs)
configure_file(res/${KELMORA_APP_ID}.metainfo.xml.in ${PROJECT_BINARY_DIR}/${KELMORA_APP_ID}.metainfo.xml
               @ONLY)
# The changelog's date in the form Debian wants; both files compressed reproducibly.
execute_process(COMMAND date -u -R -d "${KELMORA_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE KELMORA_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(res/debian/changelog.in ${PROJECT_BINARY_DIR}/changelog @ONLY)
execute_process(COMMAND gzip -9nc ${PROJECT_BINARY_DIR}/changelog
                OUTPUT_FILE ${PROJECT_BINARY_DIR}/changelog.gz)
execute_process(COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/res/kelmora-typing.6
                OUTPUT_FILE ${PROJECT_BINARY_DIR}/kelmora-typing.6.gz)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/res/kelmora-typing.6)

install(TARGETS kelmora-typing RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(size ${KELMORA_ICON_SIZES})
  install(FILES res/icons/kelmora-typing-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME kelmora-typing.png)
endforeach()
install(FILES res/${KELMORA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/${KELMORA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_BINARY_DIR}/kelmora-typing.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES res/debian/copyright ${PROJECT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kelmora-typing)

if(KELMORA_TESTS)
  enable_testing()
  add_test(NAME install.validate
           COMMAND ${CMAKE_COMMAND} -DCHECK=validate -DSOURCE=${PROJECT_SOURCE_DIR}
                   -DBUILD=${PROJECT_BINARY_DIR} -P ${CMAKE_CURRENT_LIST_FILE})
  add_test(NAME install.files
           COMMAND ${CMAKE_COMMAND} -DCHECK=install -DBUILD=${PROJECT_BINARY_DIR}
                   -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(install.validate install.files
                       PROPERTIES SKIP_REGULAR_EXPRESSION "kelmora-skip: " LABELS install)
endif()
