#pragma once
// The one road by which the open project is saved (autosave, save, close,
// exit, backup restore, the end of a merge).
#include <cstdint>

#include "base/error.h"
#include "settings/settings.h"
#include "state/app_state.h"

namespace wrenmoor {

// The backup count a save writes into the file: the settings', 0 counting as 1.
std::uint32_t backup_count_to_save(const Settings& settings);

// Refuses a read-only session, a session without project or path, and a file
// changed on another computer since it was last loaded or saved; otherwise
// writes a copy of the project (modified now, the settings' backup count),
// records the written file's state and merge base, clears the dirty flag and
// marks the project open here with the new digest.
AppResult<void> save_open_project(AppState& state);

}  // namespace wrenmoor
