# cmake -DLIBRARY=name -DFOLDER=dir -DROOTS=engine,kit,... -DALLOWED=engine/core,...
#       -DSTAMP=file -P CheckIncludes.cmake
# Fails when a file of LIBRARY includes a header of the project (a path under
# one of ROOTS) outside the folders of LIBRARY and of the libraries it
# depends on: an include back up, or across to a room it has not declared.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" ROOTS "${ROOTS}")
string(REPLACE "," ";" ALLOWED "${ALLOWED}")
file(GLOB_RECURSE files ${FOLDER}/*.h ${FOLDER}/*.cpp)
set(refused "")
foreach(file IN LISTS files)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
    string(REGEX MATCH "^[^/]+" root "${header}")
    if(NOT root IN_LIST ROOTS)
      continue()
    endif()
    set(known FALSE)
    foreach(folder IN LISTS ALLOWED)
      string(FIND "${header}" "${folder}/" at)
      if(at EQUAL 0)
        set(known TRUE)
        break()
      endif()
    endforeach()
    if(NOT known)
      string(APPEND refused "  ${file} includes ${header}\n")
    endif()
  endforeach()
endforeach()
if(refused)
  string(REPLACE ";" " " allowed "${ALLOWED}")
  message(FATAL_ERROR "${LIBRARY} includes a header of a library it does not depend on:\n${refused}"
                      "${LIBRARY} may include from: ${allowed}\n"
                      "Hand the value down from the room that has it, or move the piece to the room its name says.")
endif()
file(TOUCH ${STAMP})
