/*
 * Merges another version of a project into the open one, item by item. `Merge` starts from the
 * local version as the result and uses the remote one as a store to move from: `apply` settles one
 * conflict item at a time, then `finish` unites what no item covers (snapshots, pictures,
 * dictionary, word history) and repairs the binder. That order matters, since `finish` looks at
 * which documents are left. The public functions read and check the user's choices, and
 * `merge_conflict_copy` compares the two versions before running the same merge on copies.
 */
#include "sync/merge/merge.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <unordered_set>

#include <fmt/format.h>

#include "project/model/binder.h"
#include "project/model/plain_text.h"
#include "sync/merge/binder_repair.h"
#include "writing/snapshots/snapshots.h"

namespace wrenmoor {
namespace {

// Comments or attached pictures of a document both sides changed, united by
// id: one that only one side holds is kept unless the base shows the other
// side deleted it untouched; one both hold in different versions comes from
// the side that changed it, or by the choice when both did.
template <class T, class Print>
std::vector<T> unite_by_id(const std::vector<T>& ours, const std::vector<T>& theirs,
                           const std::map<Uuid, std::uint64_t>* base, bool take_theirs, Print print) {
  // Gives the item's print in the base. No base and an item the base lacks look the same here:
  // both count as new, so nothing is dropped for want of a base.
  const auto in_base = [&](const T& item) -> std::optional<std::uint64_t> {
    if (!base) return std::nullopt;
    auto it = base->find(item.id);
    if (it == base->end()) return std::nullopt;
    return it->second;
  };
  std::map<Uuid, const T*> their_items;
  for (const T& item : theirs) their_items.emplace(item.id, &item);
  std::vector<T> out;
  std::set<Uuid> held;
  for (const T& mine : ours) {
    // A second item with an id already seen is skipped, so the result holds each id once.
    if (!held.insert(mine.id).second) continue;
    auto found = their_items.find(mine.id);
    const auto was = in_base(mine);
    if (found == their_items.end()) {
      // With a base print of 7, an item still printing 7 was deleted there and goes; one printing
      // 8 was edited here and outlives the deletion.
      if (!was || print(mine) != *was) out.push_back(mine);  // new or changed here
      continue;
    }
    const T& other = *found->second;
    const std::uint64_t mine_print = print(mine), other_print = print(other);
    // The remote item is the same or untouched since the base, so the local one stands: base 7,
    // ours 8, theirs 7 keeps ours.
    if (mine_print == other_print || (was && other_print == *was)) {
      out.push_back(mine);
    } else if (was && mine_print == *was) {
      out.push_back(other);
    } else {
      // Both moved away from the base, or there is no base print to tell who did, so only the
      // choice can decide.
      out.push_back(take_theirs ? other : mine);
    }
  }
  // Items held only there come last, which keeps the local order in front.
  for (const T& other : theirs) {
    if (held.contains(other.id)) continue;
    held.insert(other.id);
    const auto was = in_base(other);
    if (!was || print(other) != *was) out.push_back(other);  // new or changed there
  }
  return out;
}

// One merge, used once: `apply` for each item, then `finish`, which moves the result out.
// Documents and parts are moved out of `remote_` as they are taken, so an item must not be applied
// twice.
class Merge {
 public:
  // The projects are owned, but `base` and the characters behind `label` are borrowed and must
  // outlive the merge.
  Merge(Project local, Project remote, const SyncFingerprints* base, std::string_view label, Timestamp now)
      : result_(std::move(local)), remote_(std::move(remote)), base_(base), label_(label), now_(now) {}

  void apply(const ConflictItem& item, const MergeChoices& choices) {
    if (const Uuid* id = std::get_if<Uuid>(&item.subject)) {
      apply_document(*id, item, choices);
    } else {
      apply_part(std::get<ProjectPart>(item.subject), item, choices);
    }
  }

  Project finish() {
    // Needs the final set of documents, so it runs after every item has been applied.
    unite_snapshots();
    // An id held by both sides keeps the local picture.
    for (auto& [id, asset] : remote_.assets) result_.assets.try_emplace(id, std::move(asset));
    result_.dictionary.merge(remote_.dictionary);
    for (const auto& [day, theirs] : remote_.stats) {
      DayStats& ours = result_.stats[day];
      // The larger count, not the sum, since both versions may hold the same day's work: 300 here
      // and 200 there gives 300, not 500.
      ours.added = std::max(ours.added, theirs.added);
      ours.removed = std::max(ours.removed, theirs.removed);
    }
    // Comes last, because documents taken, moved or deleted by the items can leave parents missing
    // or in a loop.
    repair_binder(result_);
    return std::move(result_);
  }

