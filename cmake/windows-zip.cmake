# Packs the Windows players' zip: the .exe, the read-me, the licence and the notices
# of the libraries in the .exe, text files with Windows line ends. The folder it
# packs (WORK/KelmoraTyping) is what the installer installs. The root LICENSE when there is one, else the MIT template.
#   cmake -DEXE=... -DOUT=....zip -DSOURCE=<project root> -DWORK=<scratch> -P windows-zip.cmake
set(folder ${WORK}/KelmoraTyping)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${folder})
file(COPY ${EXE} DESTINATION ${folder})

function(copy_text from to)
  file(READ ${from} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${folder}/${to} "${text}")
endfunction()

copy_text(${SOURCE}/res/windows-readme.txt README.txt)
copy_text(${SOURCE}/res/windows-notices.txt THIRD-PARTY-NOTICES.txt)
if(EXISTS ${SOURCE}/LICENSE)
  copy_text(${SOURCE}/LICENSE LICENSE.txt)
else()
  copy_text(${SOURCE}/cmake/mit-license.txt LICENSE.txt)
endif()

file(REMOVE ${OUT})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUT} --format=zip KelmoraTyping
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "could not write ${OUT}")
endif()
