#pragma once
// The last save before the program ends (window closed, or quit from the
// page). It never fails and asks nothing: what goes wrong is logged, and
// unsaved changes that cannot go into the project file go into a copy.
#include "base/error.h"
#include "state/unsaved_copy.h"

namespace wrenmoor {

struct AppState;

// Saves the open project when it has unsaved changes and marks it closed.
// When the file changed on another computer the unsaved project is written
// beside it as a conflict copy; when the save fails otherwise, or the copy
// cannot be written there, it is written into the recovery folder. The
// session is not changed.
void save_on_exit(AppState& state);

}  // namespace wrenmoor
