#include "state/exit_save.h"

#include "base/log.h"
#include "state/app_state.h"
#include "state/session_close.h"

namespace wrenmoor {

namespace {

spdlog::logger& state_log() { return log::target("wrenmoor_lib::state"); }

std::optional<FileState> session_file_state(AppState& state) { return state.session->read()->file_state; }

}  // namespace

AppResult<void> save_on_exit(AppState& state) {
  auto finished = finish_session(state);
  if (finished) return {};

  if (finished.error().kind == ErrorKind::ChangedElsewhere) {
    // A file changed on another computer keeps its version; ours goes beside
    // it for a merge, or, when the folder refuses it, into the recovery folder.
    auto kept = keep_unsaved_changes(state);
    // Other computers learn that this one has let go, copy or not.
    mark_sync_closed(state);
    if (kept) return {};
    return std::unexpected(std::move(kept.error()));
  }

  // The marker keeps saying "open": the project file does not hold what
  // this computer last had.
  state_log().error("Could not save the project on exit: {}", finished.error().text());
  if (keep_in_recovery_folder(state)) return {};
  return std::unexpected(std::move(finished.error()));
}

ExitVerdict request_exit(AppState& state) {
  auto saved = save_on_exit(state);
  if (saved) {
    state.refused_exit.reset();
    return {};
  }
  const auto now = session_file_state(state);
  // Asked again with nothing saved meanwhile: the writer has been told.
  if (state.refused_exit && state.refused_exit->file_state == now) {
    state_log().error("Ending without the unsaved changes: {}", saved.error().text());
    return {std::nullopt, 1};
  }
  state.refused_exit = RefusedExit{now};
  return {AppError::other("the unsaved changes could not be saved anywhere: " + saved.error().text()), 0};
}

}  // namespace wrenmoor
