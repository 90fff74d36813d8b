#pragma once
// Writing-format profiles: typography for the editor plus the export options
// that compile presets use. Eight profiles are built in; the user's changed
// versions live in the settings under the built-in id, and only while they
// differ from the built-in one.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenmoor {

// Member initialisers are the classic profile's values: they are the default
// of every member a reader finds missing.
struct ExportFormat {
  std::string page_size = "a4";  // "letter", "a4" or "a5"
  float margin_cm = 2.5f;
  float inner_margin_cm = 2.5f;
  std::string chapter_start = "new_page";  // or "continuous"
  std::string scene_separator = "* * *";   // empty: a blank line
  float chapter_title_size_pt = 0.0f;      // 0: automatic
  bool page_numbers = true;
  std::string header_text;  // empty: no header

  bool operator==(const ExportFormat&) const = default;
};

struct FormatProfile {
  std::string font_family = "Palatino Linotype";
  float font_size_pt = 12.0f;
  std::string alignment = "justify";  // or "left"
  float line_height = 1.2f;
  float first_line_indent_cm = 1.27f;
  float space_before_pt = 0.0f;
  float space_after_pt = 0.0f;
  bool no_indent_after_heading = true;
  ExportFormat export_format;  // JSON key "export"

  bool operator==(const FormatProfile&) const = default;
};

struct FormatProfileInfo {
  std::string id;
  std::string name;
  std::string description;
  FormatProfile profile;

  bool operator==(const FormatProfileInfo&) const = default;
};

struct FormatSettings {
  std::string active_profile = "classic";
  // Customised built-in profiles by id; std::string orders bytes as unsigned,
  // which is the order the file keeps.
  std::map<std::string, FormatProfile> custom;

  bool operator==(const FormatSettings&) const = default;
};

FormatSettings default_format_settings();

// The eight built-in profiles in their fixed order; a new list per call.
std::vector<FormatProfileInfo> builtin_format_profiles();
FormatProfile classic_format_profile();
// Exact, case-sensitive id match.
std::optional<FormatProfile> find_format_profile(std::string_view id);

// The custom profile under `id`, else the built-in one, else classic.
FormatProfile profile_in_effect(const FormatSettings& format, std::string_view id);

// Brings `active_profile` to a built-in id and every custom profile into its
// bounds, dropping entries for unknown ids and entries equal to their
// built-in profile.
void normalize_format_settings(FormatSettings& format);

// Line breaks and tabs become spaces, white space is trimmed at both ends,
// then the first `max_chars` characters (code points) are kept.
std::string single_line_limited(std::string_view text, std::size_t max_chars);

// `text` without any occurrence of the four characters.
std::string strip_chars(std::string_view text, const std::array<char32_t, 4>& chars);

}  // namespace wrenmoor
