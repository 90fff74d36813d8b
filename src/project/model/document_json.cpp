/*
 * Converts a document to and from its stored JSON record. Writing leaves out several members at
 * their empty or zero values; reading accepts an object or an array, collects the members through
 * one MemberReader, and only then checks that the required ones were present. Both directions
 * share the field names and the kind names, so a new member needs its place in the field list, the
 * writer and the reader.
 */
#include "project/model/document_json.h"

#include <array>

#include "project/model/json_support.h"
#include "project/model/parts_json.h"
#include "project/model/rich_text_json.h"

namespace wrenmoor {

using json::StructReader;
using json::Node;

namespace {

// The order matters beyond the names: the array form is checked by position, where 0 is id and 14
// is modified_at.
constexpr std::array<std::string_view, 22> kDocumentFields = {
    "id",       "title",  "kind",       "parent",      "original_parent", "order",       "content",  "synopsis",
    "card_title", "icon", "notes",      "labels",      "status",          "created_at",  "modified_at",
    "word_count", "attachments", "word_goal", "comments", "sheet",        "character",   "card_pos"};

json::Result<std::optional<Uuid>> read_optional_uuid(const Node& v) { return json::read_optional(v, json::read_uuid); }

json::Result<DocumentKind> read_kind(const Node& v) {
  auto index = json::read_variant(v, kDocumentKindNames);
  if (!index) return std::unexpected(std::move(index.error()));
  // The index found in kDocumentKindNames is the enumerator's value, so "research" at index 5
  // becomes DocumentKind::Research.
  return static_cast<DocumentKind>(*index);
}

}  // namespace

void write_document(json::Writer& w, const Document& d) {
  w.begin_object();
  w.key("id").uuid(d.id);
  w.key("title").string(d.title);
  w.key("kind").string(document_kind_name(d.kind));
  if (d.parent) w.key("parent").uuid(*d.parent);
  if (d.original_parent) w.key("original_parent").uuid(*d.original_parent);
  w.key("order").i64(d.order);
  write_content_field(w, d.content);
  w.key("synopsis").string(d.synopsis);
  if (!d.card_title.empty()) w.key("card_title").string(d.card_title);
  if (!d.icon.empty()) w.key("icon").string(d.icon);
  w.key("notes").string(d.notes);
  // Written even when empty, unlike attachments and comments below.
  w.key("labels").begin_array();
  for (const std::string& label : d.labels) w.string(label);
  w.end_array();
  w.key("status").string(d.status);
  w.key("created_at").timestamp(d.created_at);
  w.key("modified_at").timestamp(d.modified_at);
  w.key("word_count").u64(d.word_count);
  if (!d.attachments.empty()) write_attachments_field(w, d.attachments);
  // Zero is also the member's initial value, so leaving it out loses nothing.
  if (d.word_goal != 0) w.key("word_goal").u64(d.word_goal);
  if (!d.comments.empty()) write_comments_field(w, d.comments);
  if (d.sheet) write_sheet_field(w, d.sheet);
  if (d.character) write_character_field(w, d.character);
  if (d.card_pos) write_card_pos_field(w, d.card_pos);
  w.end_object();
}

json::Result<Document> document_from_value(const Node& v) {
  auto r = StructReader::open(v, "Document", kDocumentFields);
  if (!r) return std::unexpected(std::move(r.error()));
  model_json::MemberReader in(*r, v);
  // Starts from the initialisers in Document, such as kind Document and the default status; they
  // matter for members an object may lack.
  Document d;
  // Presence is tracked apart from the values, because a default id or an empty title could not
  // show whether the member was there.
  bool has_id = false, has_title = false, has_created = false, has_modified = false;
  in.read("id", json::read_uuid, d.id, &has_id);
  in.read("title", json::read_string, d.title, &has_title);
  in.read("kind", read_kind, d.kind);
  in.read("parent", read_optional_uuid, d.parent);
  in.read("original_parent", read_optional_uuid, d.original_parent);
  in.read("order", json::read_i32, d.order);
  in.read("content", content_from_value, d.content);
  in.read("synopsis", json::read_string, d.synopsis);
  in.read("card_title", json::read_string, d.card_title);
  in.read("icon", json::read_string, d.icon);
  in.read("notes", json::read_string, d.notes);
  in.read("labels", model_json::read_strings, d.labels);
  in.read("status", json::read_string, d.status);
  in.read("created_at", json::read_timestamp, d.created_at, &has_created);
  in.read("modified_at", json::read_timestamp, d.modified_at, &has_modified);
  in.read("word_count", json::read_u32, d.word_count);
  in.read("attachments", read_image_attachments, d.attachments);
  in.read("word_goal", json::read_u32, d.word_goal);
  in.read("comments", read_comments, d.comments);
  in.read("sheet", read_sheet, d.sheet);
  in.read("character", read_character_profile, d.character);
  in.read("card_pos", read_card_pos, d.card_pos);
  // Errors from the reads above are looked at before the presence checks, so a malformed member is
  // not reported as a missing one.
  WM_CHECK(in.result());
  if (r->is_array()) {
    // The array form must hold the first fifteen fields, id to modified_at; the seven from
    // word_count on are not in this list.
    WM_CHECK(model_json::require_elements(v, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
                                          "struct Document with 22 elements"));
  } else {
    // An object needs only these four members.
    WM_CHECK(model_json::require_members(
        {{"id", has_id}, {"title", has_title}, {"created_at", has_created}, {"modified_at", has_modified}}));
  }
  WM_CHECK(r->finish());
  return d;
}

}  // namespace wrenmoor
