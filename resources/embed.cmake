# Compiles the resource files (*.resources in this folder) into a library as
# byte arrays, so the program carries its resources without reading files at
# run time. Included by the window library's CMakeLists.txt:
#   include(${CMAKE_SOURCE_DIR}/resources/embed.cmake)
#   corvane_embed_resources(win)
# Run as a script (cmake -P) it writes the generated source: -DOUT=<file>
# -DDIR=<this folder>.

if(CMAKE_SCRIPT_MODE_FILE)
  file(GLOB FILES "${DIR}/*.resources")
  list(SORT FILES)
  set(body "")
  set(table "")
  set(index 0)
  foreach(file IN LISTS FILES)
    get_filename_component(name "${file}" NAME)
    file(READ "${file}" hex HEX)
    string(LENGTH "${hex}" digits)
    math(EXPR size "${digits} / 2")
    # 32 bytes per line, then every byte as 0xNN.
    string(REPEAT "[0-9a-f]" 64 line)
    string(REGEX REPLACE "(${line})" "\\1\n" hex "${hex}")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
    string(APPEND body "const unsigned char kFile${index}[] = {\n${hex}0};\n")
    string(APPEND table "    {\"${name}\", reinterpret_cast<const char*>(kFile${index}), ${size}},\n")
    math(EXPR index "${index} + 1")
  endforeach()
  if(index EQUAL 0)
    set(list "  return {};\n")
  else()
    set(list "  static const EmbeddedResourceFile files[] = {\n${table}  };\n  return files;\n")
  endif()
  set(source "// Generated from resources/*.resources at build time; do not edit.
#include \"platform/win/res_embedded.h\"

namespace {
${body}}  // namespace

namespace win::detail {
std::span<const EmbeddedResourceFile> EmbeddedResourceFiles() {
${list}}
}  // namespace win::detail
")
  # Rewrite only on change, so an unchanged resource set rebuilds nothing.
  if(EXISTS "${OUT}")
    file(READ "${OUT}" old)
  endif()
  if(NOT "${old}" STREQUAL "${source}")
    file(WRITE "${OUT}" "${source}")
  endif()
  return()
endif()

set(CORVANE_RESOURCES_DIR ${CMAKE_CURRENT_LIST_DIR})

function(corvane_embed_resources target)
  file(GLOB files CONFIGURE_DEPENDS ${CORVANE_RESOURCES_DIR}/*.resources)
  list(SORT files)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/res_embedded.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DDIR=${CORVANE_RESOURCES_DIR} -P ${CORVANE_RESOURCES_DIR}/embed.cmake
    DEPENDS ${files} ${CORVANE_RESOURCES_DIR}/embed.cmake
    COMMENT "Embedding the resource files"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
