#pragma once
// Named copies of one document's text: taking, listing, renaming, deleting
// and restoring them, over the model alone. Callers hold the session lock
// (for writing where the project changes) and set the dirty flag.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "json/time.h"
#include "json/uuid.h"
#include "json/write.h"
#include "project/model/binder.h"
#include "project/model/project.h"

namespace wrenmoor {

// A snapshot without its content.
struct SnapshotMeta {
  Uuid id;
  Uuid document_id;
  std::string name;
  std::string title;
  Timestamp created_at;
  std::uint32_t word_count = 0;
  bool operator==(const SnapshotMeta&) const = default;
};

SnapshotMeta snapshot_meta(const Snapshot& snapshot);

// A new record with a fresh id, the name trimmed of white space, the title
// as given and a deep copy of the content with its word count.
Snapshot new_snapshot(const Uuid& document_id, std::string_view name, std::string title, const RichDoc& content,
                      Timestamp now = Timestamp::now());

// Appends a snapshot of the document's current title and content to its
// list and stamps the project's modification time. Folders, text and
// research documents qualify; a root is refused (wrong kind), a missing
// document is not found.
BinderResult<SnapshotMeta> take_snapshot(Project& project, const Uuid& document_id, std::string_view name,
                                         Timestamp now = Timestamp::now());

// The first record with that id in the document's list, or nullptr.
const Snapshot* find_snapshot(const Project& project, const Uuid& document_id, const Uuid& snapshot_id);

// The document's snapshots, newest first (equal times in stored order).
std::vector<SnapshotMeta> list_snapshot_metas(const Project& project, const Uuid& document_id);
void sort_snapshots(std::vector<SnapshotMeta>& rows);

// Renames the first matching record (the name trimmed; it may end empty).
BinderResult<void> rename_snapshot_record(Project& project, const Uuid& document_id, const Uuid& snapshot_id,
                                          std::string_view name, Timestamp now = Timestamp::now());

// Removes every record with the id; the document's entry goes with its last
// snapshot.
BinderResult<void> delete_snapshot_record(Project& project, const Uuid& document_id, const Uuid& snapshot_id,
                                          Timestamp now = Timestamp::now());

// "Before restoring “{label}”": the label is the snapshot's name, or its
// time in UTC as "YYYY-MM-DD HH:MM" when it has none.
std::string before_restoring_name(const Snapshot& snapshot);

// Puts the snapshot's content back into the document after taking a
// snapshot of its current state. Only content, word count and modification
// times change: never the title, the word history or the session counters.
BinderResult<void> restore_snapshot_content(Project& project, const Uuid& document_id, const Uuid& snapshot_id,
                                            Timestamp now = Timestamp::now());

// Members: id, document_id, name, title, created_at, word_count.
void write_snapshot_meta(json::Writer& w, const SnapshotMeta& meta);
void write_snapshot_list(json::Writer& w, const std::vector<SnapshotMeta>& rows);  // an array
std::string serialize_snapshot_list(const std::vector<SnapshotMeta>& rows);

}  // namespace wrenmoor
