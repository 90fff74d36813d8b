#pragma once
// Replacing the open project, when it has no unsaved changes, by the version
// of its file that another computer saved.
#include <string>
#include <vector>

#include "base/error.h"
#include "state/app_state.h"

namespace wrenmoor {

struct ReloadResult {
  std::vector<std::string> changed;  // titles of the documents that differ, by lower-cased title
};

// Refuses unsaved changes ("there are unsaved changes") before anything
// else, and a file that now holds another project. Works in a read-only
// session, which stays read-only; the writing session's counters and the
// time of the last marker write are kept. Writes neither the project file
// nor the marker.
AppResult<ReloadResult> reload_from_disk(AppState& state);

// {"changed": [titles]}
std::string write_reload_result(const ReloadResult& result);

}  // namespace wrenmoor
