#pragma once
// What a compile is asked for: the output format, the settings every writer
// reads, and the request the compile dialog sends. Settings are read as sent
// and bounded once by sanitize_compile_settings before any writer sees them.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/read.h"
#include "json/uuid.h"
#include "json/write.h"

namespace wrenmoor {

// The order is the dispatch order; the first three have a preview.
enum class CompileFormat { Txt, Markdown, Html, Docx, Pdf, Epub };

inline constexpr std::array<std::string_view, 6> kCompileFormatNames = {"txt", "markdown", "html",
                                                                        "docx", "pdf", "epub"};

std::string_view compile_format_name(CompileFormat format);
// The output file's extension, without the dot.
std::string_view compile_format_extension(CompileFormat format);
// The save dialog's filter name ("Plain Text" / "Texto sin formato", ...).
std::string_view compile_format_file_type(CompileFormat format, bool spanish);
bool compile_format_has_preview(CompileFormat format);

// Member initialisers are the defaults (the "manuscript" preset); member
// order is the JSON order.
struct CompileSettings {
  std::string preset = "manuscript";
  std::string font_family = "Courier New";
  float font_size = 12.0f;          // points
  float line_spacing = 2.0f;        // multiple of single spacing
  float first_line_indent = 0.5f;   // inches
  float paragraph_spacing = 0.0f;   // points after a paragraph
  float paragraph_spacing_before = 0.0f;
  std::string alignment = "left";   // or "justify"
  bool folder_titles = true;
  bool document_titles = false;
  bool uppercase_titles = true;
  float chapter_title_size = 0.0f;  // points; 0: the writer's own size
  std::string separator = "#";
  bool page_break_before_chapters = true;
  bool title_page = true;
  bool keep_formatting = true;
  bool scene_break_designs = false;
  bool quote_designs = false;
  std::string page_size = "letter";  // "letter", "a4" or "a5"
  float margin = 1.0f;               // inches
  float margin_left = 1.0f;          // inches, the inner margin
  bool page_numbers = true;
  std::string header_text;
  std::string language = "en";

  bool operator==(const CompileSettings&) const = default;
};

struct CompileRequest {
  CompileFormat format = CompileFormat::Txt;
  CompileSettings settings;
  std::vector<Uuid> include;  // empty: the whole manuscript
  std::optional<std::string> title;
  std::optional<std::string> author;
};

CompileSettings default_compile_settings();

json::Result<CompileFormat> read_compile_format(const json::Value& v);
json::Result<CompileSettings> read_compile_settings(const json::Value& v);
json::Result<CompileRequest> read_compile_request(const json::Value& v);

void write_compile_settings(const CompileSettings& settings, json::Writer& w);

// Every number into its bounds, the choices to known values, the header to
// one trimmed line, the font name to safe characters, the language to a
// well-formed tag, and the margins narrow enough to leave text on the page.
CompileSettings sanitize_compile_settings(CompileSettings settings);

// The characters of a font name that are letters, digits, spaces, hyphens,
// underscores or full stops, trimmed: a name cannot break out of a style
// sheet, a quoted list or markup.
std::string safe_font_name(std::string_view name);

// True for a well-formed BCP 47 language tag ("en", "es-419", "zh-Hant-TW").
bool is_language_tag(std::string_view tag);

// The paper of the paged formats, in points (1/72 inch).
struct PageDimensions {
  float width_pt;
  float height_pt;
};
// "a4", "a5", anything else letter.
PageDimensions page_dimensions(std::string_view page_size);

inline constexpr float kMinTextWidthInches = 1.0f;

}  // namespace wrenmoor
