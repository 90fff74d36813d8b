#include "settings/settings_file.h"

#include <algorithm>
#include <ctime>

#include "base/log.h"
#include "platform/folders.h"
#include "settings/settings_json.h"

namespace wrenmoor {
namespace {

spdlog::logger& settings_log() { return log::target("wrenmoor_lib::settings"); }

// Makes a completed rename survive a crash. The new file is already in
// place, so a failure here is only worth a warning.
void sync_folder(fs::FileEnv& env, const std::filesystem::path& folder) {
  const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : folder;
  if (auto synced = env.sync_directory(dir); !synced)
    settings_log().warn("Could not flush the settings folder {}: {}", dir.string(), synced.error().text());
}

std::string utc_stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// Moves an unreadable settings file out of the way under a name that keeps
// every earlier one.
AppResult<std::filesystem::path> set_aside(fs::FileEnv& env, const std::filesystem::path& path) {
  const std::string base = path.string() + ".bad-" + utc_stamp();
  std::filesystem::path target = base;
  for (int n = 2; n < 100 && env.stat(target); ++n) target = base + "-" + std::to_string(n);
  if (auto moved = env.rename(path, target); !moved) return std::unexpected(std::move(moved.error()));
  return target;
}

}  // namespace

AppResult<std::filesystem::path> settings_path() {
  auto dir = platform::app_config_dir();
  if (!dir) return std::unexpected(AppError::other("no OS config directory available"));
  return *dir / "settings.json";
}

AppResult<Settings> load_settings() {
  auto path = settings_path();
  if (!path) return std::unexpected(std::move(path.error()));
  return load_settings(*path);
}

AppResult<Settings> load_settings(const std::filesystem::path& path) { return load_settings(fs::system_env(), path); }

AppResult<Settings> load_settings(fs::FileEnv& env, const std::filesystem::path& path) {
  auto text = fs::read_whole_file(env, path);
  if (!text) return std::unexpected(std::move(text.error()));
  auto settings = parse_settings_text(*text);
  if (!settings) return settings;
  auto& max = settings->general.recent_max;
  max = std::clamp<std::uint64_t>(max, 1, kRecentMaxLimit);
  if (settings->recent_projects.size() > max) settings->recent_projects.resize(static_cast<std::size_t>(max));
  return settings;
}

AppResult<void> save_settings(const std::filesystem::path& path, const Settings& settings) {
  return save_settings(fs::system_env(), path, settings);
}

AppResult<void> save_settings(fs::FileEnv& env, const std::filesystem::path& path, const Settings& settings) {
  const std::filesystem::path folder = path.parent_path();
  if (!folder.empty()) {
    if (auto made = env.create_directories(folder); !made) return made;
  }
  auto text = settings_to_text(settings);
  if (!text) return std::unexpected(std::move(text.error()));

  std::filesystem::path temporary = path;
  temporary.replace_extension("json.tmp");
  if (auto written = env.write_file(temporary, *text, /*durable=*/false); !written) return written;
  // On disk before it replaces the file, so a crash leaves old or new whole.
  if (auto flushed = env.sync_file(temporary); !flushed) return flushed;
  if (auto moved = env.rename(temporary, path); !moved) return moved;
  sync_folder(env, folder);
  return {};
}

StartupSettings load_settings_or_fallback() { return load_settings_or_fallback(fs::system_env(), settings_path()); }

StartupSettings load_settings_or_fallback(fs::FileEnv& env, const AppResult<std::filesystem::path>& path) {
  StartupSettings out;
  bool may_save = true;
  AppResult<Settings> loaded =
      path ? load_settings(env, *path) : AppResult<Settings>(std::unexpected(path.error()));
  if (loaded) {
    out.settings = std::move(*loaded);
  } else {
    settings_log().warn("Falling back to default settings: {}", loaded.error().text());
    out.settings = default_settings();
    // Something is there that could not be read or parsed.
    if (path && (loaded.error().kind != ErrorKind::Io || env.stat(*path))) {
      if (auto moved = set_aside(env, *path)) {
        settings_log().warn("The unreadable settings file was kept as {}", moved->string());
      } else {
        settings_log().warn("Could not move the unreadable settings file aside ({}); it is not replaced",
                            moved.error().text());
        may_save = false;
      }
    }
  }
  if (out.settings.sync.device_id.is_nil()) {
    out.settings.sync.device_id = Uuid::new_v4();
    out.save_needed = may_save;
  }
  return out;
}

}  // namespace wrenmoor
