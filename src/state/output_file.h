#pragma once
// Files written for the user outside the project (compiled manuscripts,
// exported pictures): never over the open project or the files kept for it,
// and never half-written over an earlier file.
#include <filesystem>
#include <optional>
#include <string_view>

#include "base/error.h"
#include "storage/archive/file_env.h"

namespace wrenmoor {

// Writes the bytes to a temporary sibling, flushes it and moves it over the
// target (the file a link there leads to), keeping an existing file's
// permissions. On failure the earlier file is untouched and the temporary
// is removed. Refuses first ("path not allowed: ...") a target that is, or
// links to, the open project's file, its save temporary, `.old` or `.bak`
// sibling or its sync marker, or that lies among the local backups or
// recovery copies.
AppResult<void> write_output_file(const std::filesystem::path& target, std::string_view bytes,
                                  const std::optional<std::filesystem::path>& project_path,
                                  fs::FileEnv& env = fs::system_env());

}  // namespace wrenmoor
