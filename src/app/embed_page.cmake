# Writes a C++ source that embeds every file under PAGE_DIR (with .incbin, so
# large bundles compile quickly) and lists them with their MIME types.
#   cmake -DPAGE_DIR=<folder> -DOUTPUT=<file.cpp> [-DFUNCTION=<name>] -P embed_page.cmake
# FUNCTION names the accessor declared in embedded_page.h (embedded_page).
if(NOT FUNCTION)
  set(FUNCTION embedded_page)
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${PAGE_DIR} ${PAGE_DIR}/*)
list(SORT files)

set(mime_html "text/html; charset=utf-8")
set(mime_js "text/javascript; charset=utf-8")
set(mime_mjs "text/javascript; charset=utf-8")
set(mime_css "text/css; charset=utf-8")
set(mime_json "application/json")
set(mime_map "application/json")
set(mime_svg "image/svg+xml")
set(mime_png "image/png")
set(mime_jpg "image/jpeg")
set(mime_jpeg "image/jpeg")
set(mime_gif "image/gif")
set(mime_webp "image/webp")
set(mime_ico "image/x-icon")
set(mime_woff "font/woff")
set(mime_woff2 "font/woff2")
set(mime_ttf "font/ttf")
set(mime_otf "font/otf")
set(mime_txt "text/plain; charset=utf-8")
set(mime_wasm "application/wasm")

set(asm "")
set(decls "")
set(rows "")
set(i 0)
foreach(rel IN LISTS files)
  get_filename_component(ext ${rel} LAST_EXT)
  string(TOLOWER "${ext}" ext)
  string(REPLACE "." "" ext "${ext}")
  set(mime "application/octet-stream")
  if(DEFINED mime_${ext})
    set(mime "${mime_${ext}}")
  endif()
  set(abs "${PAGE_DIR}/${rel}")
  string(REPLACE "\\" "\\\\" abs_escaped "${abs}")
  string(REPLACE "\"" "\\\"" abs_escaped "${abs_escaped}")
  string(REPLACE "\\" "\\\\" abs_escaped "${abs_escaped}")
  string(REPLACE "\"" "\\\"" abs_escaped "${abs_escaped}")
  string(APPEND asm
    "    \".balign 16\\n\"\n"
    "    \".global ${FUNCTION}_${i}\\n.hidden ${FUNCTION}_${i}\\n\"\n"
    "    \".global ${FUNCTION}_${i}_end\\n.hidden ${FUNCTION}_${i}_end\\n\"\n"
    "    \"${FUNCTION}_${i}:\\n\"\n"
    "    \".incbin \\\"${abs_escaped}\\\"\\n\"\n"
    "    \"${FUNCTION}_${i}_end:\\n\"\n"
    "    \".byte 0\\n\"\n")
  string(APPEND decls
    "extern \"C\" const char ${FUNCTION}_${i}[];\n"
    "extern \"C\" const char ${FUNCTION}_${i}_end[];\n")
  string(APPEND rows
    "    {\"/${rel}\", \"${mime}\", {${FUNCTION}_${i}, static_cast<std::size_t>(${FUNCTION}_${i}_end - ${FUNCTION}_${i})}},\n")
  math(EXPR i "${i} + 1")
endforeach()

if(i EQUAL 0)
  message(FATAL_ERROR "no page files under ${PAGE_DIR}")
endif()

file(WRITE ${OUTPUT}.tmp
"// Generated from ${PAGE_DIR}; do not edit.
#include \"embedded_page.h\"

#include <cstddef>

asm(\".pushsection .rodata\\n\"
${asm}    \".popsection\\n\");

${decls}
namespace wrenmoor {

std::span<const PageFile> ${FUNCTION}() {
  static const PageFile files[] = {
${rows}  };
  return files;
}

}  // namespace wrenmoor
")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
