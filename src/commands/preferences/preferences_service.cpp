#include "commands/preferences/preferences_service.h"

#include <vector>

#include "commands/preferences/wallpaper.h"
#include "json/write.h"
#include "settings/format_profile_json.h"
#include "settings/recent.h"
#include "settings/recent_list.h"
#include "settings/settings_file.h"

namespace wrenmoor {
namespace {

AppResult<void> save_shared(SharedSettings& shared, const SettingsFile& settings_file) {
  const auto settings = shared.read();
  if (!settings_file) return std::unexpected(settings_file.error());
  return save_settings(*settings_file, *settings);
}

std::string json_string(std::string_view text) {
  std::string out;
  json::append_escaped(out, text);
  return out;
}

}  // namespace

std::string get_preferences(SharedSettings& shared) {
  // The reply is written from the copy, after the lock is released.
  const PreferencesDto copy = preferences_from_settings(*shared.read());
  return preferences_to_json(copy);
}

AppResult<std::string> update_preferences(SharedSettings& shared, PreferencesDto dto, const SettingsFile& settings_file) {
  const PreferencesDto stored = store_preferences(*shared.write(), std::move(dto));
  if (auto saved = save_shared(shared, settings_file); !saved) return std::unexpected(std::move(saved.error()));

  if (auto folder = wallpapers_dir_of(settings_file)) {
    const std::vector<std::string> keep = {stored.appearance.wallpaper.file};
    remove_old_wallpapers(*folder, keep);
  }
  return preferences_to_json(stored);
}

AppResult<std::string> set_wallpaper(SharedSettings& shared, std::string_view data_url,
                                     const SettingsFile& settings_file) {
  const auto folder = wallpapers_dir_of(settings_file);
  auto name = store_wallpaper(data_url, folder);
  if (!name) return std::unexpected(std::move(name.error()));
  std::string configured = shared.read()->appearance.wallpaper.file;
  const std::vector<std::string> keep = {*name, std::move(configured)};
  remove_old_wallpapers(*folder, keep);
  return json_string(*name);
}

AppResult<std::string> get_wallpaper(std::string_view file, const SettingsFile& settings_file) {
  auto url = load_wallpaper(file, wallpapers_dir_of(settings_file));
  if (!url) return std::unexpected(std::move(url.error()));
  return json_string(*url);
}

std::string list_recent_projects(SharedSettings& shared) {
  // The metadata queries run under the read lock, as the list may change
  // otherwise between two of them.
  const auto settings = shared.read();
  return recent_projects_to_json(settings->recent_projects);
}

AppResult<void> remove_recent_project(SharedSettings& shared, const std::filesystem::path& path,
                                      const SettingsFile& settings_file) {
  remove_recent_entries(*shared.write(), path);
  return save_shared(shared, settings_file);
}

std::string list_format_profiles() {
  std::string out;
  json::Writer w(out);
  w.begin_array();
  for (const FormatProfileInfo& info : builtin_format_profiles()) write_format_profile_info(info, w);
  w.end_array();
  return out;
}

}  // namespace wrenmoor