 private:
  void apply_document(const Uuid& id, const ConflictItem& item, const MergeChoices& choices) {
    switch (item.change) {
      // The result began as the local version, so there is nothing to do.
      case ChangeKind::LocalOnly: return;
      case ChangeKind::RemoteOnly: return take_remote(id);
      case ChangeKind::Both: break;
    }
    const MergeChoice choice = choice_for(item, choices);
    Document* ours = result_.find(id);
    auto theirs = remote_.documents.find(id);
    if (ours && theirs != remote_.documents.end()) return merge_members(*ours, theirs->second, item, choice);
    // One side lacks the document here, so the choice is between a version and a deletion: Local
    // or Remote takes that side's state, even if that is the absence, while Both keeps the
    // surviving version.
    switch (choice) {
      case MergeChoice::Local: return;
      case MergeChoice::Remote: return take_remote(id);
      case MergeChoice::Both: return keep_both(id);
    }
  }

  // A document both sides hold and both changed: each member changed on one
  // side only comes from that side; one changed on both follows the choice,
  // and the words of the side not chosen (text, title, synopsis, notes) are
  // kept in a snapshot of its version.
  void merge_members(Document& ours, const Document& theirs, const ConflictItem& item, MergeChoice choice) {
    // Local and Both come to the same here: ours stays in place and the other side's words go to
    // the snapshot.
    const bool take_theirs = choice == MergeChoice::Remote;
    const bool keeps_other_words =
        std::any_of(item.members.begin(), item.members.end(), [](const MemberChange& change) {
          return change.change == ChangeKind::Both && is_snapshot_member(change.member);
        });
    std::optional<Document> not_chosen;
    // Copied before the loop below overwrites members of `ours`. Roots get no snapshot.
    if (keeps_other_words && !is_root_kind(ours.kind) && !is_root_kind(theirs.kind))
      not_chosen = take_theirs ? ours : theirs;
    const MemberPrints* base = base_members(base_, ours.id);
    for (const MemberChange& change : item.members) {
      // Comments and attachments are united whichever side changed them: the prints of the single
      // items decide, not the member's change kind.
      if (change.member == DocumentMember::Comments) {
        ours.comments = unite_by_id(ours.comments, theirs.comments, base ? &base->comments : nullptr, take_theirs,
                                    fingerprint_comment);
      } else if (change.member == DocumentMember::Attachments) {
        ours.attachments = unite_by_id(ours.attachments, theirs.attachments, base ? &base->attachments : nullptr,
                                       take_theirs, fingerprint_attachment);
      } else if (change.change == ChangeKind::RemoteOnly || (change.change == ChangeKind::Both && take_theirs)) {
        copy_member(ours, theirs, change.member);
      }
    }
    // The text may now be the other side's, so the count is taken again from what the document
    // holds.
    ours.word_count = content_word_count(ours.content);
    ours.modified_at = std::max(ours.modified_at, theirs.modified_at);
    if (not_chosen) {
      Snapshot kept = new_snapshot(ours.id, label_, not_chosen->title, not_chosen->content, now_);
      kept.synopsis = std::move(not_chosen->synopsis);
      kept.notes = std::move(not_chosen->notes);
      result_.snapshots[ours.id].push_back(std::move(kept));
    }
  }

  // Whole parts are replaced, never blended. A choice of Both leaves the local part, as only
  // Remote takes the other one.
  void apply_part(ProjectPart part, const ConflictItem& item, const MergeChoices& choices) {
    const bool take = item.change == ChangeKind::RemoteOnly ||
                      (item.change == ChangeKind::Both && choice_for(item, choices) == MergeChoice::Remote);
    if (!take) return;
    switch (part) {
      case ProjectPart::Settings:
        // Only these three manifest members are moved; the rest of the local manifest stays.
        result_.manifest.name = std::move(remote_.manifest.name);
        result_.manifest.author = std::move(remote_.manifest.author);
        result_.manifest.config = std::move(remote_.manifest.config);
        return;
      case ProjectPart::Collections: result_.collections = std::move(remote_.collections); return;
      case ProjectPart::Timeline: result_.timeline = std::move(remote_.timeline); return;
      case ProjectPart::RelationshipMap: result_.relationship_map = std::move(remote_.relationship_map); return;
    }
  }

