# Run by CTest: tools/sfx renders the same bytes on every run, and the
# committed effects are exactly its output (a recipe changed without
# rendering again fails here). The music is compared run against run only:
# another libvorbis may encode the same samples into other bytes.
#   cmake -DTOOL=... -DCONTENT=<source>/content -DWORK=<scratch folder> -P sfx_check.cmake
file(REMOVE_RECURSE "${WORK}")
foreach(run a b)
  execute_process(COMMAND "${TOOL}" "${WORK}/${run}" RESULT_VARIABLE failed OUTPUT_QUIET)
  if(failed)
    message(FATAL_ERROR "harrowmere_sfx failed (${failed})")
  endif()
endforeach()

function(list_files out folder pattern)
  file(GLOB found RELATIVE "${folder}" "${folder}/${pattern}")
  list(SORT found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

list_files(rendered "${WORK}/a" "*/*")
list_files(again "${WORK}/b" "*/*")
if(NOT rendered STREQUAL again)
  message(FATAL_ERROR "two runs rendered different files: ${rendered} / ${again}")
endif()
foreach(name ${rendered})
  file(SHA256 "${WORK}/a/${name}" first)
  file(SHA256 "${WORK}/b/${name}" second)
  if(NOT first STREQUAL second)
    message(FATAL_ERROR "${name} differs from one run to the next")
  endif()
endforeach()

list_files(committed "${CONTENT}" "sounds/*.wav")
list_files(committed_music "${CONTENT}" "music/*.ogg")
list(APPEND committed ${committed_music})
list(SORT committed)
if(NOT committed STREQUAL rendered)
  message(FATAL_ERROR "content/ holds ${committed}\nthe tool renders ${rendered}\n"
                      "render them again: cmake --build <build folder> --target sounds")
endif()
foreach(name ${rendered})
  if(name MATCHES "\\.wav$")
    file(SHA256 "${WORK}/a/${name}" fresh)
    file(SHA256 "${CONTENT}/${name}" kept)
    if(NOT fresh STREQUAL kept)
      message(FATAL_ERROR "content/${name} is not what the tool renders: "
                          "render again with cmake --build <build folder> --target sounds")
    endif()
  endif()
endforeach()
list(LENGTH rendered count)
message(STATUS "${count} files, the same bytes on both runs; the committed effects match")
