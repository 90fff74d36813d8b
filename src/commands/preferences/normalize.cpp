/*
 * Repairs a Settings value in place so that the rest of the program can rely on its bounds.
 * Numbers are moved to the nearest limit, while unknown choices and malformed colours are replaced
 * by a default. A wallpaper file name or project folder that does not qualify is cleared. Nothing
 * is reported back: a caller sees the repair only by reading the settings afterwards.
 */
#include "commands/preferences/normalize.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>

#include "commands/preferences/wallpaper.h"
#include "project/model/word_count.h"
#include "settings/format_profiles.h"

namespace wrenmoor {
namespace {

// The text without the C0 and C1 control characters and DEL. In UTF-8 these
// are the bytes 00-1F and 7F, and the pairs C2 80 to C2 9F.
std::string without_controls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b <= 0x1F || b == 0x7F) continue;
    // C2 also starts printable characters, so the next byte decides: C2 85 is dropped as a pair,
    // while C2 A9 is kept, one byte per round.
    if (b == 0xC2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9F) {
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// The first `count` characters of UTF-8 text: a character starts at every
// byte that is not a continuation byte.
std::string first_characters(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t seen = 0; end < text.size(); ++end) {
    // The count rises at each starting byte, and the loop stops at the start of the first
    // character too many. For "año" (61 C3 B1 6F) and a count of 2 it stops at the last byte,
    // giving "añ" without splitting the ñ.
    if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && seen++ == count) break;
  }
  return std::string(text.substr(0, end));
}

// The comparison is exact, including case: the language "ES" is not "es" and becomes "en".
void keep_one_of(std::string& value, std::initializer_list<std::string_view> allowed, std::string_view fallback) {
  if (std::find(allowed.begin(), allowed.end(), value) == allowed.end()) value = fallback;
}

// Callers name T explicitly so that plain integer literals convert to the field's type; left to
// deduction, the field and the literals would disagree on T.
template <class T>
void clamp_to(T& value, T lo, T hi) {
  value = std::clamp(value, lo, hi);
}

// NaN compares false with both limits, so clamping alone would not catch it. Infinities take the
// default too, not the nearest limit: a line height of 5 becomes 3, an infinite one 1.6.
void clamp_finite(float& value, float lo, float hi, float when_not_finite) {
  value = std::isfinite(value) ? std::clamp(value, lo, hi) : when_not_finite;
}

void keep_colour(std::string& value, std::string_view fallback) {
  if (!is_hex_colour(value)) value = fallback;
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string normalized_font_family(const std::string& value) {
  // The empty test comes first: a name made only of removed characters
  // stays empty.
  if (trim_white_space(value).empty()) return "Georgia";
  // Trimming comes after stripping because removed quotes can uncover spaces: a quoted " Arial "
  // ends up as Arial.
  return std::string(trim_white_space(strip_chars(value, {U'"', U';', U'{', U'}'})));
}

std::string normalized_device_name(const std::string& value) {
  // Controls are removed before the cut, so they do not use up any of the 60 characters.
  return first_characters(without_controls(trim_white_space(value)), 60);
}

}  // namespace

bool is_hex_colour(std::string_view text) {
  // The length test comes first, so text[0] is not read from an empty text. "#abc" passes; "#abcd"
  // has five characters and fails.
  if (text.size() != 4 && text.size() != 7) return false;
  if (text[0] != '#') return false;
  return std::all_of(text.begin() + 1, text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  });
}

bool is_absolute_folder_path(std::string_view text) {
  // The separator after the colon is required: "C:/work" passes this test, but "C:work", which is
  // relative to the drive's current folder, does not.
  if (text.size() >= 3 && is_ascii_letter(text[0]) && text[1] == ':' && is_separator(text[2])) return true;
  if (text.size() >= 2 && is_separator(text[0]) && is_separator(text[1])) return true;
  // Where the program runs on a POSIX system, its own absolute paths count too.
  return std::filesystem::path(text).is_absolute();
}

void normalize_preferences(Settings& s) {
  GeneralSettings& general = s.general;
  keep_one_of(general.language, {"en", "es"}, "en");
  keep_one_of(general.theme, {"light", "dark", "system", "auto"}, "light");
  clamp_to<std::uint64_t>(general.recent_max, 1, kRecentMaxLimit);

  EditorSettings& editor = s.editor;
  editor.font_family = normalized_font_family(editor.font_family);
  clamp_to<std::uint32_t>(editor.font_size, 8, 48);
  clamp_finite(editor.line_height, 1.0f, 3.0f, 1.6f);
  clamp_to<std::uint32_t>(editor.text_width_px, 400, 1600);
  keep_one_of(editor.smart_quotes, {"auto", "curly", "angular", "off"}, "auto");

  WallpaperSettings& wallpaper = s.appearance.wallpaper;
  // An empty name is left alone; a name that fails the check is cleared, while the other wallpaper
  // settings are still kept and bounded.
  if (!wallpaper.file.empty() && !is_wallpaper_file_name(wallpaper.file)) wallpaper.file.clear();
  clamp_finite(wallpaper.visibility, 0.0f, 1.0f, 0.8f);
  clamp_finite(wallpaper.panel_opacity, 0.3f, 1.0f, 0.82f);
  // Only the upper limit needs applying, since the value is unsigned and 0 is allowed.
  wallpaper.blur_px = std::min<std::uint32_t>(wallpaper.blur_px, 40);

  SavingSettings& saving = s.saving;
  clamp_to<std::uint64_t>(saving.autosave_interval_secs, 5, 3600);
  clamp_to<std::uint32_t>(saving.backup_count, 1, 50);

  CompositionSettings& composition = s.composition;
  keep_colour(composition.background, "#2b2620");
  keep_colour(composition.page_color, "#f7f3ea");
  keep_colour(composition.text_color, "#2b2620");
  clamp_to<std::uint32_t>(composition.page_width_px, 400, 1600);
  clamp_to<std::uint32_t>(composition.font_size, 10, 40);
  clamp_finite(composition.page_opacity, 0.0f, 1.0f, 1.0f);

  s.sync.device_name = normalized_device_name(s.sync.device_name);

  if (!s.default_project_dir.empty() && !is_absolute_folder_path(s.default_project_dir)) {
    s.default_project_dir.clear();
  }
}

}  // namespace wrenmoor
