# The backend conformance suite in the browser: the rule tests and the web driver as a
# second program, build-web/conformance/kelmora-conformance-web.js and .wasm, with a
# page that is the site's own page (its frame, scripts and style, through a <base>
# into the site) running that program in place of the game. GoogleTest comes from
# Debian's sources, built for wasm without threads.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(KELMORA_CONFORMANCE_WEB ${CMAKE_BINARY_DIR}/conformance)
set(conformance_dir ${PROJECT_SOURCE_DIR}/tests/conformance)
add_executable(kelmora-conformance-web ${conformance_dir}/probe.cpp
  ${conformance_dir}/rules_test.cpp ${conformance_dir}/quiet_timer_test.cpp
  ${conformance_dir}/drawing_test.cpp ${conformance_dir}/menu_check_test.cpp
  ${conformance_dir}/web_driver.cpp)
target_compile_options(kelmora-conformance-web PRIVATE ${KELMORA_WEB_FLAGS})
target_link_libraries(kelmora-conformance-web PRIVATE ${KELMORA_ON_WEB} gtest)
target_link_options(kelmora-conformance-web PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sENVIRONMENT=web -sEXIT_RUNTIME=0
  -sFORCE_FILESYSTEM -lidbfs.js $<$<CONFIG:Release>:-O2>)
set_target_properties(kelmora-conformance-web PROPERTIES SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${KELMORA_CONFORMANCE_WEB}
  CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")

# The page: the site's index.html, based in the site, the game's script swapped for
# the program's. Arguments for GoogleTest follow the address's "?", split at "&".
set(site_page ${KELMORA_WEB_PAGE}/index.html)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${site_page})
file(READ ${site_page} page)
string(REPLACE "<head>" "<head>\n<base href=\"../site/\">" page "${page}")
string(REPLACE "<script src=\"kelmora-typing.js\"></script>"
  "<script>Module.arguments = location.search.slice(1).split(\"&\").filter(Boolean).map(decodeURIComponent);</script>
<script src=\"../conformance/kelmora-conformance-web.js\"></script>" page "${page}")
if(NOT page MATCHES "kelmora-conformance-web")
  message(FATAL_ERROR "the site's page no longer loads kelmora-typing.js as the conformance page expects")
endif()
file(WRITE ${KELMORA_CONFORMANCE_WEB}/index.html "${page}")
