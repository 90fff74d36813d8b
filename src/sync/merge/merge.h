#pragma once
// Merging the other version of the project into the open one, item by item:
// the documents and project-level parts by the conflict's items and the
// user's choices, the snapshots, pictures, dictionary and word history by
// union, then the binder repaired.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.h"
#include "json/time.h"
#include "project/model/project.h"
#include "sync/change_list.h"
#include "sync/fingerprints.h"

namespace wrenmoor {

// The user's choices, for the items changed on both sides.
struct MergeChoices {
  std::map<Uuid, MergeChoice> documents;
  std::map<ProjectPart, MergeChoice> parts;
  bool operator==(const MergeChoices&) const = default;
};

// Choices named as the page sends them: a document id in any UUID form, or
// a part's key; a later name for the same item replaces an earlier one. Any
// other name is refused with "document not found: {name}".
AppResult<MergeChoices> read_merge_choices(const std::vector<std::pair<std::string, MergeChoice>>& named);

// The choice that applies to an item changed on both sides: the user's, else
// the suggested one.
MergeChoice choice_for(const ConflictItem& item, const MergeChoices& choices);

// Refuses "both" for an item changed on both sides that cannot keep both
// versions (a folder, a root, a project-level part), naming the item.
AppResult<void> check_merge_choices(const std::vector<ConflictItem>& items, const MergeChoices& choices);

// The merge itself on versions the caller gives up, with the items of
// `build_conflict_items` for them against `base` (none for a conflict copy).
// A document both sides changed is merged member by member; where both
// changed its text, title, synopsis or notes, the version not chosen is
// kept as a snapshot named `snapshot_label`, taken at `now`, holding its
// title, text, synopsis and notes. The manifest's times are left alone.
Project merge_versions(Project local, Project remote, const SyncFingerprints* base,
                       const std::vector<ConflictItem>& items, const MergeChoices& choices,
                       std::string_view snapshot_label, Timestamp now = Timestamp::now());

// The same on copies, comparing the two versions first (against `base`
// when the other version is the project file itself).
Project merge_conflict_copy(const Project& local, const Project& remote, const SyncFingerprints* base,
                            const MergeChoices& choices, std::string_view snapshot_label);

}  // namespace wrenmoor
