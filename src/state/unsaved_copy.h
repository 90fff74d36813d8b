#pragma once
// Where the open project's unsaved changes go when its own file cannot take
// them: a conflict copy beside the file (for a file changed on another
// computer, so the merge can offer it later), or a copy in the recovery
// folder when that folder refuses it. Used when the program ends and when
// another project replaces the open one.
#include <filesystem>

#include "base/error.h"

namespace wrenmoor {

struct AppState;

// Writes the open project, unsaved changes included, as a conflict copy
// beside its file, or into the recovery folder when that fails. Each attempt
// is logged ("Unsaved changes kept in {}" or "Could not keep the unsaved
// changes: {}"). Returns the copy's path, or the last error when neither
// copy could be written. The session and its file are not changed.
AppResult<std::filesystem::path> keep_unsaved_changes(AppState& state);

// Writes the open project into the recovery folder, logged as above.
AppResult<std::filesystem::path> keep_in_recovery_folder(AppState& state);

// <local application data>/<application id>/recovery; nothing is created.
AppResult<std::filesystem::path> recovery_dir();

}  // namespace wrenmoor
