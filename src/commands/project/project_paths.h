#pragma once
// Turning what the user gives (a path picked in a dialog, a project name) into
// the path of a project file, and the check of a new project's name.
#include <filesystem>
#include <string>
#include <string_view>

#include "base/error.h"
#include "storage/archive/file_env.h"
#include "storage/archive/fs_names.h"

namespace wrenmoor {

using fs::ensure_project_extension;
using fs::kProjectExtension;

// The project file for a project called `name` in `directory`: ".wmr" is
// appended to the whole name, so that a dot inside it ("Vol. 2") is kept; a
// name already ending in ".wmr" in any letter case gets that ending in lower
// case instead (the form that opening accepts).
std::filesystem::path project_path_for_name(const std::filesystem::path& directory, std::string_view name);

// A path chosen to save a project under must name a file by its whole path:
// a relative path would land in whatever folder the program runs in, and
// one ending in a separator (or in "." or "..") names a folder. Refused as
// PathNotAllowed "not a path to a file: {path}".
AppResult<void> check_file_path(std::string_view path);

// Refuses, as InvalidName, a name that is empty or longer than 120 bytes once
// trimmed, or that holds one of the characters a file name cannot hold on
// every system (U+0000 among them: it would cut the path short). Only checks: callers keep using the name as given.
AppResult<void> validate_project_name(std::string_view name);

// Makes `directory` a folder for a new project file, creating it with its
// missing parents; PathNotAllowed when something else is there.
AppResult<void> ensure_project_directory(fs::FileEnv& files, const std::string& directory);

// The refusal to write a new project over anything: InvalidName "a file
// already exists at {}".
AppError file_exists_at(const std::filesystem::path& target);

}  // namespace wrenmoor
