#include "project/model/rows.h"

#include "project/model/binder.h"
#include "project/model/parts_json.h"

namespace wrenmoor {

DocumentSummary make_document_summary(const Document& d, bool in_trash) {
  DocumentSummary row;
  row.id = d.id;
  row.title = d.title;
  row.kind = d.kind;
  row.parent = d.parent;
  row.order = d.order;
  row.synopsis = d.synopsis;
  row.card_title = d.card_title;
  row.icon = d.icon;
  row.status = d.status;
  row.labels = d.labels;
  row.word_count = d.word_count;
  row.word_goal = d.word_goal;
  if (d.sheet) row.sheet_kind = d.sheet->kind;
  row.card_pos = d.card_pos;
  row.created_at = d.created_at;
  row.modified_at = d.modified_at;
  row.in_trash = in_trash;
  return row;
}

void flatten_binder(const Project& project, const std::optional<Uuid>& parent, bool in_trash,
                    std::vector<DocumentSummary>& rows) {
  // Whether the item at each depth of the current path lies in the Trash.
  std::vector<bool> trash_at_depth;
  walk_descendants(project, parent, [&](const Document& doc, std::size_t depth) {
    const bool trash = (depth == 0 ? in_trash : trash_at_depth[depth - 1]) || doc.kind == DocumentKind::TrashRoot;
    trash_at_depth.resize(depth + 1);
    trash_at_depth[depth] = trash;
    rows.push_back(make_document_summary(doc, trash));
  });
}

void write_document_summary(json::Writer& w, const DocumentSummary& row) {
  w.begin_object();
  w.key("id").uuid(row.id);
  w.key("title").string(row.title);
  w.key("kind").string(document_kind_name(row.kind));
  w.key("parent");
  if (row.parent) {
    w.uuid(*row.parent);
  } else {
    w.null();
  }
  w.key("order").i64(row.order);
  w.key("synopsis").string(row.synopsis);
  w.key("card_title").string(row.card_title);
  w.key("icon").string(row.icon);
  w.key("status").string(row.status);
  w.key("labels").begin_array();
  for (const std::string& label : row.labels) w.string(label);
  w.end_array();
  w.key("word_count").u64(row.word_count);
  w.key("word_goal").u64(row.word_goal);
  w.key("sheet_kind");
  if (row.sheet_kind) {
    w.string(*row.sheet_kind);
  } else {
    w.null();
  }
  write_card_pos_field(w, row.card_pos);
  w.key("created_at").timestamp(row.created_at);
  w.key("modified_at").timestamp(row.modified_at);
  w.key("in_trash").boolean(row.in_trash);
  w.end_object();
}

void write_document_summaries(json::Writer& w, const std::vector<DocumentSummary>& rows) {
  w.begin_array();
  for (const DocumentSummary& row : rows) write_document_summary(w, row);
  w.end_array();
}

AppResult<std::string> reply_document_summary(const AppResult<DocumentSummary>& row) {
  if (!row) return std::unexpected(row.error());
  std::string out;
  json::Writer w(out);
  write_document_summary(w, *row);
  return out;
}

}  // namespace wrenmoor
