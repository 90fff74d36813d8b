#pragma once
// What happens to the open project before it is closed or replaced.
#include "base/error.h"
#include "state/app_state.h"

namespace wrenmoor {

// Writes the open project's marker as closed, unless the session is
// read-only or has no path. Failures are only logged.
void mark_sync_closed(AppState& state);

// Before a project is closed or replaced: unless the session is read-only,
// saves the project when it is dirty (its error returned, the marker then
// left alone) and writes the marker as closed.
AppResult<void> finish_session(AppState& state);

// finish_session, but when the save is refused because the file changed on
// another computer, the unsaved project is kept as a conflict copy (see
// keep_unsaved_changes) and the marker written closed, so the writer can
// still leave the project. Refused only when no copy could be written.
AppResult<void> finish_session_keeping_conflicts(AppState& state);

}  // namespace wrenmoor
