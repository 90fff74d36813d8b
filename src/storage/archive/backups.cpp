/*
 * Keeps dated copies of a saved project file in a folder and reads them back. Making a backup
 * copies the file, renames the copy into place and then prunes the folder; listing and loading
 * work on the same folder. Nothing is remembered between calls: the folder's entries and their
 * modification times are the whole record. Copying, renaming, listing and deleting go through the
 * FileEnv passed in.
 */
#include "storage/archive/backups.h"

#include <algorithm>
#include <ctime>

#include "json/write.h"
#include "platform/folders.h"
#include "storage/archive/archive_loader.h"
#include "storage/archive/fs_names.h"

namespace wrenmoor {

std::optional<std::filesystem::path> backups_root() {
  auto base = platform::app_local_data_dir();
  if (!base) return std::nullopt;
  return *base / "backups";
}

AppResult<std::filesystem::path> backups_dir(const Uuid& project_id) {
  auto root = backups_root();
  if (!root) return std::unexpected(AppError::other("no local data directory available"));
  return *root / project_id.to_string();
}

// Stem "novel" at second 0 gives "novel-19700101-000000.wmr". The stamp has no fraction, so two
// backups of one stem within the same second get the same name.
std::string backup_file_name(const std::string& stem, const Timestamp& at) {
  const std::time_t seconds = static_cast<std::time_t>(at.seconds);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  // A name too long for the folder would lose the backup: the stem gives way.
  const std::string tail = std::string("-") + stamp + ".wmr";
  // With a four-digit year the tail takes 20 bytes: the dash, 15 for the stamp and 4 for the
  // extension. Only the stem is cut, so the time and the extension survive.
  return std::string(fs::utf8_prefix(stem, fs::kMaxFileNameBytes - tail.size())) + tail;
}

AppResult<void> create_local_backup(const std::filesystem::path& saved, const Uuid& project_id, std::size_t keep,
                                    fs::FileEnv& env) {
  auto folder = backups_dir(project_id);
  if (!folder) return std::unexpected(std::move(folder.error()));
  return create_local_backup_in(*folder, saved, keep, Timestamp::now(), env);
}

AppResult<void> create_local_backup_in(const std::filesystem::path& folder, const std::filesystem::path& saved,
                                       std::size_t keep, const Timestamp& now, fs::FileEnv& env) {
  const std::string stem = fs::file_stem_or_project(saved);
  if (auto made = env.create_directories(folder); !made) return made;
  // Copied under a hidden name and then renamed, so that a copy cut short
  // (the program killed, the disk full) is never listed as a backup nor
  // pushes a good one out of the kept places.
  const std::string name = backup_file_name(stem, now);
  // The temporary copy lies in the backup folder itself, so the rename does not have to cross file
  // systems.
  const std::filesystem::path partial = folder / fs::sibling_name(".", name, ".tmp");
  if (auto copied = env.copy_file(saved, partial); !copied) {
    (void)env.remove_file(partial);
    // The caller gets the error of the copy; whether the clean-up worked is not reported.
    return copied;
  }
  if (auto moved = env.rename(partial, folder / name); !moved) {
    (void)env.remove_file(partial);
    return moved;
  }
  // With a keep of 0 the pruning would delete the copy just made, hence the minimum of one.
  return prune_backup_folder(folder, std::max<std::size_t>(keep, 1), env, folder / name);
}

AppResult<void> prune_backup_folder(const std::filesystem::path& folder, std::size_t keep, fs::FileEnv& env,
                                    const std::filesystem::path& newest) {
  auto listing = env.list_directory(folder);
  if (!listing) return std::unexpected(std::move(listing.error()));
  std::vector<fs::DirEntry> entries;
  for (auto& entry : *listing) {
    // Entries whose details could not be read have no time to sort by; they are neither counted
    // nor deleted.
    if (entry.info) entries.push_back(std::move(entry));
  }
  std::stable_sort(entries.begin(), entries.end(), [](const fs::DirEntry& a, const fs::DirEntry& b) {
    return a.info->modified > b.info->modified;
  });
  // The copy just made always keeps its place: entries dated ahead of the
  // clock (made while it ran fast) would otherwise push every new backup out
  // at once, until the clock caught up with them.
  if (!newest.empty()) {
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&](const fs::DirEntry& entry) { return entry.path == newest; });
    // Moves the new copy to the front and shifts those before it back by one: x, y, new, z becomes
    // new, x, y, z.
    if (it != entries.end()) std::rotate(entries.begin(), it, it + 1);
  }
  // With a keep of 3 and five entries, indexes 3 and 4 go; with three or fewer nothing does. A
  // failed delete is ignored and does not make the backup fail.
  for (std::size_t i = keep; i < entries.size(); ++i) {
    (void)env.remove_file(entries[i].path);
  }
  return {};
}

std::vector<BackupEntry> list_backup_folder(const std::filesystem::path& folder, fs::FileEnv& env) {
  std::vector<BackupEntry> rows;
  auto listing = env.list_directory(folder);
  if (!listing) return rows;
  for (const auto& entry : *listing) {
    if (!entry.info) continue;
    const std::string name = fs::path_text(entry.path.filename());
    if (fs::extension_of_name(entry.path.filename().native()) != "wmr") continue;
    rows.push_back({entry.path, name, entry.info->modified, entry.info->size});
  }
  std::stable_sort(rows.begin(), rows.end(), [](const BackupEntry& a, const BackupEntry& b) {
    // Rows with a time come first, newest on top. Two rows without one compare as equal and keep
    // the listing's order.
    if (a.created_at && b.created_at) return *a.created_at > *b.created_at;
    return a.created_at.has_value() && !b.created_at.has_value();
  });
  return rows;
}

std::string write_backup_entries(const std::vector<BackupEntry>& entries) {
  std::string out;
  json::Writer w(out);
  w.begin_array();
  for (const auto& entry : entries) {
    w.begin_object();
    w.key("path").string(fs::path_text(entry.path));
    w.key("file_name").string(entry.file_name);
    w.key("created_at");
    if (entry.created_at) w.timestamp(*entry.created_at);
    else w.null();
    w.key("size").u64(entry.size);
    w.end_object();
  }
  w.end_array();
  return out;
}

AppResult<Project> load_backup(const std::filesystem::path& folder, const std::filesystem::path& path,
                               const Uuid& project_id) {
  const auto parent = fs::parent_folder(path);
  const auto name = fs::plain_file_name(path);
  // The path is checked before anything is loaded from it. The tests for a missing parent or name
  // come first because the later ones dereference both.
  if (!parent || !name || !fs::same_path(*parent, folder) || fs::extension_of_name(*name) != "wmr") {
    return std::unexpected(AppError::path_not_allowed(fs::path_text(path)));
  }
  auto loaded = load_project_file(path);
  if (!loaded) return std::unexpected(std::move(loaded.error()));
  // The id is known only once the archive has been read, so a backup of another project is loaded
  // in full and then refused.
  if (loaded->manifest.project_id != project_id) {
    return std::unexpected(AppError::invalid_project_file("the backup holds a different project"));
  }
  return loaded;
}

}  // namespace wrenmoor
