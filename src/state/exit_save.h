#pragma once
// The last save before the program ends (window closed, or quit from the
// page). It asks nothing: what goes wrong is logged, and unsaved changes
// that cannot go into the project file go into a copy. When they can go
// nowhere (project, settings and data folders on one full disk) the first
// request to end is refused, so that the writer learns of it while the
// changes are still in memory; a second request ends the program anyway.
#include <optional>

#include "base/error.h"
#include "state/unsaved_copy.h"

namespace wrenmoor {

struct AppState;

// Saves the open project when it has unsaved changes and marks it closed.
// When the file changed on another computer the unsaved project is written
// beside it as a conflict copy; when the save fails otherwise, or the copy
// cannot be written there, it is written into the recovery folder. The
// session is not changed. The error: nothing holds the unsaved changes.
AppResult<void> save_on_exit(AppState& state);

struct ExitVerdict {
  // Set when the program must not end yet: the text for the writer.
  std::optional<AppError> refused;
  // For a program that ends: 1 when it ends without its unsaved changes.
  int exit_code = 0;
};

// A request to end the program (the window's close, quit_app): runs the
// exit save. When the changes could be kept nowhere, the first such request
// (since the last successful save) is refused; the next one ends anyway.
// Main thread only.
ExitVerdict request_exit(AppState& state);

}  // namespace wrenmoor
