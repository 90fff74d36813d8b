#include "sync/merge/merge.h"

#include <algorithm>
#include <set>
#include <unordered_set>

#include <fmt/format.h>

#include "project/model/binder.h"
#include "sync/merge/binder_repair.h"
#include "writing/snapshots/snapshots.h"

namespace wrenmoor {
namespace {

class Merge {
 public:
  Merge(Project local, Project remote, std::string_view label, Timestamp now)
      : result_(std::move(local)), remote_(std::move(remote)), label_(label), now_(now) {}

  void apply(const ConflictItem& item, const MergeChoices& choices) {
    if (const Uuid* id = std::get_if<Uuid>(&item.subject)) {
      apply_document(*id, item, choices);
    } else {
      apply_part(std::get<ProjectPart>(item.subject), item, choices);
    }
  }

  Project finish() {
    unite_snapshots();
    for (auto& [id, asset] : remote_.assets) result_.assets.try_emplace(id, std::move(asset));
    result_.dictionary.merge(remote_.dictionary);
    for (const auto& [day, theirs] : remote_.stats) {
      DayStats& ours = result_.stats[day];
      ours.added = std::max(ours.added, theirs.added);
      ours.removed = std::max(ours.removed, theirs.removed);
    }
    repair_binder(result_);
    return std::move(result_);
  }

 private:
  void apply_document(const Uuid& id, const ConflictItem& item, const MergeChoices& choices) {
    switch (item.change) {
      case ChangeKind::LocalOnly: return;
      case ChangeKind::RemoteOnly: return take_remote(id);
      case ChangeKind::Both: break;
    }
    switch (choice_for(item, choices)) {
      case MergeChoice::Local: return;
      case MergeChoice::Remote: return take_remote(id);
      case MergeChoice::Both: return keep_both(id);
    }
  }

  void apply_part(ProjectPart part, const ConflictItem& item, const MergeChoices& choices) {
    const bool take = item.change == ChangeKind::RemoteOnly ||
                      (item.change == ChangeKind::Both && choice_for(item, choices) == MergeChoice::Remote);
    if (!take) return;
    switch (part) {
      case ProjectPart::Settings:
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
      result_.documents.erase(id);
      remove_document_snapshots(result_.snapshots, id);
      return;
    }
    insert_document(result_, std::move(theirs->second));
  }

  // This computer's version stays; the other text becomes a snapshot of it.
  // When only one side still has the document, that version is kept.
  void keep_both(const Uuid& id) {
    auto theirs = remote_.documents.find(id);
    if (!result_.documents.contains(id)) {
      if (theirs != remote_.documents.end()) insert_document(result_, std::move(theirs->second));
      return;
    }
    if (theirs == remote_.documents.end() || !is_text_kind(theirs->second.kind)) return;
    result_.snapshots[id].push_back(new_snapshot(id, label_, theirs->second.title, theirs->second.content, now_));
  }

  // The other version's snapshots that this one lacks, for the documents
  // the result still has; then each such list oldest first.
  void unite_snapshots() {
    for (auto& [document_id, theirs] : remote_.snapshots) {
      if (!result_.documents.contains(document_id)) continue;
      std::vector<Snapshot>& ours = result_.snapshots[document_id];
      std::unordered_set<Uuid> held;
      for (const Snapshot& snapshot : ours) held.insert(snapshot.id);
      for (Snapshot& snapshot : theirs)
        if (held.insert(snapshot.id).second) ours.push_back(std::move(snapshot));
      if (ours.size() > 1)
        std::stable_sort(ours.begin(), ours.end(),
                         [](const Snapshot& a, const Snapshot& b) { return a.created_at < b.created_at; });
    }
  }

  Project result_;
  Project remote_;
  std::string_view label_;
  Timestamp now_;
};

}  // namespace

AppResult<MergeChoices> read_merge_choices(const std::vector<std::pair<std::string, MergeChoice>>& named) {
  MergeChoices choices;
  for (const auto& [name, choice] : named) {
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

Project merge_versions(Project local, Project remote, const std::vector<ConflictItem>& items,
                       const MergeChoices& choices, std::string_view snapshot_label, Timestamp now) {
  Merge merge(std::move(local), std::move(remote), snapshot_label, now);
  for (const ConflictItem& item : items) merge.apply(item, choices);
  return merge.finish();
}

Project merge_conflict_copy(const Project& local, const Project& remote, const SyncFingerprints* base,
                            const MergeChoices& choices, std::string_view snapshot_label) {
  const SyncFingerprints local_prints = compute_fingerprints(local);
  const SyncFingerprints remote_prints = compute_fingerprints(remote);
  auto items = build_conflict_items({local, local_prints}, {remote, remote_prints}, base);
  return merge_versions(local, remote, items, choices, snapshot_label);
}

}  // namespace wrenmoor
