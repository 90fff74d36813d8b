/*
 * Moves compile settings and requests between JSON and structs, and bounds the settings for the
 * writers. One member list, kSettingsMembers, serves both reading and writing, so the two
 * directions share their keys and order. Reading applies no bounds; sanitize_compile_settings does
 * that in a separate step, settling paper and margins one by one before fitting them together. The
 * format lookups use the enum's value as an index, so the enum, its names and its rows must keep
 * one order.
 */
#include "compile/settings.h"

#include <algorithm>
#include <cmath>

#include <unicode/uchar.h>
#include <unicode/uloc.h>

#include "json/utf8.h"
#include "project/model/word_count.h"
#include "settings/strict_json.h"
#include "writing/text/chars.h"

namespace wrenmoor {

namespace {

struct FormatRow {
  std::string_view extension;
  std::string_view english;
  std::string_view spanish;
};

// Rows follow the order of CompileFormat because row_of indexes by its value: Docx is 3 and gets
// the fourth row. A new format needs its row at the same position.
constexpr FormatRow kFormatRows[] = {
    {"txt", "Plain Text", "Texto sin formato"},  {"md", "Markdown", "Markdown"},
    {"html", "Web Page", "Página web"},          {"docx", "Word Document", "Documento de Word"},
    {"pdf", "PDF Document", "Documento PDF"},    {"epub", "EPUB Ebook", "Libro electrónico EPUB"},
};

const FormatRow& row_of(CompileFormat format) { return kFormatRows[static_cast<std::size_t>(format)]; }

constexpr std::size_t kHeaderChars = 200;

constexpr std::array<std::string_view, 5> kRequestFields = {"format", "settings", "include", "title", "author"};

// NaN compares false with both limits and would pass through std::clamp, so it is caught first.
// Infinity also takes the fallback, not the nearer limit.
float bounded(float value, float lo, float hi, float when_not_finite) {
  if (!std::isfinite(value)) return when_not_finite;
  return std::clamp(value, lo, hi);
}

// The left and right margins together may take all but an inch of the
// paper's width; beyond that both give way in proportion.
void leave_text_width(CompileSettings& s) {
  const float page_inches = page_dimensions(s.page_size).width_pt / 72.0f;
  const float room = page_inches - kMinTextWidthInches;
  const float margins = s.margin + s.margin_left;
  // With each margin already bounded to 3 inches, only A5 gets past this return: 419.53 / 72 is
  // about 5.83 inches, which leaves room for 4.83, so margins of 3 and 3 shrink to about 2.41
  // each.
  if (margins <= room) return;
  const float scale = room / margins;
  s.margin *= scale;
  s.margin_left *= scale;
  // Float rounding must not leave the text a hair under an inch.
  while (s.margin + s.margin_left > room) {
    s.margin = std::nextafter(s.margin, 0.0f);
    s.margin_left = std::nextafter(s.margin_left, 0.0f);
  }
}

// Line breaks become spaces (tabs stay), the ends are trimmed, and at most
// 200 characters are kept.
std::string header_line(std::string_view text) {
  std::string line(text);
  std::replace_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return std::string(take_chars(trim_white_space(line), kHeaderChars));
}

bool is_font_name_char(char32_t c) {
  if (c == U' ' || c == U'-' || c == U'_' || c == U'.') return true;
  // Combining marks are accepted beside letters and digits, so an accent stored as its own code
  // point stays with its letter.
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC) || u_isdigit(static_cast<UChar32>(c)) ||
         u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GENERAL_CATEGORY_MASK) & U_GC_M_MASK;
}

// The settings' members, once: read, written and listed from this.
constexpr auto kSettingsMembers = [](auto& m, auto& s) {
  // A field left out of this list is neither read nor written. The generic parameters let the same
  // list take const settings when writing.
  m.text("preset", s.preset)
      .text("font_family", s.font_family)
      .f32("font_size", s.font_size)
      .f32("line_spacing", s.line_spacing)
      .f32("first_line_indent", s.first_line_indent)
      .f32("paragraph_spacing", s.paragraph_spacing)
      .f32("paragraph_spacing_before", s.paragraph_spacing_before)
      .text("alignment", s.alignment)
      .flag("folder_titles", s.folder_titles)
      .flag("document_titles", s.document_titles)
      .flag("uppercase_titles", s.uppercase_titles)
      .f32("chapter_title_size", s.chapter_title_size)
      .text("separator", s.separator)
      .flag("page_break_before_chapters", s.page_break_before_chapters)
      .flag("title_page", s.title_page)
      .flag("keep_formatting", s.keep_formatting)
      .flag("scene_break_designs", s.scene_break_designs)
      .flag("quote_designs", s.quote_designs)
      .text("page_size", s.page_size)
      .f32("margin", s.margin)
      .f32("margin_left", s.margin_left)
      .flag("page_numbers", s.page_numbers)
      .text("header_text", s.header_text)
      .text("language", s.language);
};

}  // namespace

json::Result<CompileSettings> read_compile_settings(const json::Value& v) {
  return settings_json::read_described<CompileSettings>(v, "CompileSettings", {}, kSettingsMembers);
}

