# harrowmere_embed_text(<target> <resource name> <file>)
# Turns a text file into a generated .cpp of <target> at build time (again
# whenever the file changes). The generated file defines
#   std::string_view harrowmere_embedded::<C identifier of the name>()
# returning the file's bytes exactly; declare it where it is used.
#
# Run as a script (-P) the same file writes one generated source.

if(CMAKE_SCRIPT_MODE_FILE)
  file(READ "${INPUT}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # One line per 32 bytes keeps the generated file readable in a debugger.
  string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n" bytes "${bytes}")
  file(WRITE "${OUTPUT}.tmp"
    "// Generated from ${INPUT}; do not edit.\n"
    "#include <cstddef>\n#include <string_view>\n\n"
    "namespace harrowmere_embedded {\n"
    "namespace {\n"
    "// A trailing zero keeps the array non-empty for an empty file.\n"
    "const unsigned char kBytes[] = {\n${bytes}0};\n"
    "}  // namespace\n"
    "std::string_view ${IDENT}() { return {reinterpret_cast<const char*>(kBytes), ${size}}; }\n"
    "}  // namespace harrowmere_embedded\n")
  file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
  file(REMOVE "${OUTPUT}.tmp")
  return()
endif()

set(HARROWMERE_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(harrowmere_embed_text target name file)
  string(MAKE_C_IDENTIFIER "${name}" ident)
  get_filename_component(file "${file}" ABSOLUTE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded/${ident}.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DOUTPUT=${out} -DIDENT=${ident} -P ${HARROWMERE_EMBED_SCRIPT}
    DEPENDS ${file} ${HARROWMERE_EMBED_SCRIPT}
    COMMENT "Embedding ${name}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
