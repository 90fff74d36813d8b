#pragma once
// The application's persistent configuration, one value per process. Member
// initialisers are the defaults; a key or section missing from settings.json
// takes exactly these values. Member order is the key order of the file.
//
// Bounds are enforced when the page sends preferences; loading the file
// enforces only the recent-projects maximum (see settings_file.h).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "json/time.h"
#include "json/uuid.h"
#include "settings/format_profiles.h"

namespace wrenmoor {

inline constexpr std::uint64_t kRecentMaxLimit = 50;

struct GeneralSettings {
  std::string language = "en";  // the core's own texts are Spanish only for "es"
  std::string theme = "light";
  bool open_last_project_on_start = true;
  bool confirm_deletions = true;
  std::uint64_t recent_max = 10;

  bool operator==(const GeneralSettings&) const = default;
};

struct EditorSettings {
  std::string font_family = "Georgia";
  std::uint32_t font_size = 14;
  float line_height = 1.6f;
  std::uint32_t text_width_px = 720;
  bool show_ruler = false;
  bool typewriter_mode = false;
  std::string smart_quotes = "auto";  // "curly", "angular", "off" or "auto"
  bool smart_ellipsis = true;
  bool dialogue_dash = true;

  bool operator==(const EditorSettings&) const = default;
};

struct WallpaperSettings {
  std::string file;  // name in the wallpapers folder; empty: none
  float visibility = 0.8f;
  float panel_opacity = 0.82f;
  std::uint32_t blur_px = 0;

  bool operator==(const WallpaperSettings&) const = default;
};

struct AppearanceSettings {
  bool show_toolbar = true;
  bool show_binder = true;
  bool show_inspector = true;
  std::string density = "comfortable";
  WallpaperSettings wallpaper;

  bool operator==(const AppearanceSettings&) const = default;
};

struct SavingSettings {
  bool autosave = true;
  std::uint64_t autosave_interval_secs = 30;
  std::uint32_t backup_count = 5;  // local backups kept per project; 0 counts as 1
  bool backup_on_close = true;

  bool operator==(const SavingSettings&) const = default;
};

struct CompositionSettings {
  std::string background = "#2b2620";
  std::string page_color = "#f7f3ea";
  std::string text_color = "#2b2620";
  std::uint32_t page_width_px = 720;
  std::uint32_t font_size = 18;
  float page_opacity = 1.0f;
  bool use_wallpaper = false;

  bool operator==(const CompositionSettings&) const = default;
};

struct RecentProject {
  std::filesystem::path path;
  std::optional<Uuid> project_id;  // absent for entries recorded without one
  std::string name;
  Timestamp last_opened;

  bool operator==(const RecentProject&) const = default;
};

struct SyncSettings {
  Uuid device_id;  // nil: not yet assigned (start-up assigns one)
  std::string device_name;
  bool warn_open_elsewhere = true;
  bool auto_reload = true;

  bool operator==(const SyncSettings&) const = default;
};

struct Settings {
  GeneralSettings general;
  EditorSettings editor;
  AppearanceSettings appearance;
  SavingSettings saving;
  CompositionSettings composition;
  FormatSettings format;
  std::vector<RecentProject> recent_projects;  // display order, newest insertion first
  std::string default_project_dir;             // empty: none chosen
  SyncSettings sync;

  bool operator==(const Settings&) const = default;
};

Settings default_settings();
CompositionSettings default_composition_settings();

// The recent-projects bound as the list applies it: 0 counts as 1.
inline std::size_t recent_projects_bound(const Settings& s) {
  return s.general.recent_max == 0 ? 1 : static_cast<std::size_t>(s.general.recent_max);
}

}  // namespace wrenmoor
