#include "settings/format_profiles.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "project/model/word_count.h"
#include "json/utf8.h"

namespace wrenmoor {
namespace {

struct Typography {
  const char* font_family;
  float font_size_pt;
  const char* alignment;
  float line_height;
  float first_line_indent_cm;
  float space_before_pt;
  float space_after_pt;
};

struct ExportValues {
  const char* page_size;
  float margin_cm;
  float inner_margin_cm;
  const char* chapter_start;
  const char* scene_separator;
  float chapter_title_size_pt;
  bool page_numbers;
};

struct BuiltinRow {
  const char* id;
  const char* name;
  const char* description;
  Typography type;
  ExportValues out;
};

constexpr BuiltinRow kBuiltins[] = {
    {"classic", "Classic Novel",
     "For traditional novels, fantasy, adventure and drama. Justified Palatino with a generous indent.",
     {"Palatino Linotype", 12.0f, "justify", 1.2f, 1.27f, 0.0f, 0.0f},
     {"a4", 2.5f, 2.5f, "new_page", "* * *", 0.0f, true}},
    {"modern", "Modern Novel",
     "For contemporary commercial fiction. Compact, justified Georgia with a short indent.",
     {"Georgia", 11.0f, "justify", 1.15f, 0.7f, 0.0f, 0.0f},
     {"a4", 2.0f, 2.0f, "new_page", "* * *", 0.0f, true}},
    {"light_novel", "Japanese Light Novel",
     "For anime-style stories, isekai, young-adult fantasy, romance and adventure. Airy line spacing and "
     "scenes separated by a blank line.",
     {"Georgia", 11.5f, "justify", 1.3f, 0.8f, 0.0f, 0.0f},
     {"a4", 2.0f, 2.0f, "new_page", "", 0.0f, true}},
    {"web", "Web Novel",
     "For online platforms and reading on a phone. Left-aligned, no indent and space between paragraphs.",
     {"Georgia", 12.0f, "left", 1.3f, 0.0f, 0.0f, 6.0f},
     {"a4", 2.0f, 2.0f, "continuous", "", 0.0f, false}},
    {"manuscript", "Professional Manuscript",
     "For submissions to publishers and writing contests. Double-spaced Times New Roman with one-inch margins.",
     {"Times New Roman", 12.0f, "left", 2.0f, 1.27f, 0.0f, 0.0f},
     {"a4", 2.54f, 2.54f, "new_page", "#", 0.0f, true}},
    {"epic_fantasy", "Epic Fantasy",
     "For long sagas and invented worlds. Justified Palatino, large chapter titles and an ornamental separator.",
     {"Palatino Linotype", 12.0f, "justify", 1.25f, 1.0f, 0.0f, 0.0f},
     {"a4", 2.5f, 2.5f, "new_page", "* * *", 18.0f, true}},
    {"pocket", "Pocket Novel",
     "For a compact A5 print edition. Small Garamond, with margins you can adjust for the binding.",
     {"Garamond", 10.5f, "justify", 1.1f, 0.5f, 0.0f, 0.0f},
     {"a5", 1.8f, 1.8f, "new_page", "* * *", 0.0f, true}},
    {"cinematic", "Cinematic Novel",
     "For action, suspense and science fiction. Left-aligned, brisk paragraphs with a little space between "
     "them.",
     {"Georgia", 11.5f, "left", 1.25f, 0.5f, 0.0f, 2.0f},
     {"a4", 2.5f, 2.5f, "new_page", "", 0.0f, true}},
};

FormatProfile profile_of(const BuiltinRow& row) {
  FormatProfile p;
  p.font_family = row.type.font_family;
  p.font_size_pt = row.type.font_size_pt;
  p.alignment = row.type.alignment;
  p.line_height = row.type.line_height;
  p.first_line_indent_cm = row.type.first_line_indent_cm;
  p.space_before_pt = row.type.space_before_pt;
  p.space_after_pt = row.type.space_after_pt;
  p.no_indent_after_heading = true;
  p.export_format.page_size = row.out.page_size;
  p.export_format.margin_cm = row.out.margin_cm;
  p.export_format.inner_margin_cm = row.out.inner_margin_cm;
  p.export_format.chapter_start = row.out.chapter_start;
  p.export_format.scene_separator = row.out.scene_separator;
  p.export_format.chapter_title_size_pt = row.out.chapter_title_size_pt;
  p.export_format.page_numbers = row.out.page_numbers;
  p.export_format.header_text.clear();
  return p;
}

// A malformed byte stands for itself: it is kept, never matched or trimmed.
char32_t code_point_at(std::string_view s, std::size_t& i) { return next_code_point(s, i).value_or(U'\uFFFD'); }

std::string strip_any(std::string_view text, std::span<const char32_t> chars) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t at = i;
    const char32_t c = code_point_at(text, i);
    if (std::find(chars.begin(), chars.end(), c) == chars.end()) out.append(text.substr(at, i - at));
  }
  return out;
}

