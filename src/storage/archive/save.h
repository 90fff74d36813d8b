#pragma once
// The one routine that puts a project into a `.wmr` file. The target is never
// written in place: the archive goes to a temporary sibling of its own, is
// flushed to disk and read back (the disk must hold the bytes written), is
// loaded as the loader would (in memory, while it is written), and only then
// moved over the target, so the file on disk is always a complete version the
// loader accepts, the old or the new.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.h"
#include "project/model/project.h"
#include "storage/archive/file_env.h"

namespace wrenmoor {

// The files a save uses beside its target, besides its temporary file.
struct SaveSiblings {
  std::filesystem::path old;  // "{name}.wmr.old", for the fallback move
  std::filesystem::path bak;  // "{stem}.wmr.bak", left by earlier versions
};

SaveSiblings save_siblings(const std::filesystem::path& parent, const std::filesystem::path& target);

// A fresh name for one save's temporary file: ".{name}.{8 random hex
// digits}.wmr.tmp" beside the target, or, when that would be too long for a
// file name, the same with a hash of the name in place of the name.
std::filesystem::path save_temporary_path(const std::filesystem::path& parent, const std::filesystem::path& target);
// Whether `file_name` names a temporary file of a save of `target`,
// ".{name}.wmr.tmp" of earlier versions included.
bool is_save_temporary(std::string_view file_name, const std::filesystem::path& target);

// What the save of a project someone may have open adds to the plain write.
struct SaveHooks {
  // Hold the project's save lock from before the temporary file is written
  // until it has replaced the target.
  bool lock = false;
  // Under the lock, once the new file is verified, just before it replaces
  // the target; an error stops the save there, with the target untouched.
  std::function<AppResult<void>()> before_replace = {};
  // Under the lock, right after the new file took the target's place.
  std::function<void()> after_replace = {};
};

// Writes, verifies and moves the archive into place, then makes a local
// backup (its failure ignored) and deletes a legacy `.bak` sibling when it
// holds this same project. A target that is a symbolic link is saved where
// the link leads. A failed save leaves no temporary file behind. Takes no
// session lock and logs nothing.
AppResult<void> write_project_file(const Project& project, const std::filesystem::path& target,
                                   fs::FileEnv& env = fs::system_env(), const SaveHooks& hooks = {});

// The target's file name of a temporary file of some save in the folder;
// none for other names, and for the hashed names of long targets.
std::optional<std::string> save_temporary_target(std::string_view file_name);

// Removes the temporary files that saves killed midway left beside `target`,
// its own and those of the other projects of its folder, each when its
// project's save lock shows that no save of it is running (nothing is
// removed when the lock cannot be had, nor for another project that never
// had a lock file). Returns how many were removed.
std::size_t remove_stale_save_files(const std::filesystem::path& target, fs::FileEnv& env = fs::system_env());

}  // namespace wrenmoor
