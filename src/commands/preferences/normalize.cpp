#include "commands/preferences/normalize.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>

#include "commands/preferences/wallpaper.h"
#include "settings/format_profiles.h"

namespace wrenmoor {
namespace {

// One code point from UTF-8 at `i`, advancing `i`; a malformed byte stands
// for itself (the JSON reader has already refused malformed text).
char32_t next_code_point(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  const std::size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + len > s.size()) {
    ++i;
    return b0;
  }
  char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return b0;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += len;
  return cp;
}

// The Unicode White_Space property.
bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::string_view trim_white_space(std::string_view text) {
  std::size_t begin = text.size();
  std::size_t end = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t at = i;
    if (!is_white_space(next_code_point(text, i))) {
      begin = std::min(begin, at);
      end = i;
    }
  }
  return begin < end ? text.substr(begin, end - begin) : std::string_view{};
}

template <class Pred>
std::string without(std::string_view text, Pred drop) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t at = i;
    if (!drop(next_code_point(text, i))) out.append(text.substr(at, i - at));
  }
  return out;
}

std::string first_code_points(std::string_view text, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t n = 0; i < text.size() && n < count; ++n) next_code_point(text, i);
  return std::string(text.substr(0, i));
}

void keep_one_of(std::string& value, std::initializer_list<std::string_view> allowed, std::string_view fallback) {
  if (std::find(allowed.begin(), allowed.end(), value) == allowed.end()) value = fallback;
}

template <class T>
void clamp_to(T& value, T lo, T hi) {
  value = std::clamp(value, lo, hi);
}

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
  return std::string(trim_white_space(strip_chars(value, {U'"', U';', U'{', U'}'})));
}

std::string normalized_device_name(const std::string& value) {
  const std::string name =
      without(trim_white_space(value), [](char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); });
  return first_code_points(name, 60);
}

}  // namespace

bool is_hex_colour(std::string_view text) {
  if (text.size() != 4 && text.size() != 7) return false;
  if (text[0] != '#') return false;
  return std::all_of(text.begin() + 1, text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  });
}

bool is_absolute_folder_path(std::string_view text) {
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
  if (!wallpaper.file.empty() && !is_wallpaper_file_name(wallpaper.file)) wallpaper.file.clear();
  clamp_finite(wallpaper.visibility, 0.0f, 1.0f, 0.8f);
  clamp_finite(wallpaper.panel_opacity, 0.3f, 1.0f, 0.82f);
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
