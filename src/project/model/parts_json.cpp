/*
 * Converts the parts of a document between their structs and JSON. For nearly every record one
 * lambda lists the members, and that same list drives both the writing helpers and read_described,
 * so the two directions stay in step. The portrait is the exception: its reader and writer are
 * spelled out by hand. Lists are read one element at a time through read_vector. Failures travel
 * back in the Result, while a null sheet, profile or portrait is a success holding an empty
 * optional.
 */
#include "project/model/parts_json.h"

#include <array>

#include "project/model/json_support.h"

namespace wrenmoor {

using json::StructReader;
using json::Node;
using model_json::Result;

namespace {

using json::write_text;
using json::write_timestamp;
using json::write_uuid;

// The names StructReader knows for a portrait. They have to match by hand what write_portrait
// writes and read_portrait asks for, since no member list ties the three together.
constexpr std::array<std::string_view, 4> kPortraitFields = {"id", "x", "y", "zoom"};

constexpr auto not_empty = [](const auto& v) { return !v.empty(); };

// Each record's members, once: read, written and listed as known fields
// from these lists (json/members.h).
constexpr auto kCommentMembers = [](auto& m, auto& c) {
  // The order counts: a comment may also be stored as an array, and read_comment takes its fifth
  // element as modified_at, so a new member placed before that one would shift it. modified_at
  // uses value, not required, because a stored comment may lack it.
  m.required("id", c.id, json::read_uuid, write_uuid)
      .text("text", c.text)
      .flag("resolved", c.resolved)
      .required("created_at", c.created_at, json::read_timestamp, write_timestamp)
      .value("modified_at", c.modified_at, json::read_timestamp, write_timestamp);
};

constexpr auto kAttachmentMembers = [](auto& m, auto& a) {
  m.required("id", a.id, json::read_uuid, write_uuid)
      .required("filename", a.filename, json::read_string, write_text)
      .required("mime_type", a.mime_type, json::read_string, write_text)
      .u32("display_width", a.display_width)
      .u32("display_height", a.display_height)
      .required("created_at", a.created_at, json::read_timestamp, write_timestamp);
};

constexpr auto kSheetFieldMembers = [](auto& m, auto& f) { m.text("label", f.label).text("value", f.value); };

constexpr auto kRelationMembers = [](auto& m, auto& r) {
  // A nil id is not written, since it only says that the relation has none; the target is
  // required.
  m.value_if("id", r.id, json::read_uuid, write_uuid, [](const Uuid& id) { return !id.is_nil(); })
      .required("target", r.target, json::read_uuid, write_uuid);
  // The remaining members come from the shared list in the header, so a change there also reaches
  // the relationship records that use it.
  relation_detail_members(m, r);
};

constexpr auto kSheetMembers = [](auto& m, auto& s) {
  m.text("kind", s.kind)
      .value("fields", s.fields, read_sheet_fields,
             [](const std::vector<SheetField>& f, json::Writer& w) { json::write_member_list(f, w, kSheetFieldMembers); })
      .value("relations", s.relations, read_sheet_relations,
             [](const std::vector<SheetRelation>& r, json::Writer& w) { json::write_member_list(r, w, kRelationMembers); });
};

void write_portrait(const Portrait& portrait, json::Writer& w) {
  w.begin_object();
  w.key("id").uuid(portrait.id);
  w.key("x").f32(portrait.x);
  w.key("y").f32(portrait.y);
  w.key("zoom").f32(portrait.zoom);
  w.end_object();
}

json::Result<std::optional<std::vector<std::string>>> read_aliases(const Node& x) {
  return json::read_optional(x, model_json::read_strings);
}
// Runs only behind the has_value test in kCharacterMembers; dereferencing an absent optional would
// be undefined. A present but empty list is written as [], which keeps it distinct from absent
// aliases, where the member is left out.
void write_aliases(const std::optional<std::vector<std::string>>& aliases, json::Writer& w) {
  w.begin_array();
  for (const std::string& alias : *aliases) w.string(alias);
  w.end_array();
}
// Has the same precondition as write_aliases: the portrait must be present.
void write_present_portrait(const std::optional<Portrait>& portrait, json::Writer& w) { write_portrait(*portrait, w); }

constexpr auto kCharacterMembers = [](auto& m, auto& c) {
  m.value_if("color", c.color, json::read_string, write_text, not_empty)
      .value_if("aliases", c.aliases, read_aliases, write_aliases, [](const auto& a) { return a.has_value(); })
      .value_if("portrait", c.portrait, read_portrait, write_present_portrait,
                [](const auto& p) { return p.has_value(); })
      .value_if("role", c.role, json::read_string, write_text, not_empty);
};

// The coordinates either must be finite (stored positions) or are kept as
// read, for the caller to judge.
template <bool FiniteOnly>
constexpr auto kCardPosMembers = [](auto& m, auto& pos) {
  // FiniteOnly is fixed at compile time and affects reading alone. Both coordinates are required,
  // so a position with only x fails to read in either variant.
  const auto read = FiniteOnly ? model_json::read_finite_f32 : json::read_f32;
  m.required("x", pos.x, read, json::write_f32).required("y", pos.y, read, json::write_f32);
};

}  // namespace

void write_attachments_field(json::Writer& w, const std::vector<ImageAttachment>& attachments) {
  w.key("attachments");
  json::write_member_list(attachments, w, kAttachmentMembers);
}

void write_comments_field(json::Writer& w, const std::vector<Comment>& comments) {
  w.key("comments");
  json::write_member_list(comments, w, kCommentMembers);
}

namespace {

// The member `name`: the value through `write`, or null when absent.
template <class T, class F>
void write_optional_field(json::Writer& w, std::string_view name, const std::optional<T>& value, F&& write) {
  // The key goes out in both cases, so a missing sheet appears as "sheet": null, unlike the
  // value_if members above, which disappear.
  w.key(name);
  if (value) {
    write(*value, w);
  } else {
    w.null();
  }
}

}  // namespace

void write_sheet_field(json::Writer& w, const std::optional<Sheet>& sheet) {
  write_optional_field(w, "sheet", sheet, [](const Sheet& s, json::Writer& out) {
    json::write_members(s, out, kSheetMembers);
  });
}

void write_character_field(json::Writer& w, const std::optional<CharacterProfile>& character) {
  write_optional_field(w, "character", character, [](const CharacterProfile& c, json::Writer& out) {
    json::write_members(c, out, kCharacterMembers);
  });
}

void write_card_pos_field(json::Writer& w, const std::optional<CardPos>& card_pos) {
  write_optional_field(w, "card_pos", card_pos, [](const CardPos& pos, json::Writer& out) {
    json::write_members(pos, out, kCardPosMembers<true>);
  });
}

void serialize_portrait_field(json::Writer& w, const std::optional<Portrait>& portrait) {
  // Here an absent portrait becomes null, while inside a character profile the member is dropped;
  // read_portrait takes null as empty.
  write_optional_field(w, "portrait", portrait, write_portrait);
}

// ---- reading ----

json::Result<Comment> read_comment(const Node& v) {
  auto read = model_json::read_described<Comment>(v, "Comment", kCommentMembers);
  if (!read) return read;
  // A comment stored before edits were timed counts as edited now.
  const bool has_modified = v.is_array() ? v.size() > 4 : v.find("modified_at").has_value();
  // An array of four elements stops at created_at, so modified_at is stamped with the present;
  // with five, the stored time stays. Reading the same old comment twice can therefore give two
  // different times.
  if (!has_modified) read->modified_at = Timestamp::now();
  return read;
}

json::Result<std::vector<Comment>> read_comments(const Node& v) { return json::read_vector(v, read_comment); }

json::Result<std::vector<ImageAttachment>> read_image_attachments(const Node& v) {
  return json::read_vector(
      v, [](const Node& x) { return model_json::read_described<ImageAttachment>(x, "ImageAttachment", kAttachmentMembers); });
}

json::Result<std::vector<SheetField>> read_sheet_fields(const Node& v) {
  return json::read_vector(
      v, [](const Node& x) { return model_json::read_described<SheetField>(x, "SheetField", kSheetFieldMembers); });
}

void read_relation_details(model_json::MemberReader& in, SheetRelation& relation) {
  relation_detail_members(in, relation);
}

json::Result<std::vector<SheetRelation>> read_sheet_relations(const Node& v) {
  return json::read_vector(
      v, [](const Node& x) { return model_json::read_described<SheetRelation>(x, "SheetRelation", kRelationMembers); });
}

json::Result<std::optional<Sheet>> read_sheet(const Node& v) {
  if (v.is_null()) return std::optional<Sheet>{};
  auto s = model_json::read_described<Sheet>(v, "Sheet", kSheetMembers);
  if (!s) return std::unexpected(std::move(s.error()));
  return std::optional<Sheet>{std::move(*s)};
}

json::Result<std::optional<Portrait>> read_portrait(const Node& v) {
  if (v.is_null()) return std::optional<Portrait>{};
  // Unlike a comment, a portrait is accepted only as an object, not as an array.
  auto r = StructReader::open(v, "Portrait", kPortraitFields, /*allow_array=*/false);
  if (!r) return std::unexpected(std::move(r.error()));
  model_json::MemberReader in(*r, v);
  Portrait p;
  bool has_id = false, has_x = false, has_y = false, has_zoom = false;
  // The id comes first; the crop is read from the other members after it.
  in.read("id", json::read_uuid, p.id, &has_id);
  // A bad or missing id ends the read here, before the crop is looked at, so with id and zoom both
  // missing the error is about the id.
  WM_CHECK(in.result());
  WM_CHECK(model_json::require_members({{"id", has_id}}));
  in.read("x", model_json::read_finite_f32, p.x, &has_x);
  in.read("y", model_json::read_finite_f32, p.y, &has_y);
  in.read("zoom", model_json::read_finite_f32, p.zoom, &has_zoom);
  WM_CHECK(in.result());
  // The defaults in Portrait don't stand in for missing members: an object with id, x and y but no
  // zoom fails instead of taking 1.0.
  WM_CHECK(model_json::require_members({{"x", has_x}, {"y", has_y}, {"zoom", has_zoom}}));
  return std::optional<Portrait>{p};
}

json::Result<std::optional<CharacterProfile>> read_character_profile(const Node& v) {
  if (v.is_null()) return std::optional<CharacterProfile>{};
  auto c = model_json::read_described<CharacterProfile>(v, "CharacterProfile", kCharacterMembers);
  if (!c) return std::unexpected(std::move(c.error()));
  return std::optional<CharacterProfile>{std::move(*c)};
}

json::Result<std::optional<CardPos>> read_card_pos(const Node& v) {
  return json::read_optional(
      v, [](const Node& x) { return model_json::read_described<CardPos>(x, "CardPos", kCardPosMembers<true>); });
}

json::Result<std::optional<CardPos>> read_card_pos_unchecked(const Node& v) {
  return json::read_optional(
      v, [](const Node& x) { return model_json::read_described<CardPos>(x, "CardPos", kCardPosMembers<false>); });
}

}  // namespace wrenmoor
