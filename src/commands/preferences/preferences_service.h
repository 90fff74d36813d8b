#pragma once
// The bodies of the preferences, wallpaper, recent-projects and format
// profile commands, over the application state and the path of settings.json.
// Every change is made under the write lock and saved under the read lock
// after the write lock has been released.
#include <filesystem>
#include <string>
#include <string_view>

#include "commands/preferences/preferences_dto.h"
#include "base/error.h"
#include "settings/settings.h"
#include "state/app_state.h"

namespace wrenmoor {


using SettingsFile = AppResult<std::filesystem::path>;

// The preferences reply (compact JSON).
std::string get_preferences(AppState& state);

// Stores, repairs and saves; gives the reply of the stored preferences. When
// the save fails the new values stay in memory and no picture is deleted;
// after a successful save every wallpaper picture but the configured one is.
AppResult<std::string> update_preferences(AppState& state, PreferencesDto dto, const SettingsFile& settings_file);

// Stores the picture and gives its name as a JSON string; removes the
// pictures that are neither the new one nor the configured one.
AppResult<std::string> set_wallpaper(AppState& state, std::string_view data_url,
                                     const SettingsFile& settings_file);
// A stored picture as a data URL in a JSON string.
AppResult<std::string> get_wallpaper(fs::FileEnv& files, std::string_view file, const SettingsFile& settings_file);

std::string list_recent_projects(AppState& state);
// Removes the entries at that path and saves, even when none was listed.
AppResult<void> remove_recent_project(AppState& state, const std::filesystem::path& path,
                                      const SettingsFile& settings_file);

// The built-in profiles in their fixed order.
std::string list_format_profiles();

}  // namespace wrenmoor
