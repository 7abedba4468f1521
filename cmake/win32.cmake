# The Windows program: the core on the Win32 backend, cross-built with mingw-w64
# (cmake/mingw-w64.cmake), its resources from one .rc file, a zip and an installer
# for players, and the end-to-end tests of the real .exe under Wine in a virtual X
# server.
set(KELMORA_QT OFF) # no Qt in a Windows build, whatever the cache says

# The version block takes the project's version; windres reads UTF-8.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/win32/kelmora_version.h CONTENT
  "#define KELMORA_VERSION_MAJOR ${PROJECT_VERSION_MAJOR}
#define KELMORA_VERSION_MINOR ${PROJECT_VERSION_MINOR}
#define KELMORA_VERSION_TEXT \"${PROJECT_VERSION}\"
")
enable_language(RC)
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -c 65001")
set(KELMORA_RC src/platform/win32/resources.rc)
set_source_files_properties(${KELMORA_RC} PROPERTIES OBJECT_DEPENDS
  "${PROJECT_SOURCE_DIR}/res/icon.ico;${PROJECT_SOURCE_DIR}/res/top.bmp;${PROJECT_SOURCE_DIR}/res/game.bmp;${PROJECT_SOURCE_DIR}/res/hiscore.bmp;${PROJECT_SOURCE_DIR}/src/platform/win32/kelmora-typing.manifest")

kelmora_add_backend(win32
  SOURCES
    src/platform/win32/win32_fonts.cpp
    src/platform/win32/win32_internal.h
    src/platform/win32/win32_loop.cpp
    src/platform/win32/win32_paint.cpp
    src/platform/win32/win32_system.cpp
    src/platform/win32/win32_testing.cpp
    src/platform/win32/win32_testing.h
    src/platform/win32/win32_window.cpp
  LINK gdi32 user32 kernel32 winmm imm32 advapi32 shell32 ole32
  PROGRAM src/platform/win32/main.cpp ${KELMORA_RC}
)
target_compile_definitions(kelmora-win32 PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN)
set_target_properties(kelmora-typing PROPERTIES WIN32_EXECUTABLE ON)
target_include_directories(kelmora-typing PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/win32)
target_link_options(kelmora-typing PRIVATE -static -s)

# The players' files: a zip (the .exe, a read-me in Japanese and English, the licence
# and the notices of what the .exe contains) and an installer of the same files,
# built with msitools' wixl. Both are part of every build: they take a second.
set(KELMORA_ZIP ${CMAKE_BINARY_DIR}/KelmoraTyping-${PROJECT_VERSION}-windows.zip)
set(KELMORA_MSI ${CMAKE_BINARY_DIR}/KelmoraTyping-${PROJECT_VERSION}-windows.msi)
set(KELMORA_STAGE ${CMAKE_BINARY_DIR}/zip)
add_custom_command(OUTPUT ${KELMORA_ZIP}
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:kelmora-typing> -DOUT=${KELMORA_ZIP}
    -DSOURCE=${PROJECT_SOURCE_DIR} -DWORK=${KELMORA_STAGE}
    -P ${PROJECT_SOURCE_DIR}/cmake/windows-zip.cmake
  DEPENDS kelmora-typing ${PROJECT_SOURCE_DIR}/cmake/windows-zip.cmake
    ${PROJECT_SOURCE_DIR}/res/windows-readme.txt ${PROJECT_SOURCE_DIR}/res/windows-notices.txt
    ${PROJECT_SOURCE_DIR}/cmake/mit-license.txt
  COMMENT "Packing the players' zip")
add_custom_target(windows-zip ALL DEPENDS ${KELMORA_ZIP})

