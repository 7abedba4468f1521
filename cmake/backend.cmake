# One backend's targets, the same for every backend:
#   kelmora_add_backend(<name> SOURCES <files...> [LINK <libraries...>]
#                       [OPTIONS <flags...>] [PROGRAM <files...>])
# makes the static library kelmora-<name> from SOURCES, with the project's warnings
# and OPTIONS, the contract's folder (src) and kelmora-ini and LINK linked publicly.
# It sets KELMORA_ON_<NAME> (say KELMORA_ON_QT), what a program links to run the core
# on that backend. With PROGRAM it also makes the game, kelmora-typing, from those
# files (C++ ones get the warnings and OPTIONS); the caller adds what is the
# system's own (resources, link options).
function(kelmora_add_backend name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINK;OPTIONS;PROGRAM")
  if(NOT arg_SOURCES)
    message(FATAL_ERROR "kelmora_add_backend(${name}): no SOURCES")
  endif()
  set(backend kelmora-${name})
  add_library(${backend} STATIC ${arg_SOURCES})
  target_include_directories(${backend} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${backend} PRIVATE ${KELMORA_WARNINGS} ${arg_OPTIONS})
  target_link_libraries(${backend} PUBLIC kelmora-ini ${arg_LINK})

  # The core calls the backend, never the other way (events reach the core through the
  # procedure in its window class): the core first, then the backend.
  set(on kelmora-core ${backend} kelmora-ini)
  string(TOUPPER ${name} upper)
  set(KELMORA_ON_${upper} ${on} PARENT_SCOPE)

  if(arg_PROGRAM)
    add_executable(kelmora-typing ${arg_PROGRAM})
    set(flags ${KELMORA_WARNINGS} ${arg_OPTIONS})
    target_compile_options(kelmora-typing PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${flags}>")
    target_link_libraries(kelmora-typing PRIVATE ${on})
  endif()
endfunction()
