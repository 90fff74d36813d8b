#pragma once
// Writing this device's sync marker for the open project.
#include <filesystem>
#include <string>

#include "state/app_state.h"
#include "sync/marker.h"

namespace wrenmoor {

// Writes the marker as this device (id and name from the settings) with the
// heartbeat now, then records the time in the session. A failure is only
// logged. Takes the settings read lock, then the session write lock, never
// both: the caller holds neither.
void write_sync_marker(AppState& state, const std::filesystem::path& project_path, MarkerState marker_state,
                       const std::string& digest);

}  // namespace wrenmoor
