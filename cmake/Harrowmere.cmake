# Shared build settings for the project's own targets.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# Flags for every target of ours; third-party headers come in as SYSTEM so
# their warnings never fail our build.
add_library(harrowmere_flags INTERFACE)
target_compile_options(harrowmere_flags INTERFACE -Wall -Wextra)
target_include_directories(harrowmere_flags INTERFACE ${PROJECT_SOURCE_DIR})
if(HARROWMERE_WERROR)
  target_compile_options(harrowmere_flags INTERFACE -Werror)
endif()
# Programmer-error assertions (engine/core/Assert.h): on in the Debug and
# sanitizer builds the tests run in, off in Release unless asked for. Every
# target of ours gets the same setting, so inline code that asserts is the
# same in every translation unit.
if(HARROWMERE_ASSERTS OR HARROWMERE_SANITIZE)
  target_compile_definitions(harrowmere_flags INTERFACE HARROWMERE_ASSERTS=1)
else()
  target_compile_definitions(harrowmere_flags INTERFACE $<$<CONFIG:Debug>:HARROWMERE_ASSERTS=1>)
endif()
if(HARROWMERE_SANITIZE)
  target_compile_options(harrowmere_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(harrowmere_flags INTERFACE -fsanitize=address,undefined)
endif()

# The top folders whose headers belong to libraries of ours. A library's
# files include from these only within its own folder and the folders of the
# libraries it depends on, so an include back up (or across to a library not
# declared) fails the build, with the file and the header named.
set(HARROWMERE_ROOTS engine kit game content app)

# harrowmere_library(NAME [DIR dir] [DEPS ...])
# A static library made of every .cpp of its folder, so that adding a file
# never means editing a shared list; its includes are checked against DEPS.
function(harrowmere_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC harrowmere_flags ${ARG_DEPS})
  else()
    # Header-only until its first source file arrives.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE harrowmere_flags ${ARG_DEPS})
  endif()
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${ARG_DIR})
  harrowmere_check_includes(${name} ${ARG_DIR} ${folder} ${ARG_DEPS})
endfunction()

# harrowmere_group(NAME DEPS ...)
# One name for libraries used together (the game's rooms).
function(harrowmere_group name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  harrowmere_folders(folders ${ARG_DEPS})
  set_property(TARGET ${name} PROPERTY HARROWMERE_FOLDERS ${folders})
endfunction()

# The folders the libraries of ours among DEPS may include from, theirs and
# their own dependencies'.
function(harrowmere_folders out)
  set(folders)
  foreach(dep IN LISTS ARGN)
    if(TARGET ${dep})
      get_property(dep_folders TARGET ${dep} PROPERTY HARROWMERE_FOLDERS)
      list(APPEND folders ${dep_folders})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# Records what library NAME (its files in DIR, FOLDER in the tree) may
# include and checks it at every build in which one of its files changed.
function(harrowmere_check_includes name dir folder)
  harrowmere_folders(allowed ${ARGN})
  list(PREPEND allowed ${folder})
  list(REMOVE_DUPLICATES allowed)
  set_property(TARGET ${name} PROPERTY HARROWMERE_FOLDERS ${allowed})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  string(REPLACE ";" "," roots "${HARROWMERE_ROOTS}")
  string(REPLACE ";" "," allowed "${allowed}")
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.includes)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLIBRARY=${name} -DFOLDER=${dir} -DROOTS=${roots} -DALLOWED=${allowed}
            -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking the includes of ${name}" VERBATIM)
  add_custom_target(${name}_includes DEPENDS ${stamp})
  add_dependencies(${name} ${name}_includes)
endfunction()

# harrowmere_tests(NAME [DIR dir] DEPS ... [PROPERTIES prop value ...])
# One GoogleTest executable per test folder, its cases registered with CTest
# (PROPERTIES are added to every case).
function(harrowmere_tests name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS;PROPERTIES" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} harrowmere_test_support GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "HARROWMERE_SOURCE_DIR=${PROJECT_SOURCE_DIR}" ${ARG_PROPERTIES})
endfunction()
