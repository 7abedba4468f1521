# The Linux program: the core on the Qt 6 backend; the backend's tests on Qt's
# offscreen platform; the end-to-end tests of the program in a virtual X server.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
find_package(PkgConfig REQUIRED)
pkg_check_modules(CANBERRA REQUIRED IMPORTED_TARGET libcanberra)

kelmora_add_backend(qt
  SOURCES
    src/platform/qt/qt_internal.h
    src/platform/qt/qt_loop.cpp
    src/platform/qt/qt_paint.cpp
    src/platform/qt/qt_system.cpp
    src/platform/qt/qt_testing.cpp
    src/platform/qt/qt_testing.h
    src/platform/qt/qt_window.cpp
  LINK Qt6::Widgets kelmora-model ${CMAKE_DL_LIBS}
  PROGRAM src/platform/qt/main.cpp
)
# libcanberra's header only: the backend opens the library itself at the first beep.
target_include_directories(kelmora-qt PRIVATE ${CANBERRA_INCLUDE_DIRS})

# The three pictures (and their denser drawings for HiDPI screens) and the icon,
# embedded as :/res/...; one not made yet is left
# out (a missing picture loads as black) and comes in at the next configure.
file(GLOB KELMORA_RESOURCES CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
  res/*.bmp res/*@*x.png res/icon.ico res/icons/*.png)
if(KELMORA_RESOURCES)
  # Uncompressed: a picture is decoded straight from the program's mapped pages.
  qt_add_resources(kelmora-qt kelmora-resources PREFIX "/" BASE ${PROJECT_SOURCE_DIR}
    OPTIONS --no-compress FILES ${KELMORA_RESOURCES})
else()
  message(WARNING "res/ holds no pictures yet: the program will show black backgrounds")
endif()

# The 640 by 480 pictures again as raw RGB32 pixels (:/res/<name>.rgb32, made from the
# BMPs at build time): drawn straight from the program's read-only pages, so a shown
# picture costs no private memory. Without one the program decodes the BMP.
find_program(KELMORA_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(KELMORA_PYTHON NAMES python3 REQUIRED)
file(GLOB KELMORA_BMPS CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} res/*.bmp)
set(KELMORA_RAW_DIR ${CMAKE_BINARY_DIR}/raw-pictures)
file(MAKE_DIRECTORY ${KELMORA_RAW_DIR}/res)
set(KELMORA_RAW_PICTURES)
foreach(bmp ${KELMORA_BMPS})
  string(REGEX REPLACE "\\.bmp$" ".rgb32" raw ${bmp})
  add_custom_command(OUTPUT ${KELMORA_RAW_DIR}/${raw}
    COMMAND ${KELMORA_PYTHON} ${PROJECT_SOURCE_DIR}/tools/bmp_to_rgb32.py
      ${PROJECT_SOURCE_DIR}/${bmp} ${KELMORA_RAW_DIR}/${raw}
    DEPENDS ${PROJECT_SOURCE_DIR}/${bmp} ${PROJECT_SOURCE_DIR}/tools/bmp_to_rgb32.py
      ${PROJECT_SOURCE_DIR}/tools/bmp_to_png.py
    VERBATIM)
  list(APPEND KELMORA_RAW_PICTURES ${KELMORA_RAW_DIR}/${raw})
endforeach()
if(KELMORA_RAW_PICTURES)
  # A resource of its own: every file a multiple of 4 bytes, so the pixels stay aligned.
  qt_add_resources(kelmora-qt kelmora-raw-pictures PREFIX "/" BASE ${KELMORA_RAW_DIR}
    OPTIONS --no-compress FILES ${KELMORA_RAW_PICTURES})
endif()

if(KELMORA_TESTS)
  enable_testing()
  find_package(Qt6 REQUIRED COMPONENTS Test)
  find_package(GTest REQUIRED)
  include(GoogleTest)

  file(GLOB KELMORA_QT_TEST_SOURCES CONFIGURE_DEPENDS tests/qt/*.cpp)
  if(KELMORA_QT_TEST_SOURCES)
    add_executable(kelmora-qt-tests ${KELMORA_QT_TEST_SOURCES})
    target_compile_options(kelmora-qt-tests PRIVATE ${KELMORA_WARNINGS})
    target_link_libraries(kelmora-qt-tests PRIVATE ${KELMORA_ON_QT} Qt6::Test GTest::gtest)
    gtest_discover_tests(kelmora-qt-tests DISCOVERY_TIMEOUT 30
      PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen LABELS qt)
  endif()

  # The keys that type a seeded game's phrases in Hepburn, for the spellings test.
  add_executable(kelmora-hepburn-keys tests/e2e/hepburn_keys.cpp)
  target_compile_options(kelmora-hepburn-keys PRIVATE ${KELMORA_WARNINGS} ${KELMORA_CP932})
  target_include_directories(kelmora-hepburn-keys PRIVATE tests)
  target_link_libraries(kelmora-hepburn-keys PRIVATE ${KELMORA_ON_SIM})

  # A fixed calendar second for the program (preloaded), so a test knows its phrases.
  add_library(kelmora-e2e-fixed-time SHARED bench/fixed_time.cpp)
  target_compile_options(kelmora-e2e-fixed-time PRIVATE ${KELMORA_WARNINGS})

  # Each script starts its own Xvfb and window manager, and cleans up after itself.
  file(GLOB KELMORA_E2E_SCRIPTS CONFIGURE_DEPENDS tests/e2e/*_test.sh)
  foreach(script ${KELMORA_E2E_SCRIPTS})
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME e2e.${name} COMMAND ${script} $<TARGET_FILE:kelmora-typing>)
    set_tests_properties(e2e.${name} PROPERTIES
      ENVIRONMENT "KELMORA_HEPBURN_KEYS=$<TARGET_FILE:kelmora-hepburn-keys>;KELMORA_FIXED_TIME=$<TARGET_FILE:kelmora-e2e-fixed-time>")
    # The timeout is a backstop for a test that hangs: each of its waits fails on its
    # own, saying what it saw, after the patience. A loaded machine makes a test four
    # or five times slower than on an idle one (the spellings game: 40 s, 182 s seen).
    set_tests_properties(e2e.${name} PROPERTIES LABELS e2e TIMEOUT 600)
  endforeach()
endif()