find_program(KELMORA_WIXL wixl)
if(KELMORA_WIXL)
  # One product code per version, from the installer's upgrade code and the version.
  string(UUID KELMORA_MSI_PRODUCT NAMESPACE A940FDD2-7BFF-4517-BA14-EF864BE0AFB9
    NAME ${PROJECT_VERSION} TYPE SHA1 UPPER)
  # wixl takes sources relative to the working folder: the zip's staged folder.
  add_custom_command(OUTPUT ${KELMORA_MSI}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/res/icon.ico ${KELMORA_STAGE}/icon.ico
    COMMAND ${KELMORA_WIXL} -o ${KELMORA_MSI} -D Files=KelmoraTyping -D Icon=icon.ico
      -D Version=${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0
      -D ProductCode=${KELMORA_MSI_PRODUCT}
      ${PROJECT_SOURCE_DIR}/res/windows-installer.wxs
    WORKING_DIRECTORY ${KELMORA_STAGE}
    DEPENDS ${KELMORA_ZIP} ${PROJECT_SOURCE_DIR}/res/windows-installer.wxs
      ${PROJECT_SOURCE_DIR}/res/icon.ico
    COMMENT "Building the players' installer")
  add_custom_target(windows-msi ALL DEPENDS ${KELMORA_MSI})
  # Both targets hold the zip's rule: packed by windows-zip first, never twice at once
  # (two packers in one staging folder made a broken zip).
  add_dependencies(windows-msi windows-zip)
else()
  message(STATUS "wixl (Debian package wixl) not found: no installer")
endif()

if(KELMORA_TESTS)
  enable_testing()
  # The real .exe under Wine in Xvfb. They share $WINEPREFIX when it is set (one at a
  # time: one wineserver holds one desktop and one mutex), else make their own; the
  # whole game runs beside them in a prefix of its own.
  # The backend's own input mapping, a plain program run under Wine.
  add_executable(kelmora-win32-input-test tests/win32/input_test.cpp)
  target_compile_options(kelmora-win32-input-test PRIVATE ${KELMORA_WARNINGS})
  target_link_libraries(kelmora-win32-input-test PRIVATE ${KELMORA_ON_WIN32})
  target_link_options(kelmora-win32-input-test PRIVATE -static)
  add_test(NAME windows-e2e.win32_input COMMAND ${PROJECT_SOURCE_DIR}/tests/win32/run_under_wine.sh
    $<TARGET_FILE:kelmora-win32-input-test>)
  set_tests_properties(windows-e2e.win32_input PROPERTIES LABELS windows-e2e TIMEOUT 120
    RESOURCE_LOCK wine-prefix)

  # A class or window that cannot be made is reported: a plain program.
  add_executable(kelmora-win32-startup-failure-test tests/win32/startup_failure_test.cpp)
  target_compile_options(kelmora-win32-startup-failure-test PRIVATE ${KELMORA_WARNINGS})
  target_link_libraries(kelmora-win32-startup-failure-test PRIVATE ${KELMORA_ON_WIN32})
  target_link_options(kelmora-win32-startup-failure-test PRIVATE -static)
  add_test(NAME kelmora-win32-startup-failure-test COMMAND kelmora-win32-startup-failure-test)
  set_tests_properties(kelmora-win32-startup-failure-test PROPERTIES LABELS windows)

  # The faces the game's face names become: a plain program in the check's prefix.
  add_executable(kelmora-win32-fonts-test tests/win32/fonts_test.cpp)
  target_compile_options(kelmora-win32-fonts-test PRIVATE ${KELMORA_WARNINGS})
  target_link_libraries(kelmora-win32-fonts-test PRIVATE ${KELMORA_ON_WIN32})
  target_link_options(kelmora-win32-fonts-test PRIVATE -static)
  add_test(NAME kelmora-win32-fonts-test COMMAND kelmora-win32-fonts-test)
  set_tests_properties(kelmora-win32-fonts-test PROPERTIES LABELS windows)

  file(GLOB KELMORA_WINE_E2E CONFIGURE_DEPENDS tests/e2e-windows/*_test.sh)
  foreach(script ${KELMORA_WINE_E2E})
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME windows-e2e.${name} COMMAND ${script} $<TARGET_FILE:kelmora-typing>
      ${KELMORA_MSI})
    # A backstop for a hang, as for the Linux end-to-end tests (the spellings game
    # under Wine took 185 s on a loaded machine).
    set_tests_properties(windows-e2e.${name} PROPERTIES LABELS windows-e2e TIMEOUT 600
      SKIP_RETURN_CODE 77)
    if(NOT name MATCHES "^(game|exe|fonts|players_files)_test$")
      set_tests_properties(windows-e2e.${name} PROPERTIES RESOURCE_LOCK wine-prefix)
    endif()
  endforeach()
endif()
