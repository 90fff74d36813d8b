#pragma once
// The one routine that puts a project into a `.wmr` file. The target is never
// written in place: the archive goes to a temporary sibling, is flushed to
// disk and read back (the disk must hold the bytes written), is loaded as the
// loader would (in memory, while it is written), and only then moved over
// the target, so the file on disk is always a complete version the loader
// accepts, the old or the new.
#include <filesystem>
#include <functional>

#include "base/error.h"
#include "project/model/project.h"
#include "storage/archive/file_env.h"

namespace wrenmoor {

// The files a save uses beside its target.
struct SaveSiblings {
  std::filesystem::path temporary;  // ".{name}.wmr.tmp"
  std::filesystem::path old;        // "{name}.wmr.old", for the fallback move
  std::filesystem::path bak;        // "{stem}.wmr.bak", left by earlier versions
};

SaveSiblings save_siblings(const std::filesystem::path& parent, const std::filesystem::path& target);

// Runs once the new file is verified, just before it replaces the target;
// an error stops the save there, with the target untouched.
using ReplaceCheck = std::function<AppResult<void>()>;

// Writes, verifies and moves the archive into place, then makes a local
// backup (its failure ignored) and deletes a legacy `.bak` sibling. A target
// that is a symbolic link is saved where the link leads. Takes no lock and
// logs nothing.
AppResult<void> write_project_file(const Project& project, const std::filesystem::path& target,
                                   fs::FileEnv& env = fs::system_env(), const ReplaceCheck& before_replace = {});

}  // namespace wrenmoor
