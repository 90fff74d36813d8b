#include "state/exit_save.h"

#include "base/log.h"
#include "state/app_state.h"
#include "state/session_close.h"

namespace wrenmoor {

void save_on_exit(AppState& state) {
  // A file changed on another computer keeps its version; ours goes beside
  // it for a merge, or, when the folder refuses it, into the recovery folder.
  auto finished = finish_session_keeping_conflicts(state);
  if (finished) return;

  if (finished.error().kind == ErrorKind::ChangedElsewhere) {
    // No copy could be written (logged): other computers still learn that
    // this one has let go.
    mark_sync_closed(state);
    return;
  }

  // The marker keeps saying "open": the project file does not hold what
  // this computer last had.
  log::target("wrenmoor_lib::state").error("Could not save the project on exit: {}", finished.error().text());
  (void)keep_in_recovery_folder(state);
}

}  // namespace wrenmoor
