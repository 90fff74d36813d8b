#include "state/session_close.h"

#include "state/unsaved_copy.h"
#include "state/marker_session.h"
#include "state/session_save.h"

namespace wrenmoor {

void mark_sync_closed(AppState& state) {
  std::filesystem::path path;
  std::string digest;
  {
    auto session = state.session->read();
    if (!session->path || session->read_only) return;
    path = *session->path;
    if (session->file_state) digest = session->file_state->digest;
  }
  write_sync_marker(state, path, MarkerState::Closed, digest);
}

AppResult<void> finish_session(AppState& state) {
  bool save_needed = false;
  {
    auto session = state.session->read();
    if (session->read_only) return {};
    save_needed = session->dirty && session->project && session->path;
  }
  if (save_needed) {
    if (auto saved = save_open_project(state); !saved) return saved;
  }
  mark_sync_closed(state);
  return {};
}

AppResult<void> finish_session_keeping_conflicts(AppState& state) {
  auto finished = finish_session(state);
  if (finished || finished.error().kind != ErrorKind::ChangedElsewhere) return finished;
  if (!keep_unsaved_changes(state)) return finished;
  mark_sync_closed(state);
  return {};
}

}  // namespace wrenmoor