float clamp_or(float value, float lo, float hi, float when_not_finite) {
  if (!std::isfinite(value)) return when_not_finite;
  return std::clamp(value, lo, hi);
}

void keep_one_of(std::string& value, std::initializer_list<std::string_view> allowed, std::string_view fallback) {
  if (std::find(allowed.begin(), allowed.end(), value) == allowed.end()) value = fallback;
}

void repair_profile(FormatProfile& p) {
  const FormatProfile classic = classic_format_profile();
  // Characters that could break out of a CSS font list or markup.
  static constexpr char32_t kUnsafeInFontName[] = {U'"', U'\'', U';', U'{', U'}', U'<', U'>'};
  p.font_family = single_line_limited(strip_any(p.font_family, kUnsafeInFontName), 80);
  if (p.font_family.empty()) p.font_family = classic.font_family;
  p.font_size_pt = clamp_or(p.font_size_pt, 6.0f, 48.0f, classic.font_size_pt);
  keep_one_of(p.alignment, {"left", "justify"}, "left");
  p.line_height = clamp_or(p.line_height, 0.8f, 3.0f, classic.line_height);
  p.first_line_indent_cm = clamp_or(p.first_line_indent_cm, 0.0f, 5.0f, 0.0f);
  p.space_before_pt = clamp_or(p.space_before_pt, 0.0f, 72.0f, 0.0f);
  p.space_after_pt = clamp_or(p.space_after_pt, 0.0f, 72.0f, 0.0f);

  ExportFormat& e = p.export_format;
  keep_one_of(e.page_size, {"letter", "a4", "a5"}, classic.export_format.page_size);
  e.margin_cm = clamp_or(e.margin_cm, 0.7f, 7.5f, classic.export_format.margin_cm);
  e.inner_margin_cm = clamp_or(e.inner_margin_cm, 0.7f, 7.5f, e.margin_cm);
  keep_one_of(e.chapter_start, {"continuous", "new_page"}, "new_page");
  e.scene_separator = single_line_limited(e.scene_separator, 40);
  const float title = e.chapter_title_size_pt;
  e.chapter_title_size_pt = std::isfinite(title) && title >= 6.0f ? std::min(title, 72.0f) : 0.0f;
  e.header_text = single_line_limited(e.header_text, 200);
}

}  // namespace

FormatSettings default_format_settings() { return {}; }

std::vector<FormatProfileInfo> builtin_format_profiles() {
  std::vector<FormatProfileInfo> out;
  out.reserve(std::size(kBuiltins));
  for (const auto& row : kBuiltins) out.push_back({row.id, row.name, row.description, profile_of(row)});
  return out;
}

FormatProfile classic_format_profile() { return profile_of(kBuiltins[0]); }

std::optional<FormatProfile> find_format_profile(std::string_view id) {
  for (const auto& row : kBuiltins)
    if (id == row.id) return profile_of(row);
  return std::nullopt;
}

FormatProfile profile_in_effect(const FormatSettings& format, std::string_view id) {
  if (auto it = format.custom.find(std::string(id)); it != format.custom.end()) return it->second;
  if (auto builtin = find_format_profile(id)) return *builtin;
  return classic_format_profile();
}

void normalize_format_settings(FormatSettings& format) {
  if (!find_format_profile(format.active_profile)) format.active_profile = "classic";
  auto entries = std::move(format.custom);
  format.custom.clear();
  for (auto& [id, profile] : entries) {
    const auto builtin = find_format_profile(id);
    if (!builtin) continue;
    repair_profile(profile);
    if (profile == *builtin) continue;
    format.custom.emplace(id, std::move(profile));
  }
}

std::string single_line_limited(std::string_view text, std::size_t max_chars) {
  std::string one_line(text);
  for (char& c : one_line)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';

  // Byte range of the text between the white space at both ends.
  std::size_t begin = one_line.size();
  std::size_t end = 0;
  for (std::size_t i = 0; i < one_line.size();) {
    const std::size_t at = i;
    if (!is_white_space(code_point_at(one_line, i))) {
      begin = std::min(begin, at);
      end = i;
    }
  }
  if (begin >= end) return {};

  std::string_view trimmed(one_line.data() + begin, end - begin);
  std::size_t i = 0;
  for (std::size_t count = 0; i < trimmed.size() && count < max_chars; ++count) code_point_at(trimmed, i);
  return std::string(trimmed.substr(0, i));
}

std::string strip_chars(std::string_view text, const std::array<char32_t, 4>& chars) {
  return strip_any(text, chars);
}

}  // namespace wrenmoor
