# The browser build: cmake --preset web && cmake --build --preset web (the preset
# names emscripten's toolchain file, as emcmake would; this file is the rest). The site,
# one folder that any static host can serve, is build-web/site: the page, its
# script and style, kelmora-typing.js and .wasm (the core on the browser backend),
# the pictures as PNG (1x and 2x) and the two fonts cut down to the game's characters.
#
# emcc has no -fexec-charset: the core's sources are compiled from a copy whose
# literals are rewritten into CP932 escapes (tools/cp932_literals.py; a test checks
# that g++ makes the same objects from both). SSE2 flags do not apply to wasm, which
# has no extended precision; contraction stays off.
find_program(KELMORA_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(KELMORA_PYTHON NAMES python3 REQUIRED)
set(KELMORA_SITE ${CMAKE_BINARY_DIR}/site)
set(KELMORA_CP932_SRC ${CMAKE_BINARY_DIR}/cp932-src)
set(KELMORA_WEB_PAGE ${PROJECT_SOURCE_DIR}/src/platform/web/page)

list(TRANSFORM KELMORA_CORE_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE core_files)
set(converted)
foreach(file ${core_files})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${file})
  add_custom_command(OUTPUT ${KELMORA_CP932_SRC}/${rel}
    COMMAND ${KELMORA_PYTHON} ${PROJECT_SOURCE_DIR}/tools/cp932_literals.py ${file}
      ${KELMORA_CP932_SRC}/${rel}
    DEPENDS ${file} ${PROJECT_SOURCE_DIR}/tools/cp932_literals.py VERBATIM)
  list(APPEND converted ${KELMORA_CP932_SRC}/${rel})
endforeach()

set(KELMORA_WEB_FLAGS ${KELMORA_WARNINGS} -ffp-contract=off)
add_library(kelmora-core STATIC ${converted})
target_include_directories(kelmora-core PUBLIC ${KELMORA_CP932_SRC} src)
target_compile_options(kelmora-core PRIVATE ${KELMORA_WEB_FLAGS})

kelmora_add_backend(web
  SOURCES
    src/platform/web/web_internal.h
    src/platform/web/web_loop.cpp
    src/platform/web/web_paint.cpp
    src/platform/web/web_system.cpp
    src/platform/web/web_testing.cpp
    src/platform/web/web_testing.h
    src/platform/web/web_window.cpp
  LINK kelmora-model
  OPTIONS -ffp-contract=off
  PROGRAM src/platform/web/main.cpp
)
target_link_options(kelmora-typing PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sENVIRONMENT=web -sEXIT_RUNTIME=0
  -sFORCE_FILESYSTEM -sALLOW_MEMORY_GROWTH $<$<CONFIG:Release>:-O2>)