std::string_view compile_format_name(CompileFormat format) {
  return kCompileFormatNames[static_cast<std::size_t>(format)];
}
std::string_view compile_format_extension(CompileFormat format) { return row_of(format).extension; }
std::string_view compile_format_file_type(CompileFormat format, bool spanish) {
  return spanish ? row_of(format).spanish : row_of(format).english;
}
bool compile_format_has_preview(CompileFormat format) {
  return format == CompileFormat::Txt || format == CompileFormat::Markdown || format == CompileFormat::Html;
}

CompileSettings default_compile_settings() { return {}; }

json::Result<CompileFormat> read_compile_format(const json::Value& v) {
  const std::span<const std::string_view> names(kCompileFormatNames);
  // A unit variant may also come as {"pdf": null}.
  if (v.is_object()) {
    if (v.size() != 1) return std::unexpected(json::invalid_value(v, "map with a single key"));
    const auto member = v.begin();
    const std::string& name = member.key();
    if (!member.value().is_null()) return std::unexpected(json::invalid_type(member.value(), "unit variant"));
    // The key's place among the names is the enum value: {"pdf": null} finds index 4, which is
    // CompileFormat::Pdf.
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) return std::unexpected(json::unknown_variant(name, names));
    return static_cast<CompileFormat>(found - names.begin());
  }
  auto index = json::read_variant(v, names);
  if (!index) return std::unexpected(std::move(index.error()));
  return static_cast<CompileFormat>(*index);
}

json::Result<CompileRequest> read_compile_request(const json::Value& v) {
  const auto optional_text = [](const json::Value& x) { return json::read_optional(x, json::read_string); };
  return settings_json::read_record<CompileRequest>(
      v, "CompileRequest", kRequestFields, {}, [&](settings_json::MemberReader& m, CompileRequest& r) {
        m.required("format", r.format, read_compile_format)
            .value("settings", r.settings, read_compile_settings)
            .value("include", r.include, [](const json::Value& x) { return json::read_vector(x, json::read_uuid); })
            .value("title", r.title, optional_text)
            .value("author", r.author, optional_text);
      });
}

void write_compile_settings(const CompileSettings& s, json::Writer& w) {
  json::write_members(s, w, kSettingsMembers);
}

CompileSettings sanitize_compile_settings(CompileSettings s) {
  // The last argument replaces NaN and infinity, and is not always the struct's default: line
  // spacing falls back to 1.0, not 2.0, and the first-line indent to 0, not 0.5.
  s.font_size = bounded(s.font_size, 6.0f, 48.0f, 12.0f);
  s.line_spacing = bounded(s.line_spacing, 0.8f, 4.0f, 1.0f);
  s.first_line_indent = bounded(s.first_line_indent, 0.0f, 3.0f, 0.0f);
  s.paragraph_spacing = bounded(s.paragraph_spacing, 0.0f, 72.0f, 0.0f);
  s.paragraph_spacing_before = bounded(s.paragraph_spacing_before, 0.0f, 72.0f, 0.0f);
  if (s.alignment != "justify") s.alignment = "left";
  const float title = s.chapter_title_size;
  // Zero stands for the writer's own size, so a value below 6 becomes 0 instead of being raised to
  // 6, while 80 is cut to 72.
  s.chapter_title_size = std::isfinite(title) && title >= 6.0f ? std::min(title, 72.0f) : 0.0f;
  s.margin = bounded(s.margin, 0.25f, 3.0f, 1.0f);
  s.margin_left = bounded(s.margin_left, 0.25f, 3.0f, 1.0f);
  if (s.page_size != "a4" && s.page_size != "a5") s.page_size = "letter";
  // Must come after the margin bounds and the page size choice: it scales finite, positive margins
  // and measures the final paper.
  leave_text_width(s);
  s.header_text = header_line(s.header_text);
  const std::string_view language = trim_white_space(s.language);
  s.language = is_language_tag(language) ? std::string(language) : "en";
  return s;
}

std::string safe_font_name(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  // Accepted code points are copied as their original bytes, so no UTF-8 sequence is split:
  // "Arial; x" becomes "Arial x". Bytes that do not decode are dropped, and the loop relies on
  // next_code_point moving i on each call.
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t at = i;
    const auto c = next_code_point(name, i);
    if (c && is_font_name_char(*c)) out.append(name.substr(at, i - at));
  }
  return std::string(trim_white_space(out));
}

bool is_language_tag(std::string_view tag) {
  // Real tags are short; the bound keeps ICU's fixed buffer large enough.
  constexpr std::size_t kLongest = 64;
  if (tag.empty() || tag.size() > kLongest) return false;
  // This also keeps out NUL bytes, at which ICU would stop reading the C string early.
  if (!std::all_of(tag.begin(), tag.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
      })) {
    return false;
  }
  const std::string text(tag);
  char locale[ULOC_FULLNAME_CAPACITY * 2];
  int32_t parsed = 0;
  UErrorCode status = U_ZERO_ERROR;
  uloc_forLanguageTag(text.c_str(), locale, sizeof locale, &parsed, &status);
  // ICU can report success after reading only the well-formed front of a tag, so the parsed length
  // must cover the whole text.
  return U_SUCCESS(status) && parsed == static_cast<int32_t>(text.size());
}

PageDimensions page_dimensions(std::string_view page_size) {
  // A4 is 210 mm wide, and 210 / 25.4 * 72 gives 595.28 points.
  if (page_size == "a4") return {595.28f, 841.89f};
  if (page_size == "a5") return {419.53f, 595.28f};
  return {612.0f, 792.0f};
}

}  // namespace wrenmoor
