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

AppResult<void> save_shared(AppState& state, const SettingsFile& settings_file) {
  const auto settings = state.settings->read();
  if (!settings_file) return std::unexpected(settings_file.error());
  return save_settings(*settings_file, *settings);
}

std::string json_string(std::string_view text) {
  std::string out;
  json::append_escaped(out, text);
  return out;
}

}  // namespace

std::string get_preferences(AppState& state) {
  // The reply is written from the copy, after the lock is released.
  const PreferencesDto copy = preferences_from_settings(*state.settings->read());
  return preferences_to_json(copy);
}

AppResult<std::string> update_preferences(AppState& state, PreferencesDto dto, const SettingsFile& settings_file) {
  const PreferencesDto stored = store_preferences(*state.settings->write(), std::move(dto));
  if (auto saved = save_shared(state, settings_file); !saved) return std::unexpected(std::move(saved.error()));

  if (auto folder = wallpapers_dir_of(settings_file)) {
    const std::vector<std::string> keep = {stored.appearance.wallpaper.file};
    remove_old_wallpapers(*state.files, *folder, keep);
  }
  return preferences_to_json(stored);
}

AppResult<std::string> set_wallpaper(AppState& state, std::string_view data_url,
                                     const SettingsFile& settings_file) {
  const auto folder = wallpapers_dir_of(settings_file);
  auto name = store_wallpaper(*state.files, data_url, folder);
  if (!name) return std::unexpected(std::move(name.error()));
  std::string configured = state.settings->read()->appearance.wallpaper.file;
  const std::vector<std::string> keep = {*name, std::move(configured)};
  remove_old_wallpapers(*state.files, *folder, keep);
  return json_string(*name);
}

AppResult<std::string> get_wallpaper(fs::FileEnv& files, std::string_view file, const SettingsFile& settings_file) {
  auto url = load_wallpaper(files, file, wallpapers_dir_of(settings_file));
  if (!url) return std::unexpected(std::move(url.error()));
  return json_string(*url);
}

std::string list_recent_projects(AppState& state) {
  // The metadata queries run under the read lock, as the list may change
  // otherwise between two of them.
  const auto settings = state.settings->read();
  return recent_projects_to_json(settings->recent_projects, *state.files);
}

AppResult<void> remove_recent_project(AppState& state, const std::filesystem::path& path,
                                      const SettingsFile& settings_file) {
  remove_recent_entries(*state.settings->write(), path);
  return save_shared(state, settings_file);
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
