#include "writing/snapshots/snapshots.h"

#include <algorithm>
#include <utility>

#include "project/model/plain_text.h"
#include "project/model/word_count.h"

namespace wrenmoor {

namespace {

std::vector<Snapshot>* snapshot_list(Project& project, const Uuid& document_id) {
  auto it = project.snapshots.find(document_id);
  return it == project.snapshots.end() ? nullptr : &it->second;
}

Snapshot* find_snapshot(Project& project, const Uuid& document_id, const Uuid& snapshot_id) {
  return const_cast<Snapshot*>(find_snapshot(std::as_const(project), document_id, snapshot_id));
}

}  // namespace

SnapshotMeta snapshot_meta(const Snapshot& s) {
  return {s.id, s.document_id, s.name, s.title, s.created_at, s.word_count};
}

Snapshot new_snapshot(const Uuid& document_id, std::string_view name, std::string title, const RichDoc& content,
                      Timestamp now) {
  Snapshot snapshot;
  snapshot.id = Uuid::new_v4();
  snapshot.document_id = document_id;
  snapshot.name = std::string(trim_white_space(name));
  snapshot.created_at = now;
  snapshot.title = std::move(title);
  snapshot.content = content;
  snapshot.word_count = content_word_count(snapshot.content);
  return snapshot;
}

BinderResult<SnapshotMeta> take_snapshot(Project& project, const Uuid& document_id, std::string_view name,
                                         Timestamp now) {
  const Document* document = project.find(document_id);
  if (document && is_root_kind(document->kind)) return std::unexpected(BinderError::wrong_kind());
  if (!document) return std::unexpected(BinderError::not_found(document_id));
  Snapshot snapshot = new_snapshot(document_id, name, document->title, document->content, now);
  SnapshotMeta meta = snapshot_meta(snapshot);
  project.snapshots[document_id].push_back(std::move(snapshot));
  project.manifest.modified_at = now;
  return meta;
}

const Snapshot* find_snapshot(const Project& project, const Uuid& document_id, const Uuid& snapshot_id) {
  auto it = project.snapshots.find(document_id);
  if (it == project.snapshots.end()) return nullptr;
  auto found = std::find_if(it->second.begin(), it->second.end(),
                            [&](const Snapshot& s) { return s.id == snapshot_id; });
  return found == it->second.end() ? nullptr : &*found;
}

void sort_snapshots(std::vector<SnapshotMeta>& rows) {
  std::stable_sort(rows.begin(), rows.end(),
                   [](const SnapshotMeta& a, const SnapshotMeta& b) { return a.created_at > b.created_at; });
}

std::vector<SnapshotMeta> list_snapshot_metas(const Project& project, const Uuid& document_id) {
  std::vector<SnapshotMeta> rows;
  if (auto it = project.snapshots.find(document_id); it != project.snapshots.end()) {
    rows.reserve(it->second.size());
    for (const Snapshot& s : it->second) rows.push_back(snapshot_meta(s));
  }
  sort_snapshots(rows);
  return rows;
}

BinderResult<void> rename_snapshot_record(Project& project, const Uuid& document_id, const Uuid& snapshot_id,
                                          std::string_view name, Timestamp now) {
  Snapshot* snapshot = find_snapshot(project, document_id, snapshot_id);
  if (!snapshot) return std::unexpected(BinderError::not_found(snapshot_id));
  snapshot->name = std::string(trim_white_space(name));
  project.manifest.modified_at = now;
  return {};
}

BinderResult<void> delete_snapshot_record(Project& project, const Uuid& document_id, const Uuid& snapshot_id,
                                          Timestamp now) {
  std::vector<Snapshot>* list = snapshot_list(project, document_id);
  if (!list || std::erase_if(*list, [&](const Snapshot& s) { return s.id == snapshot_id; }) == 0) {
    return std::unexpected(BinderError::not_found(snapshot_id));
  }
  if (list->empty()) remove_document_snapshots(project.snapshots, document_id);
  project.manifest.modified_at = now;
  return {};
}

std::string before_restoring_name(const Snapshot& snapshot) {
  std::string label = snapshot.name;
  if (label.empty()) {
    // "2025-03-01T09:05:41Z" gives "2025-03-01 09:05".
    label = snapshot.created_at.to_rfc3339().substr(0, 16);
    if (label.size() > 10) label[10] = ' ';
  }
  return "Before restoring \u201c" + label + "\u201d";
}

BinderResult<void> restore_snapshot_content(Project& project, const Uuid& document_id, const Uuid& snapshot_id,
                                            Timestamp now) {
  const Snapshot* snapshot = find_snapshot(std::as_const(project), document_id, snapshot_id);
  if (!snapshot) return std::unexpected(BinderError::not_found(snapshot_id));
  // Copied before the automatic snapshot joins the same list, which may move
  // its records.
  RichDoc content = snapshot->content;
  const std::string name = before_restoring_name(*snapshot);
  if (auto taken = take_snapshot(project, document_id, name, now); !taken) return std::unexpected(taken.error());
  Document& document = *project.find(document_id);
  document.content = std::move(content);
  document.word_count = content_word_count(document.content);
  document.modified_at = now;
  project.manifest.modified_at = now;
  return {};
}

void write_snapshot_meta(json::Writer& w, const SnapshotMeta& meta) {
  w.begin_object();
  w.key("id").uuid(meta.id).key("document_id").uuid(meta.document_id).key("name").string(meta.name);
  w.key("title").string(meta.title).key("created_at").timestamp(meta.created_at);
  w.key("word_count").u64(meta.word_count);
  w.end_object();
}

void write_snapshot_list(json::Writer& w, const std::vector<SnapshotMeta>& rows) {
  w.begin_array();
  for (const SnapshotMeta& meta : rows) write_snapshot_meta(w, meta);
  w.end_array();
}

std::string serialize_snapshot_list(const std::vector<SnapshotMeta>& rows) {
  return json::compact_text([&](json::Writer& w) { write_snapshot_list(w, rows); });
}

}  // namespace wrenmoor
