#pragma once
// Local backups: after every save a dated copy of the saved file goes into a
// folder per project under the local application-data folder, and only the
// newest copies are kept there. They never travel with the project file.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "json/time.h"
#include "json/uuid.h"
#include "base/error.h"
#include "project/model/project.h"
#include "storage/archive/file_env.h"

namespace wrenmoor {

// <local data>/<app id>/backups, which holds every project's backup folder;
// none without a local data folder.
std::optional<std::filesystem::path> backups_root();

// <local data>/<app id>/backups/<project id>; nothing is created.
AppResult<std::filesystem::path> backups_dir(const Uuid& project_id);

// "{stem}-YYYYMMDD-HHMMSS.wmr" with the UTC time.
std::string backup_file_name(const std::string& stem, const Timestamp& at);

// Copies the saved file into the project's backup folder (under a hidden
// name first, renamed once complete) and prunes it to the newest `keep`
// entries (at least one).
AppResult<void> create_local_backup(const std::filesystem::path& saved, const Uuid& project_id, std::size_t keep,
                                    fs::FileEnv& env = fs::system_env());
// The same with the folder and the time given.
AppResult<void> create_local_backup_in(const std::filesystem::path& folder, const std::filesystem::path& saved,
                                       std::size_t keep, const Timestamp& now, fs::FileEnv& env);

// Deletes all but the newest `keep` entries of the folder, whatever their
// names; an entry that cannot be deleted (a sub-folder) keeps its place.
// `newest`, when given, counts as the newest entry whatever its time.
AppResult<void> prune_backup_folder(const std::filesystem::path& folder, std::size_t keep, fs::FileEnv& env,
                                    const std::filesystem::path& newest = {});

struct BackupEntry {
  std::filesystem::path path;
  std::string file_name;
  std::optional<Timestamp> created_at;  // the file's last write
  std::uint64_t size = 0;
};

// The ".wmr" entries of the folder, newest first; empty when the folder
// cannot be listed.
std::vector<BackupEntry> list_backup_folder(const std::filesystem::path& folder, fs::FileEnv& env);

// Loads the backup at `path`, which must be a ".wmr" file directly inside
// `folder` and hold the project `project_id`.
AppResult<Project> load_backup(const std::filesystem::path& folder, const std::filesystem::path& path,
                               const Uuid& project_id);

// [{"path", "file_name", "created_at", "size"}, ...] as compact JSON.
std::string write_backup_entries(const std::vector<BackupEntry>& entries);

}  // namespace wrenmoor
