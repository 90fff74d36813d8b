#pragma once
// Locating a Scrivener project from what the user chose: the project file
// (.scrivx) itself, the .scriv folder, or the folder right above one .scriv
// folder; and the name proposed for the new project.
#include <filesystem>
#include <string>

#include "base/error.h"
#include "storage/archive/file_env.h"

namespace wrenmoor::scrivener {

// The .scrivx file, or InvalidProjectFile "no Scrivener project found in
// {path} (choose the .scriv folder)"; a folder that cannot be listed is an
// Io error.
AppResult<std::filesystem::path> find_scrivx(const std::filesystem::path& path, fs::FileEnv& env = fs::system_env());

// The .scriv folder's stem (or the file's own when it lies elsewhere),
// trimmed; "Scrivener" when nothing is left.
std::string scrivener_project_name(const std::filesystem::path& scrivx);

}  // namespace wrenmoor::scrivener
