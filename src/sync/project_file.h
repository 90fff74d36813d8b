#pragma once
// Reading a project file together with the state of exactly the bytes read.
#include <cstdint>
#include <filesystem>
#include <map>

#include "base/error.h"
#include "project/model/project.h"
#include "storage/archive/file_env.h"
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

}  // namespace wrenmoor
