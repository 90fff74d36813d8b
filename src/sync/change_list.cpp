/*
 * Compares two versions of a project by fingerprint and lists what differs, with a change kind and
 * a suggested choice for each difference. Documents are matched by id and project-level parts by
 * kind. Where both sides hold something, the base's fingerprint tells which side moved away from
 * it; a null base is accepted and leaves that question open. build_conflict_items joins the two
 * lists, and write_conflict_item turns one item into JSON.
 */
#include "sync/change_list.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include "base/lower_case.h"

namespace wrenmoor {
namespace {

// Indexed by the enumerator's value, so the order must follow ChangeKind; the two arrays below
// follow ProjectPart in the same way.
constexpr std::array<std::string_view, 3> kChangeKindNames = {"local_only", "remote_only", "both"};
constexpr std::array<std::string_view, 4> kPartKeys = {"project_settings", "collections", "timeline",
                                                       "relationship_map"};
constexpr std::array<std::string_view, 4> kPartTitles = {"Project name, author and settings", "Collections",
                                                         "Timeline", "Relationship map"};

using Prints = std::map<Uuid, std::uint64_t>;

// A missing base and a base that does not know the document give the same empty result, and the
// callers treat both as having no common version.
std::optional<std::uint64_t> base_entry(const SyncFingerprints* base, const Uuid& id) {
  if (!base) return std::nullopt;
  auto it = base->documents.find(id);
  if (it == base->documents.end()) return std::nullopt;
  return it->second;
}

// The change of something both sides hold in different versions.
ChangeKind change_of_differing(std::uint64_t local, std::uint64_t remote, std::optional<std::uint64_t> base) {
  // The prints passed in must differ, since equality is not tested here. With base 5, local 5 and
  // remote 9 the result is RemoteOnly; with local 7 instead it is Both.
  if (!base) return ChangeKind::Both;
  if (local == *base) return ChangeKind::RemoteOnly;
  if (remote == *base) return ChangeKind::LocalOnly;
  return ChangeKind::Both;
}

// The change of something only one side holds: made by that side when the
// base does not know it; otherwise the other side deleted it, and whether
// the side that kept it also changed it decides.
ChangeKind change_of_one_sided(bool local_has_it, std::uint64_t print, std::optional<std::uint64_t> base) {
  const ChangeKind holder = local_has_it ? ChangeKind::LocalOnly : ChangeKind::RemoteOnly;
  const ChangeKind deleter = local_has_it ? ChangeKind::RemoteOnly : ChangeKind::LocalOnly;
  // A print equal to the base means the holder left the document alone: base 7 and local 7 with no
  // remote gives RemoteOnly, the remote's deletion. With local 8 an edit meets a deletion, which
  // gives Both.
  if (!base) return holder;
  return print == *base ? deleter : ChangeKind::Both;
}

// At least one of local and remote must be non-null, because the title is read from one of them.
// base serves only the member list, so the calls for a one-sided document leave it out.
ConflictItem document_item(const Uuid& id, const Document* local, const Document* remote, ChangeKind change,
                           const SyncFingerprints* base = nullptr) {
  ConflictItem item;
  if (local && remote) item.members = member_changes(*local, *remote, base_members(base, id));
  item.subject = id;
  item.change = change;
  item.title = remote ? remote->title : local->title;
  item.local_deleted = !local;
  item.remote_deleted = !remote;
  item.comparable = local && remote && is_text_kind(local->kind) && is_text_kind(remote->kind);
  // The side that still holds the document is suggested, so a deletion never is. Between two
  // versions the later modified_at wins, and a tie stays with local.
  if (!remote) {
    item.suggested = MergeChoice::Local;
  } else if (!local) {
    item.suggested = MergeChoice::Remote;
  } else {
    item.suggested = remote->modified_at > local->modified_at ? MergeChoice::Remote : MergeChoice::Local;
  }
  return item;
}

std::uint64_t part_print(const SyncFingerprints& prints, ProjectPart part) {
  switch (part) {
    case ProjectPart::Settings: return prints.project_settings;
    case ProjectPart::Collections: return prints.collections;
    case ProjectPart::Timeline: return prints.timeline;
    case ProjectPart::RelationshipMap: return prints.relationship_map;
  }
  return 0;
}

}  // namespace

std::string_view change_kind_name(ChangeKind kind) { return kChangeKindNames[static_cast<std::size_t>(kind)]; }

std::string_view merge_choice_name(MergeChoice choice) { return kMergeChoiceNames[static_cast<std::size_t>(choice)]; }

std::optional<MergeChoice> parse_merge_choice(std::string_view text) {
  // The match is exact and case-sensitive. The index becomes the enumerator, so kMergeChoiceNames
  // must keep the order of MergeChoice.
  for (std::size_t i = 0; i < kMergeChoiceNames.size(); ++i)
    if (kMergeChoiceNames[i] == text) return static_cast<MergeChoice>(i);
  return std::nullopt;
}

std::string_view project_part_key(ProjectPart part) { return kPartKeys[static_cast<std::size_t>(part)]; }

std::optional<ProjectPart> project_part_from_key(std::string_view key) {
  for (ProjectPart part : kProjectParts)
    if (project_part_key(part) == key) return part;
  return std::nullopt;
}

// Each side's prints must belong to its project, since the ids come from the prints and the
// documents are then looked up by them.
std::vector<ConflictItem> build_change_list(ProjectSide local, ProjectSide remote, const SyncFingerprints* base) {
  std::vector<ConflictItem> items;
  const Prints& local_prints = local.prints.documents;
  const Prints& remote_prints = remote.prints.documents;
  // Both maps are ordered by id: one walk visits the union of the ids.
  auto l = local_prints.begin();
  auto r = remote_prints.begin();
  while (l != local_prints.end() || r != remote_prints.end()) {
    // The smaller id is taken, or both when they are equal. With local ids 1 and 3 and remote ids
    // 2 and 3, the steps are 1 from local, 2 from remote, then 3 from both.
    const bool take_local = r == remote_prints.end() || (l != local_prints.end() && l->first <= r->first);
    const bool take_remote = l == local_prints.end() || (r != remote_prints.end() && r->first <= l->first);
    const Uuid& id = take_local ? l->first : r->first;
    if (take_local && take_remote) {
      // Equal prints count as no difference, whatever the base holds.
      if (l->second != r->second) {
        items.push_back(document_item(id, local.project.find(id), remote.project.find(id),
                                      change_of_differing(l->second, r->second, base_entry(base, id)), base));
      }
    } else if (take_local) {
      items.push_back(document_item(id, local.project.find(id), nullptr,
                                    change_of_one_sided(true, l->second, base_entry(base, id))));
    } else {
      items.push_back(document_item(id, nullptr, remote.project.find(id),
                                    change_of_one_sided(false, r->second, base_entry(base, id))));
    }
    if (take_local) ++l;
    if (take_remote) ++r;
  }
  // Equal titles keep the order of their ids.
  sort_by_lowered_title(items, [](const ConflictItem& item) -> const std::string& { return item.title; });
  return items;
}

std::vector<ConflictItem> build_change_list(const Project& local, const Project& remote,
                                            const SyncFingerprints* base) {
  SyncFingerprints local_prints, remote_prints;
  // Only the document prints are filled, which is all the other overload reads from them. The
  // items own their data, so nothing returned refers to these locals.
  local_prints.documents = fingerprint_documents(local.documents);
  remote_prints.documents = fingerprint_documents(remote.documents);
  return build_change_list({local, local_prints}, {remote, remote_prints}, base);
}

std::vector<ConflictItem> build_part_items(const SyncFingerprints& local, const SyncFingerprints& remote,
                                           const SyncFingerprints* base) {
  std::vector<ConflictItem> items;
  for (ProjectPart part : kProjectParts) {
    const std::uint64_t local_print = part_print(local, part);
    const std::uint64_t remote_print = part_print(remote, part);
    if (local_print == remote_print) continue;
    ConflictItem item;
    item.subject = part;
    item.title = std::string(kPartTitles[static_cast<std::size_t>(part)]);
    item.change = change_of_differing(local_print, remote_print,
                                      base ? std::optional(part_print(*base, part)) : std::nullopt);
    // No modification time is consulted for parts, so the remote is suggested only when it alone
    // changed.
    item.suggested = item.change == ChangeKind::RemoteOnly ? MergeChoice::Remote : MergeChoice::Local;
    items.push_back(std::move(item));
  }
  return items;
}

std::vector<ConflictItem> build_conflict_items(ProjectSide local, ProjectSide remote, const SyncFingerprints* base) {
  std::vector<ConflictItem> items = build_change_list(local, remote, base);
  std::vector<ConflictItem> parts = build_part_items(local.prints, remote.prints, base);
  items.insert(items.end(), std::make_move_iterator(parts.begin()), std::make_move_iterator(parts.end()));
  return items;
}

const MemberPrints* base_members(const SyncFingerprints* base, const Uuid& id) {
  if (!base) return nullptr;
  auto it = base->members.find(id);
  // Points into base, so the result is valid only while that entry stays in place.
  return it == base->members.end() ? nullptr : &it->second;
}

std::vector<MemberChange> member_changes(const MemberPrints& local, const MemberPrints& remote,
                                         const MemberPrints* base) {
  std::vector<MemberChange> changes;
  // The index doubles as the DocumentMember value, which fixes the order of the results. Each
  // member is judged alone, so one can be LocalOnly and another RemoteOnly in a document whose own
  // change is Both.
  for (std::size_t i = 0; i < kDocumentMemberCount; ++i) {
    if (local.members[i] == remote.members[i]) continue;
    changes.push_back({static_cast<DocumentMember>(i),
                       change_of_differing(local.members[i], remote.members[i],
                                           base ? std::optional(base->members[i]) : std::nullopt)});
  }
  return changes;
}

std::vector<MemberChange> member_changes(const Document& local, const Document& remote, const MemberPrints* base) {
  return member_changes(member_prints(local), member_prints(remote), base);
}

bool can_keep_both(const ConflictItem& item) {
  if (std::holds_alternative<ProjectPart>(item.subject)) return false;
  // After a deletion there is only one version to keep, so even a folder qualifies; with both
  // versions present the item must be comparable.
  return item.comparable || item.local_deleted || item.remote_deleted;
}

std::string conflict_item_id(const ConflictItem& item) {
  if (const Uuid* id = std::get_if<Uuid>(&item.subject)) return id->to_string();
  // The variant has two alternatives, so a subject that is not a Uuid is a part.
  return std::string(project_part_key(std::get<ProjectPart>(item.subject)));
}

void write_conflict_item(json::Writer& w, const ConflictItem& item) {
  w.begin_object();
  w.key("id").string(conflict_item_id(item));
  w.key("title").string(item.title);
  w.key("change").string(change_kind_name(item.change));
  w.key("suggested").string(merge_choice_name(item.suggested));
  w.key("local_deleted").boolean(item.local_deleted);
  w.key("remote_deleted").boolean(item.remote_deleted);
  w.key("comparable").boolean(item.comparable);
  // Written even when empty, as for parts and one-sided documents, so the key is present in every
  // item.
  w.key("members").begin_array();
  for (const MemberChange& change : item.members) {
    w.begin_object();
    w.key("member").string(document_member_name(change.member));
    w.key("change").string(change_kind_name(change.change));
    w.end_object();
  }
  w.end_array();
  w.end_object();
}

}  // namespace wrenmoor
