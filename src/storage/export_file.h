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
// link), the temporary, ".old" and ".bak" siblings of its saves and its sync
// marker, and for any other project's files by their names: "*.wmr" (local
// backups included), "*.wmr.tmp", "*.wmr.old", "*.wmr.bak", "*.wmr.sync", in
// any letter case. Also for a path without a file name.
AppResult<void> check_export_target(const std::filesystem::path& target,
                                    const std::optional<std::filesystem::path>& open_project, fs::FileEnv& env);

// Writes the bytes to a flushed temporary sibling (".{name}.tmp") and moves
// it over the target; on failure the sibling is removed.
AppResult<void> write_export_file(const std::filesystem::path& target, std::string_view bytes, fs::FileEnv& env);

// The check, then the write.
AppResult<void> export_file(const std::filesystem::path& target, std::string_view bytes,
                            const std::optional<std::filesystem::path>& open_project, fs::FileEnv& env);

}  // namespace wrenmoor