# The records file lives in the page's memory file system (kelmora-store.js keeps it
# in IndexedDB); memory grows, so a records file of tens of megabytes is read and
# written like a small one.
# Debian's emscripten runs its JavaScript passes on Debian's node modules (acorn).
set_target_properties(kelmora-typing PROPERTIES SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${KELMORA_SITE}
  CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")

# The rest of the site: page, service worker and manifest (an installable app that
# plays offline), pictures, fonts (with their licence), icons.
set(site_files)
foreach(file index.html kelmora-store.js kelmora-page.js kelmora-input.js kelmora.css kelmora-sw.js
    manifest.webmanifest)
  add_custom_command(OUTPUT ${KELMORA_SITE}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${KELMORA_WEB_PAGE}/${file} ${KELMORA_SITE}/${file}
    DEPENDS ${KELMORA_WEB_PAGE}/${file} VERBATIM)
  list(APPEND site_files ${KELMORA_SITE}/${file})
endforeach()
add_custom_command(OUTPUT ${KELMORA_SITE}/icon.png
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/res/icons/kelmora-typing-32.png
    ${KELMORA_SITE}/icon.png
  DEPENDS ${PROJECT_SOURCE_DIR}/res/icons/kelmora-typing-32.png VERBATIM)
add_custom_command(OUTPUT ${KELMORA_SITE}/icons/kelmora-typing-256.png
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/res/icons/kelmora-typing-256.png
    ${KELMORA_SITE}/icons/kelmora-typing-256.png
  DEPENDS ${PROJECT_SOURCE_DIR}/res/icons/kelmora-typing-256.png VERBATIM)
list(APPEND site_files ${KELMORA_SITE}/icon.png ${KELMORA_SITE}/icons/kelmora-typing-256.png)
foreach(name top game hiscore)
  add_custom_command(OUTPUT ${KELMORA_SITE}/pictures/${name}.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KELMORA_SITE}/pictures
    COMMAND ${KELMORA_PYTHON} ${PROJECT_SOURCE_DIR}/tools/bmp_to_png.py
      ${PROJECT_SOURCE_DIR}/res/${name}.bmp ${KELMORA_SITE}/pictures/${name}.png
    DEPENDS ${PROJECT_SOURCE_DIR}/res/${name}.bmp ${PROJECT_SOURCE_DIR}/tools/bmp_to_png.py
    VERBATIM)
  # The 2x drawing, for screens of a device pixel ratio above 1, as it is.
  add_custom_command(OUTPUT ${KELMORA_SITE}/pictures/${name}@2x.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KELMORA_SITE}/pictures
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/res/${name}@2x.png
      ${KELMORA_SITE}/pictures/${name}@2x.png
    DEPENDS ${PROJECT_SOURCE_DIR}/res/${name}@2x.png VERBATIM)
  list(APPEND site_files ${KELMORA_SITE}/pictures/${name}.png ${KELMORA_SITE}/pictures/${name}@2x.png)
endforeach()
set(KELMORA_IPA_GOTHIC /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
  CACHE FILEPATH "IPA Gothic (fonts-ipafont-gothic), cut down for the site")
set(KELMORA_IPA_MINCHO /usr/share/fonts/opentype/ipafont-mincho/ipam.ttf
  CACHE FILEPATH "IPA Mincho (fonts-ipafont-mincho), cut down for the site")
set(font_sources ${core_files}
  ${KELMORA_WEB_PAGE}/index.html ${KELMORA_WEB_PAGE}/kelmora-page.js ${KELMORA_WEB_PAGE}/kelmora-input.js
  ${KELMORA_WEB_PAGE}/kelmora-store.js)
add_custom_command(
  OUTPUT ${KELMORA_SITE}/fonts/kelmora-gothic.woff ${KELMORA_SITE}/fonts/kelmora-mincho.woff
  COMMAND ${KELMORA_PYTHON} ${PROJECT_SOURCE_DIR}/tools/web_fonts.py ${KELMORA_SITE}/fonts
    ${KELMORA_IPA_GOTHIC} ${KELMORA_IPA_MINCHO} ${font_sources}
  COMMAND ${CMAKE_COMMAND} -E copy ${KELMORA_WEB_PAGE}/fonts/README.txt
    ${KELMORA_WEB_PAGE}/fonts/IPA_Font_License_Agreement_v1.0.txt ${KELMORA_SITE}/fonts/
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/web_fonts.py ${PROJECT_SOURCE_DIR}/tools/cp932_literals.py
    ${font_sources} ${KELMORA_WEB_PAGE}/fonts/README.txt
    ${KELMORA_WEB_PAGE}/fonts/IPA_Font_License_Agreement_v1.0.txt
  VERBATIM)
list(APPEND site_files ${KELMORA_SITE}/fonts/kelmora-gothic.woff)
add_custom_target(kelmora-site ALL DEPENDS ${site_files})

if(KELMORA_TESTS)
  enable_testing()
  include(cmake/web-conformance.cmake)
  add_subdirectory(tests/web)
endif()
