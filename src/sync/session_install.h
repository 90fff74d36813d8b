#pragma once
// Reading a project file together with the state of exactly the bytes read,
// and putting a project into the session with a fresh merge base.
#include <cstdint>
#include <filesystem>
#include <map>

#include "base/error.h"
#include "project/model/project.h"
#include "state/app_state.h"
#include "sync/file_state.h"
#include "sync/fingerprints.h"

namespace wrenmoor {

struct LoadedProjectFile {
  Project project;
  FileState file_state;
  DocumentPrints document_prints;  // the documents' part of the merge base
};

// Reads the file once and loads those very bytes, so that the state recorded
// (their digest and size) belongs to what was parsed, whatever replaces the
// file meanwhile; when it changed during the load (a cloud client replacing
// it), reads and loads it once more.
AppResult<LoadedProjectFile> reload_project_file(const std::filesystem::path& path,
                                                 fs::FileEnv& env = fs::system_env());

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
