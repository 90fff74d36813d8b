# Compiles a text file into the core as a constant: writes a header holding
#   inline constexpr std::string_view <name> = R"...(<the file's text>)...";
# under build/generated/<header>. CMake re-runs when the file changes, and the
# header is rewritten only when its text differs.
#   wrenmoor_embed_text(<file> <header> <name>)
set(WRENMOOR_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)

function(wrenmoor_embed_text file header name)
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(READ ${file} text)
  set(delimiter "wrenmoor_text")
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${file} holds the raw-string delimiter )${delimiter}\"")
  endif()
  file(CONFIGURE OUTPUT ${WRENMOOR_GENERATED_DIR}/${header} CONTENT
"#pragma once
// Generated from ${file}; do not edit.
#include <string_view>

namespace wrenmoor {
inline constexpr std::string_view ${name} = R\"${delimiter}(@text@)${delimiter}\";
}  // namespace wrenmoor
" @ONLY)
endfunction()
