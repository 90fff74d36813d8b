#include "commands/documents/document_view.h"

#include "commands/documents/project_access.h"
#include "commands/router.h"
#include "json/write.h"
#include "project/model/parts_json.h"
#include "project/model/rich_text_json.h"

namespace wrenmoor {

DocumentView document_view(const Document& d) {
  return DocumentView{d.id,         d.title,      d.kind,       d.content,     d.synopsis,
                      d.notes,      d.labels,     d.status,     d.word_count,  d.created_at,
                      d.modified_at, d.attachments, d.word_goal, d.comments,    d.sheet};
}

std::string write_document_view(const DocumentView& v) {
  std::string out;
  json::Writer w(out);
  w.begin_object();
  w.key("id").uuid(v.id);
  w.key("title").string(v.title);
  w.key("kind").string(document_kind_name(v.kind));
  write_content_field(w, v.content);
  w.key("synopsis").string(v.synopsis);
  w.key("notes").string(v.notes);
  w.key("labels").begin_array();
  for (const std::string& label : v.labels) w.string(label);
  w.end_array();
  w.key("status").string(v.status);
  w.key("word_count").u64(v.word_count);
  w.key("created_at").timestamp(v.created_at);
  w.key("modified_at").timestamp(v.modified_at);
  write_attachments_field(w, v.attachments);
  w.key("word_goal").u64(v.word_goal);
  write_comments_field(w, v.comments);
  write_sheet_field(w, v.sheet);
  w.end_object();
  return out;
}

Answer serialize_document(const AppResult<DocumentView>& view) {
  if (!view) return reject(view.error());
  return write_document_view(*view);
}

namespace {

Answer get_document(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto arg = read_id_arg(ctx.args, "id");
  if (!arg) return std::unexpected(arg.error());
  return serialize_document(read_open_project(**state, [&](const Project& project) -> AppResult<DocumentView> {
    const Document* document = project.find(arg->id);
    if (!document) return std::unexpected(AppError::document_not_found(arg->text));
    return document_view(*document);
  }));
}

}  // namespace

void register_document_view_commands(CommandRouter& router) { router.add("get_document", get_document); }

}  // namespace wrenmoor
