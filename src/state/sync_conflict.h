#pragma once
// Describing a conflict: the other version (a conflict copy, or the project
// file as another computer saved it) is read, compared with the open project
// item by item and kept in the session until the conflict is resolved or
// cancelled.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "state/app_state.h"
#include "sync/change_list.h"
#include "writing/diff/diff.h"

namespace wrenmoor {

struct SyncConflict {
  std::string device_name;               // the other computer's, when the marker names one (file only)
  std::optional<std::string> copy_name;  // the conflict copy's file name (copy only)
  std::vector<ConflictItem> items;
};

// With a copy path the copy must pass the conflict-copy gate and load; it is
// compared without a base. Without one the project file is read again and
// compared against the merge base. A failure leaves any earlier pending
// conflict in place; a success replaces it. Works in a read-only session.
AppResult<SyncConflict> get_sync_conflict(AppState& state, const std::optional<std::string>& copy_path);

// {"device_name", "copy_name", "items": [...]}
std::string write_sync_conflict(const SyncConflict& conflict);

// One document in the other version (before) against the open project
// (after): its plain text, and each other member that differs.
struct ConflictDiff {
  DiffResult text;
  std::vector<std::pair<DocumentMember, DiffResult>> members;  // in the order of DocumentMember, text left out
};

AppResult<ConflictDiff> sync_conflict_diff(AppState& state, std::string_view id_text);

// The text's {"chunks", "words_added", "words_removed"} and "members":
// [{"member", "chunks", "words_added", "words_removed"}].
std::string write_conflict_diff(const ConflictDiff& diff);

// Drops the pending conflict, if any; refuses nothing.
void cancel_sync_conflict(AppState& state);

}  // namespace wrenmoor
