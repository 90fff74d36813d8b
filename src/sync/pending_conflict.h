#pragma once
// The other version of the project held in the session while the user
// resolves a conflict with it.
#include <filesystem>
#include <optional>

#include "project/model/project.h"
#include "sync/file_state.h"
#include "sync/fingerprints.h"

namespace wrenmoor {

struct PendingConflict {
  Project other;
  // Its fingerprints, taken when it was read: the merge base once it is
  // merged with the project file.
  SyncFingerprints other_prints;
  // The conflict copy's path; none when the other version is the project
  // file itself as it is now on disk.
  std::optional<std::filesystem::path> copy_path;
  // The project file's state when it was read for the conflict; none for a
  // conflict copy.
  std::optional<FileState> observed_state;
  // The open project's fingerprints when the conflict was described: the
  // resolution applies to that description only.
  SyncFingerprints described;
};

}  // namespace wrenmoor
