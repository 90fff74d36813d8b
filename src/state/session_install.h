#pragma once
// Putting a project into the session with a fresh merge base.
#include <cstdint>
#include <filesystem>
#include <map>

#include "base/error.h"
#include "project/model/project.h"
#include "state/app_state.h"
#include "sync/file_state.h"
#include "sync/project_file.h"
#include "sync/fingerprints.h"

namespace wrenmoor {

// On the session held for writing: the merge base of the new project, the
// project, path, read-only flag and file state; the dirty flag, the last
// marker write and any pending conflict cleared. The previous project is
// released without being saved.
void install_session_project(ProjectSession& session, Project project, const std::filesystem::path& path,
                             FileState file_state, bool read_only);
// The same with the new project's fingerprints, already computed (from the
// documents' prints of the load, say).
void install_session_project(ProjectSession& session, Project project, SyncFingerprints merge_base,
                             const std::filesystem::path& path, FileState file_state, bool read_only);

}  // namespace wrenmoor
