#pragma once
// Which side changed what: the documents and the project-level parts that
// differ between the open project ("local") and another version of it
// ("remote": a conflict copy, or the project file as it is now on disk),
// judged against the merge base when there is one.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "json/uuid.h"
#include "json/write.h"
#include "project/model/project.h"
#include "sync/fingerprints.h"

namespace wrenmoor {

enum class ChangeKind { LocalOnly, RemoteOnly, Both };
std::string_view change_kind_name(ChangeKind kind);  // "local_only", "remote_only", "both"

// "both" keeps this computer's version and the other one as a snapshot.
enum class MergeChoice { Local, Remote, Both };
inline constexpr std::array<std::string_view, 3> kMergeChoiceNames = {"local", "remote", "both"};
std::string_view merge_choice_name(MergeChoice choice);
std::optional<MergeChoice> parse_merge_choice(std::string_view text);

// The parts of a project that a merge takes whole from one side or the other.
enum class ProjectPart { Settings, Collections, Timeline, RelationshipMap };
inline constexpr std::array<ProjectPart, 4> kProjectParts = {ProjectPart::Settings, ProjectPart::Collections,
                                                             ProjectPart::Timeline, ProjectPart::RelationshipMap};
// The part's item id: "project_settings", "collections", "timeline",
// "relationship_map" (never a document id, which is a UUID).
std::string_view project_part_key(ProjectPart part);
std::optional<ProjectPart> project_part_from_key(std::string_view key);

// A document by its id, or a project-level part.
using ConflictSubject = std::variant<Uuid, ProjectPart>;

// A member of a document that differs between the two versions, and where it changed.
struct MemberChange {
  DocumentMember member = DocumentMember::Text;
  ChangeKind change = ChangeKind::Both;
  bool operator==(const MemberChange&) const = default;
};

struct ConflictItem {
  ConflictSubject subject;
  std::string title;  // the remote's when the remote has it
  ChangeKind change = ChangeKind::Both;
  MergeChoice suggested = MergeChoice::Local;  // never Both
  bool local_deleted = false;   // only the remote has it
  bool remote_deleted = false;  // only the local project has it
  bool comparable = false;      // both sides hold it as a text or research document
  // For a document both sides hold: each member that differs, in the order
  // of DocumentMember. Only those changed on both sides follow a choice.
  std::vector<MemberChange> members;
  bool operator==(const ConflictItem&) const = default;
};

// One side of a comparison with its fingerprints, computed once and shared
// by the comparison, the merge and the merge base.
struct ProjectSide {
  const Project& project;
  const SyncFingerprints& prints;
};

// The documents that differ, ascending by lower-cased title. Without a base
// every difference counts as made on both sides, except a document that
// only one side has.
std::vector<ConflictItem> build_change_list(ProjectSide local, ProjectSide remote, const SyncFingerprints* base);
std::vector<ConflictItem> build_change_list(const Project& local, const Project& remote,
                                            const SyncFingerprints* base);

// The project-level parts that differ, in the order of kProjectParts. Without
// a base, or when both sides changed a part, its change is Both and this
// computer's version is suggested.
std::vector<ConflictItem> build_part_items(const SyncFingerprints& local, const SyncFingerprints& remote,
                                           const SyncFingerprints* base);

// What a conflict is made of: the documents, then the project-level parts.
std::vector<ConflictItem> build_conflict_items(ProjectSide local, ProjectSide remote, const SyncFingerprints* base);

// Whether "both" can keep something of each side: a text on both sides keeps
// the other one as a snapshot, and where one side deleted the item the
// version that exists is kept. A folder, a root or a project-level part
// present on both sides cannot be held twice.
bool can_keep_both(const ConflictItem& item);

// The item id as sent to the page: the document's UUID or the part's key.
std::string conflict_item_id(const ConflictItem& item);

// The members of a document that differ, judged against the base's members
// of it when there is one.
std::vector<MemberChange> member_changes(const Document& local, const Document& remote, const MemberPrints* base);
std::vector<MemberChange> member_changes(const MemberPrints& local, const MemberPrints& remote,
                                         const MemberPrints* base);
// The base's members of a document, when the base knows them.
const MemberPrints* base_members(const SyncFingerprints* base, const Uuid& id);

// {"id", "title", "change", "suggested", "local_deleted", "remote_deleted", "comparable",
//  "members": [{"member", "change"}]}
void write_conflict_item(json::Writer& w, const ConflictItem& item);

}  // namespace wrenmoor
