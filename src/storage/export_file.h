#pragma once
// Writing a file the user chose in a save dialog (an exported picture, a
// compiled manuscript). A dialog can point anywhere, so a project file and
// the files kept beside one are refused, and the target is never written in
// place: a failed write leaves the file it would replace as it was.
#include <filesystem>
#include <optional>
#include <string_view>

#include "base/error.h"
#include "storage/archive/file_env.h"

namespace wrenmoor {

// "path not allowed: ..." for the open project file (under any name or
// link), the temporary, ".old" and ".bak" siblings of its saves, its sync
// marker and its lock file, and for any other project's files by their
// names: "*.wmr" (local backups included), "*.wmr.tmp", "*.wmr.old",
// "*.wmr.bak", "*.wmr.sync", "*.wmr.lock", in any letter case. Also for a
// path without a file name, and for any path in `backups_folder` or below it
// (links followed), where the pruning of old backups would count the file.
AppResult<void> check_export_target(const std::filesystem::path& target,
                                    const std::optional<std::filesystem::path>& open_project,
                                    const std::optional<std::filesystem::path>& backups_folder, fs::FileEnv& env);

// Writes the bytes to a flushed temporary sibling of its own (see
// fs::replace_file) and moves it over the target; on failure the sibling is
// removed.
AppResult<void> write_export_file(const std::filesystem::path& target, std::string_view bytes, fs::FileEnv& env);

// The check, with the application's backups folder, then the write.
AppResult<void> export_file(const std::filesystem::path& target, std::string_view bytes,
                            const std::optional<std::filesystem::path>& open_project, fs::FileEnv& env);

}  // namespace wrenmoor
