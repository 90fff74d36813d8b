#pragma once
// settings.json: where it lives, how start-up reads it and how every change
// is written back.
//
// Lock order: the settings are never written to disk while the settings
// write lock is held. A caller changes the settings under the write lock,
// releases it, then saves under the read lock (or from a copy taken under
// it, with no lock held).
#include <filesystem>
#include <string>

#include "base/error.h"
#include "settings/settings.h"
#include "storage/archive/file_env.h"

namespace wrenmoor {

// <config folder>/<application id>/settings.json; creates nothing.
// Fails with Other "no OS config directory available".
AppResult<std::filesystem::path> settings_path();

// Reads and parses the file (Io when it cannot be read, a missing file
// included; Serialization when its content is refused), then brings
// recent_max into 1..50 and cuts the recent list to it.
AppResult<Settings> load_settings();
AppResult<Settings> load_settings(const std::filesystem::path& path);
AppResult<Settings> load_settings(fs::FileEnv& env, const std::filesystem::path& path);

// Writes the whole settings to a temporary sibling (extension "json.tmp"),
// flushes it to disk and moves it over `path` in one step, then flushes the
// folder; the folder is created when missing. A failure leaves the previous
// file as it was.
AppResult<void> save_settings(const std::filesystem::path& path, const Settings& settings);
AppResult<void> save_settings(fs::FileEnv& env, const std::filesystem::path& path, const Settings& settings);

struct StartupSettings {
  Settings settings;
  // The settings must be saved now: the device had no identity and was given
  // a fresh one in `settings`. A failed save is for the caller to log.
  bool save_needed = false;
};

// The start-up load: on failure the defaults, after a warning under
// "wrenmoor_lib::settings". A file that exists but cannot be read or parsed
// is first moved aside to "settings.json.bad-<UTC time>" so the defaults
// written next do not destroy it; when it cannot be moved, nothing is saved
// at start-up. A nil device id is replaced by a fresh one. The caller then
// saves when `save_needed`, logging a failure as "Could not store the device
// id: {}" under "wrenmoor_lib::state".
StartupSettings load_settings_or_fallback();
StartupSettings load_settings_or_fallback(fs::FileEnv& env, const AppResult<std::filesystem::path>& path);

}  // namespace wrenmoor