  // The other version of the document, or its absence, with the snapshots
  // of a document that goes.
  void take_remote(const Uuid& id) {
    auto theirs = remote_.documents.find(id);
    if (theirs == remote_.documents.end()) {
      // Children of the erased document keep its id as their parent until `repair_binder` runs in
      // `finish`.
      result_.documents.erase(id);
      remove_document_snapshots(result_.snapshots, id);
      return;
    }
    insert_document(result_, std::move(theirs->second));
  }

  // Only one side still has the document: that version is kept.
  void keep_both(const Uuid& id) {
    auto theirs = remote_.documents.find(id);
    if (!result_.documents.contains(id) && theirs != remote_.documents.end())
      insert_document(result_, std::move(theirs->second));
  }

  // The other version's snapshots that this one lacks, for the documents
  // the result still has; then each such list oldest first.
  void unite_snapshots() {
    for (auto& [document_id, theirs] : remote_.snapshots) {
      // Without this test, indexing the result's snapshots would bring back a list for a document
      // that is gone.
      if (!result_.documents.contains(document_id)) continue;
      std::vector<Snapshot>& ours = result_.snapshots[document_id];
      std::unordered_set<Uuid> held;
      for (const Snapshot& snapshot : ours) held.insert(snapshot.id);
      for (Snapshot& snapshot : theirs)
        if (held.insert(snapshot.id).second) ours.push_back(std::move(snapshot));
      // Equal times keep their order, local before remote: ours at 10 and 30 with theirs at 20
      // becomes 10, 20, 30.
      if (ours.size() > 1)
        std::stable_sort(ours.begin(), ours.end(),
                         [](const Snapshot& a, const Snapshot& b) { return a.created_at < b.created_at; });
    }
  }

  Project result_;
  Project remote_;
  // Null when the versions have no known common state.
  const SyncFingerprints* base_;
  std::string_view label_;
  Timestamp now_;
};

}  // namespace

// One unknown name fails the whole list, so the caller never gets part of the choices.
AppResult<MergeChoices> read_merge_choices(const std::vector<std::pair<std::string, MergeChoice>>& named) {
  MergeChoices choices;
  for (const auto& [name, choice] : named) {
    // Part keys are tried before ids.
    if (auto part = project_part_from_key(name)) {
      choices.parts[*part] = choice;
    } else if (auto id = parse_uuid(name)) {
      choices.documents[*id] = choice;
    } else {
      return std::unexpected(AppError::document_not_found(name));
    }
  }
  return choices;
}

MergeChoice choice_for(const ConflictItem& item, const MergeChoices& choices) {
  if (const Uuid* id = std::get_if<Uuid>(&item.subject)) {
    auto it = choices.documents.find(*id);
    return it == choices.documents.end() ? item.suggested : it->second;
  }
  auto it = choices.parts.find(std::get<ProjectPart>(item.subject));
  return it == choices.parts.end() ? item.suggested : it->second;
}

// Tests the choice that would take effect, so a suggested Both is refused like one the user made.
// It stops at the first such item.
AppResult<void> check_merge_choices(const std::vector<ConflictItem>& items, const MergeChoices& choices) {
  for (const ConflictItem& item : items) {
    if (item.change != ChangeKind::Both || choice_for(item, choices) != MergeChoice::Both || can_keep_both(item))
      continue;
    return std::unexpected(AppError::other(fmt::format(
        "cannot keep both versions of “{}”: only a text can keep the other version as a snapshot; choose one of "
        "the two",
        item.title.empty() ? "Untitled" : item.title)));
  }
  return {};
}

// Applies the choices as given; `check_merge_choices` is not called from here.
Project merge_versions(Project local, Project remote, const SyncFingerprints* base,
                       const std::vector<ConflictItem>& items, const MergeChoices& choices,
                       std::string_view snapshot_label, Timestamp now) {
  Merge merge(std::move(local), std::move(remote), base, snapshot_label, now);
  for (const ConflictItem& item : items) merge.apply(item, choices);
  return merge.finish();
}

// Both versions are compared first and then passed by value, so the caller's projects stay as they
// were.
Project merge_conflict_copy(const Project& local, const Project& remote, const SyncFingerprints* base,
                            const MergeChoices& choices, std::string_view snapshot_label) {
  const SyncFingerprints local_prints = compute_side_fingerprints(local);
  const SyncFingerprints remote_prints = compute_side_fingerprints(remote);
  auto items = build_conflict_items({local, local_prints}, {remote, remote_prints}, base);
  return merge_versions(local, remote, base, items, choices, snapshot_label);
}

}  // namespace wrenmoor
