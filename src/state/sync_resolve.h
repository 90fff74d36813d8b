#pragma once
// Ending a conflict: the pending other version is merged into the open
// project with the user's choices, installed and saved.
#include <string_view>

#include "base/error.h"
#include "state/app_state.h"
#include "sync/merge/merge.h"

namespace wrenmoor {

inline constexpr std::string_view kChangedSinceDescribed =
    "the project changed after the two versions were compared; compare them again";

// Refuses "no conflict to resolve" without a pending conflict, an open
// project changed since the conflict was described (kChangedSinceDescribed;
// the conflict stays pending, to be described again), and a "both"
// that cannot keep both versions (the conflict stays pending, for another
// choice). Otherwise the pending conflict is used up: the merged project is
// installed, dirty; with the project file itself as the other version the
// merge base and file state become those of the version compared, so the
// save writes over that version only. Then the project is saved unless the
// session is read-only; the save's refusal is the answer, with the merged
// project kept.
AppResult<void> resolve_sync_conflict(AppState& state, const MergeChoices& choices, std::string_view snapshot_label);

}  // namespace wrenmoor
