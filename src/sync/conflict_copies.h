#pragma once
// Conflict copies: project files beside the open one that hold the same
// project under a name beginning with its stem. The exit save writes them
// when the file changed on another computer; the page lists them, reviews
// them and sends the ones it is done with to the trash.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <vector>

#include "json/time.h"
#include "json/uuid.h"
#include "base/error.h"
#include "storage/archive/file_env.h"

namespace wrenmoor {

// The device part of a conflict copy's name: the device name without the
// characters no file name may hold; "unsynced" ("sin sincronizar" for the
// language "es") when the name is empty.
std::string conflict_copy_device_label(std::string_view device_name, std::string_view language);

// "{stem} ({label} YYYY-MM-DD HHMM)" with the UTC time, no extension.
std::string conflict_copy_base_name(std::string_view stem, std::string_view label, const Timestamp& at);

// Creates an empty file "{base}.wmr" in `folder`, or "{base} 2.wmr",
// "{base} 3.wmr", ... when the name is taken, and returns its path. The
// creation is exclusive, so an existing file is never replaced; the caller
// writes over the empty file it now owns, or removes it.
AppResult<std::filesystem::path> reserve_unique_project_file(const std::filesystem::path& folder,
                                                             std::string_view base);

struct ConflictCopy {
  std::filesystem::path path;
  std::string file_name;
  std::optional<Timestamp> modified_at;  // none when it cannot be read
};

// The project id in the manifest of a project archive (only the directory
// and the manifest are read), or the storage layer's error.
AppResult<Uuid> read_copy_manifest(const std::filesystem::path& path);

// The conflict copies beside the project file, newest first (unknown times
// last): files of the folder other than the project file whose extension is
// exactly "wmr", whose stem begins with the project's stem in any letter
// case and which hold the same project; links to the project file are left
// out. Looks at the first 500 entries.
std::vector<ConflictCopy> find_conflict_copies(const std::filesystem::path& project_path, const Uuid& project_id,
                                               fs::FileEnv& env = fs::system_env());

// [{"path", "file_name", "modified_at"}, ...] as compact JSON.
std::string write_conflict_copies(const std::vector<ConflictCopy>& copies);

// The gate for a copy path sent by the page: it must lie in the project
// file's folder, have the extension "wmr", not be the project file (by name
// or as the same file on disk) and hold the same project.
AppResult<std::filesystem::path> load_conflict_copy(const std::filesystem::path& project_path,
                                                    const Uuid& project_id, std::string_view copy_path);

}  // namespace wrenmoor
