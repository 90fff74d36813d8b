/*
 * Merges the pending other version into the open project and saves the result. Checks, merge and
 * bookkeeping happen under one write lock, so no edit can slip in between the comparison and the
 * merge; the save runs after that lock is released.
 */
#include "state/sync_resolve.h"

#include "sync/change_list.h"
#include "sync/fingerprints.h"
#include "state/session_save.h"

namespace wrenmoor {

AppResult<void> resolve_sync_conflict(AppState& state, const MergeChoices& choices, std::string_view snapshot_label) {
  const std::uint32_t backup_count = backup_count_to_save(*state.settings->read());
  {
    auto session = state.session->write();
    if (!session->pending_conflict) return std::unexpected(AppError::other("no conflict to resolve"));
    if (!session->project) {
      // With no project to merge into, the pending version is of no further use and is dropped.
      session->pending_conflict.reset();
      return std::unexpected(AppError::project_not_open());
    }
    PendingConflict& pending = *session->pending_conflict;
    const bool with_file = !pending.copy_path;
    const SyncFingerprints open_prints = compute_fingerprints_as_saved(*session->project, backup_count);
    // Choices made on an older description could fall on items that have
    // changed kind since (an edit made meanwhile turns "remote_only" into
    // "both"): refused, and the page compares again.
    if (open_prints != pending.described) return std::unexpected(AppError::other(std::string(kChangedSinceDescribed)));
    const SyncFingerprints* base = with_file ? &session->merge_base : nullptr;
    const auto items = build_conflict_items({*session->project, open_prints}, {pending.other, pending.other_prints},
                                            base);
    if (auto checked = check_merge_choices(items, choices); !checked) return checked;

    // Moved out before the reset, because `pending` refers into the optional that the reset
    // empties. `base` points at the session's merge base, which stays untouched until the merge is
    // done.
    PendingConflict taken = std::move(pending);
    session->pending_conflict.reset();
    session->project = merge_versions(std::move(*session->project), std::move(taken.other), base, items, choices,
                                      snapshot_label);
    session->dirty = true;
    // A conflict copy says nothing about the project file, so merging one leaves both fields
    // alone.
    if (with_file) {
      session->merge_base = std::move(taken.other_prints);
      session->file_state = std::move(taken.observed_state);
    }
    if (session->read_only) return {};
  }
  return save_open_project(state);
}

}  // namespace wrenmoor
