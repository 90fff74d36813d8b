#include "project/model/parts_json.h"

#include <array>

#include "project/model/json_support.h"

namespace wrenmoor {

using json::StructReader;
using json::Node;
using model_json::Result;

namespace {

constexpr std::array<std::string_view, 5> kCommentFields = {"id", "text", "resolved", "created_at", "modified_at"};
constexpr std::array<std::string_view, 6> kAttachmentFields = {"id",           "filename",       "mime_type",
                                                                "display_width", "display_height", "created_at"};
constexpr std::array<std::string_view, 3> kSheetFields = {"kind", "fields", "relations"};
constexpr std::array<std::string_view, 2> kSheetFieldFields = {"label", "value"};
constexpr std::array<std::string_view, 9> kRelationFields = {"id",   "target", "label", "back", "mutual",
                                                              "kind", "color",  "line",  "note"};
constexpr std::array<std::string_view, 4> kCharacterFields = {"color", "aliases", "portrait", "role"};
constexpr std::array<std::string_view, 4> kPortraitFields = {"id", "x", "y", "zoom"};
constexpr std::array<std::string_view, 2> kCardPosFields = {"x", "y"};

void write_comment(json::Writer& w, const Comment& c) {
  w.begin_object();
  w.key("id").uuid(c.id);
  w.key("text").string(c.text);
  w.key("resolved").boolean(c.resolved);
  w.key("created_at").timestamp(c.created_at);
  w.key("modified_at").timestamp(c.modified_at);
  w.end_object();
}

void write_attachment(json::Writer& w, const ImageAttachment& a) {
  w.begin_object();
  w.key("id").uuid(a.id);
  w.key("filename").string(a.filename);
  w.key("mime_type").string(a.mime_type);
  w.key("display_width").u64(a.display_width);
  w.key("display_height").u64(a.display_height);
  w.key("created_at").timestamp(a.created_at);
  w.end_object();
}

void write_relation(json::Writer& w, const SheetRelation& r) {
  w.begin_object();
  if (!r.id.is_nil()) w.key("id").uuid(r.id);
  w.key("target").uuid(r.target);
  w.key("label").string(r.label);
  if (!r.back.empty()) w.key("back").string(r.back);
  if (r.mutual) w.key("mutual").boolean(true);
  const std::pair<std::string_view, const std::string*> texts[] = {
      {"kind", &r.kind}, {"color", &r.color}, {"line", &r.line}, {"note", &r.note}};
  for (const auto& [name, text] : texts) {
    if (!text->empty()) w.key(name).string(*text);
  }
  w.end_object();
}

void write_sheet(json::Writer& w, const Sheet& s) {
  w.begin_object();
  w.key("kind").string(s.kind);
  w.key("fields").begin_array();
  for (const SheetField& f : s.fields) {
    w.begin_object();
    w.key("label").string(f.label);
    w.key("value").string(f.value);
    w.end_object();
  }
  w.end_array();
  w.key("relations").begin_array();
  for (const SheetRelation& r : s.relations) write_relation(w, r);
  w.end_array();
  w.end_object();
}

void write_character(json::Writer& w, const CharacterProfile& c) {
  w.begin_object();
  if (!c.color.empty()) w.key("color").string(c.color);
  if (c.aliases) {
    w.key("aliases").begin_array();
    for (const std::string& alias : *c.aliases) w.string(alias);
    w.end_array();
  }
  if (c.portrait) serialize_portrait_field(w, c.portrait);
  if (!c.role.empty()) w.key("role").string(c.role);
  w.end_object();
}

}  // namespace

void write_attachments_field(json::Writer& w, const std::vector<ImageAttachment>& attachments) {
  w.key("attachments").begin_array();
  for (const ImageAttachment& a : attachments) write_attachment(w, a);
  w.end_array();
}

void write_comments_field(json::Writer& w, const std::vector<Comment>& comments) {
  w.key("comments").begin_array();
  for (const Comment& c : comments) write_comment(w, c);
  w.end_array();
}

namespace {

// The member `name`: the value through `write`, or null when absent.
template <class T, class F>
void write_optional_field(json::Writer& w, std::string_view name, const std::optional<T>& value, F&& write) {
  w.key(name);
  if (value) {
    write(w, *value);
  } else {
    w.null();
  }
}

void write_card_pos(json::Writer& w, const CardPos& pos) {
  w.begin_object().key("x").f32(pos.x).key("y").f32(pos.y).end_object();
}

void write_portrait(json::Writer& w, const Portrait& portrait) {
  w.begin_object();
  w.key("id").uuid(portrait.id);
  w.key("x").f32(portrait.x);
  w.key("y").f32(portrait.y);
  w.key("zoom").f32(portrait.zoom);
  w.end_object();
}

}  // namespace

void write_sheet_field(json::Writer& w, const std::optional<Sheet>& sheet) {
  write_optional_field(w, "sheet", sheet, write_sheet);
}

void write_character_field(json::Writer& w, const std::optional<CharacterProfile>& character) {
  write_optional_field(w, "character", character, write_character);
}

void write_card_pos_field(json::Writer& w, const std::optional<CardPos>& card_pos) {
  write_optional_field(w, "card_pos", card_pos, write_card_pos);
}

void serialize_portrait_field(json::Writer& w, const std::optional<Portrait>& portrait) {
  write_optional_field(w, "portrait", portrait, write_portrait);
}

// ---- reading ----

json::Result<Comment> read_comment(const Node& v) {
  auto r = StructReader::open(v, "Comment", kCommentFields);
  if (!r) return std::unexpected(std::move(r.error()));
  model_json::MemberReader in(*r, v);
  Comment c;
  bool has_id = false, has_created = false, has_modified = false;
  in.read("id", json::read_uuid, c.id, &has_id);
  in.read("text", json::read_string, c.text);
  in.read("resolved", json::read_bool, c.resolved);
  in.read("created_at", json::read_timestamp, c.created_at, &has_created);
  in.read("modified_at", json::read_timestamp, c.modified_at, &has_modified);
  WM_CHECK(in.result());
  if (r->is_array()) {
    WM_CHECK(model_json::require_elements(v, {0, 3}, "struct Comment with 5 elements"));
  } else {
    WM_CHECK(model_json::require_members({{"id", has_id}, {"created_at", has_created}}));
  }
  WM_CHECK(r->finish());
  if (!has_modified) c.modified_at = Timestamp::now();
  return c;
}

json::Result<std::vector<Comment>> read_comments(const Node& v) { return json::read_vector(v, read_comment); }

namespace {

Result<ImageAttachment> read_attachment(const Node& v) {
  auto r = StructReader::open(v, "ImageAttachment", kAttachmentFields);
  if (!r) return std::unexpected(std::move(r.error()));
  model_json::MemberReader in(*r, v);
  ImageAttachment a;
  bool has_id = false, has_file = false, has_mime = false, has_created = false;
  in.read("id", json::read_uuid, a.id, &has_id);
  in.read("filename", json::read_string, a.filename, &has_file);
  in.read("mime_type", json::read_string, a.mime_type, &has_mime);
  in.read("display_width", json::read_u32, a.display_width);
  in.read("display_height", json::read_u32, a.display_height);
  in.read("created_at", json::read_timestamp, a.created_at, &has_created);
  WM_CHECK(in.result());
  if (r->is_array()) {
    WM_CHECK(model_json::require_elements(v, {0, 1, 2, 5}, "struct ImageAttachment with 6 elements"));
  } else {
    WM_CHECK(model_json::require_members(
        {{"id", has_id}, {"filename", has_file}, {"mime_type", has_mime}, {"created_at", has_created}}));
  }
  WM_CHECK(r->finish());
  return a;
}

Result<SheetField> read_sheet_field(const Node& v) {
  auto r = StructReader::open(v, "SheetField", kSheetFieldFields);
  if (!r) return std::unexpected(std::move(r.error()));
  model_json::MemberReader in(*r, v);
  SheetField f;
  in.read("label", json::read_string, f.label);
  in.read("value", json::read_string, f.value);
  WM_CHECK(in.result());
  WM_CHECK(r->finish());
  return f;
}

Result<SheetRelation> read_relation(const Node& v) {
  auto r = StructReader::open(v, "SheetRelation", kRelationFields);
  if (!r) return std::unexpected(std::move(r.error()));
  model_json::MemberReader in(*r, v);
  SheetRelation rel;
  bool has_target = false;
  in.read("id", json::read_uuid, rel.id);
  in.read("target", json::read_uuid, rel.target, &has_target);
  read_relation_details(in, rel);
  WM_CHECK(in.result());
  if (r->is_array()) {
    WM_CHECK(model_json::require_elements(v, {1}, "struct SheetRelation with 9 elements"));
  } else {
    WM_CHECK(model_json::require_members({{"target", has_target}}));
  }
  WM_CHECK(r->finish());
  return rel;
}

Result<CardPos> read_card_pos_value(const Node& v, bool finite_only) {
  auto r = StructReader::open(v, "CardPos", kCardPosFields);
  if (!r) return std::unexpected(std::move(r.error()));
  model_json::MemberReader in(*r, v);
  CardPos pos;
  bool has_x = false, has_y = false;
  const auto read = finite_only ? model_json::read_finite_f32 : json::read_f32;
  in.read("x", read, pos.x, &has_x);
  in.read("y", read, pos.y, &has_y);
  WM_CHECK(in.result());
  if (r->is_array()) {
    WM_CHECK(model_json::require_elements(v, {0, 1}, "struct CardPos with 2 elements"));
  } else {
    WM_CHECK(model_json::require_members({{"x", has_x}, {"y", has_y}}));
  }
  WM_CHECK(r->finish());
  return pos;
}

}  // namespace

json::Result<std::vector<ImageAttachment>> read_image_attachments(const Node& v) {
  return json::read_vector(v, read_attachment);
}

json::Result<std::vector<SheetField>> read_sheet_fields(const Node& v) { return json::read_vector(v, read_sheet_field); }

void read_relation_details(model_json::MemberReader& in, SheetRelation& relation) {
  in.read("label", json::read_string, relation.label);
  in.read("back", json::read_string, relation.back);
  in.read("mutual", json::read_bool, relation.mutual);
  in.read("kind", json::read_string, relation.kind);
  in.read("color", json::read_string, relation.color);
  in.read("line", json::read_string, relation.line);
  in.read("note", json::read_string, relation.note);
}

json::Result<std::vector<SheetRelation>> read_sheet_relations(const Node& v) {
  return json::read_vector(v, read_relation);
}

json::Result<std::optional<Sheet>> read_sheet(const Node& v) {
  if (v.is_null()) return std::optional<Sheet>{};
  auto r = StructReader::open(v, "Sheet", kSheetFields);
  if (!r) return std::unexpected(std::move(r.error()));
  model_json::MemberReader in(*r, v);
  Sheet s;
  in.read("kind", json::read_string, s.kind);
  in.read("fields", read_sheet_fields, s.fields);
  in.read("relations", read_sheet_relations, s.relations);
  WM_CHECK(in.result());
  WM_CHECK(r->finish());
  return std::optional<Sheet>{std::move(s)};
}

json::Result<std::optional<Portrait>> read_portrait(const Node& v) {
  if (v.is_null()) return std::optional<Portrait>{};
  auto r = StructReader::open(v, "Portrait", kPortraitFields, /*allow_array=*/false);
  if (!r) return std::unexpected(std::move(r.error()));
  model_json::MemberReader in(*r, v);
  Portrait p;
  bool has_id = false, has_x = false, has_y = false, has_zoom = false;
  // The id comes first; the crop is read from the other members after it.
  in.read("id", json::read_uuid, p.id, &has_id);
  WM_CHECK(in.result());
  WM_CHECK(model_json::require_members({{"id", has_id}}));
  in.read("x", model_json::read_finite_f32, p.x, &has_x);
  in.read("y", model_json::read_finite_f32, p.y, &has_y);
  in.read("zoom", model_json::read_finite_f32, p.zoom, &has_zoom);
  WM_CHECK(in.result());
  WM_CHECK(model_json::require_members({{"x", has_x}, {"y", has_y}, {"zoom", has_zoom}}));
  return std::optional<Portrait>{p};
}

json::Result<std::optional<CharacterProfile>> read_character_profile(const Node& v) {
  if (v.is_null()) return std::optional<CharacterProfile>{};
  auto r = StructReader::open(v, "CharacterProfile", kCharacterFields);
  if (!r) return std::unexpected(std::move(r.error()));
  model_json::MemberReader in(*r, v);
  CharacterProfile c;
  in.read("color", json::read_string, c.color);
  in.read("aliases", [](const Node& x) { return json::read_optional(x, model_json::read_strings); }, c.aliases);
  in.read("portrait", read_portrait, c.portrait);
  in.read("role", json::read_string, c.role);
  WM_CHECK(in.result());
  WM_CHECK(r->finish());
  return std::optional<CharacterProfile>{std::move(c)};
}

json::Result<std::optional<CardPos>> read_card_pos(const Node& v) {
  return json::read_optional(v, [](const Node& x) { return read_card_pos_value(x, true); });
}

json::Result<std::optional<CardPos>> read_card_pos_unchecked(const Node& v) {
  return json::read_optional(v, [](const Node& x) { return read_card_pos_value(x, false); });
}

}  // namespace wrenmoor
