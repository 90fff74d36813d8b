#pragma once
// The open project's local backups: listing them and putting one back in
// place of the open project. The file work is storage's.
#include <filesystem>
#include <vector>

#include "base/error.h"
#include "project/model/project.h"
#include "state/app_state.h"
#include "storage/archive/backups.h"

namespace wrenmoor {

// The open project's backups, newest first; empty when it has none here.
AppResult<std::vector<BackupEntry>> list_local_backups(AppState& state);

// Loads a backup of the open project from its backup folder, makes it the
// project's content and saves it.
AppResult<void> restore_local_backup(AppState& state, const std::filesystem::path& path);

// The loaded project replaces the open one, keeping the open one's writing
// session (start time and counters); the project becomes dirty.
AppResult<void> replace_project_content(AppState& state, Project project);

}  // namespace wrenmoor
