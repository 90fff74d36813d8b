#include "state/marker_session.h"

#include "base/log.h"

namespace wrenmoor {

void write_sync_marker(AppState& state, const std::filesystem::path& project_path, MarkerState marker_state,
                       const std::string& digest) {
  SyncMarker marker;
  {
    auto settings = state.settings->read();
    marker.device_id = settings->sync.device_id;
    marker.device_name = settings->sync.device_name;
  }
  marker.state = marker_state;
  marker.heartbeat = Timestamp::now();
  marker.saved_hash = digest;
  if (auto written = write_sync_marker_file(project_path, marker, *state.files); !written) {
    log::target("wrenmoor_lib::sync").warn("Could not write the sync marker: {}", written.error().text());
    return;
  }
  state.session->write()->last_marker_write = marker.heartbeat;
}

}  // namespace wrenmoor
