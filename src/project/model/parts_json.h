#pragma once
// JSON forms of a document's parts. Each field writer writes one member
// (name and value) into an object the caller has opened.
#include <optional>
#include <string>
#include <vector>

#include "json/members.h"
#include "json/read.h"
#include "json/value.h"
#include "json/write.h"
#include "project/model/parts.h"

namespace wrenmoor {

namespace model_json {
class MemberReader;
}

void write_attachments_field(json::Writer& w, const std::vector<ImageAttachment>& attachments);
void write_comments_field(json::Writer& w, const std::vector<Comment>& comments);
void write_sheet_field(json::Writer& w, const std::optional<Sheet>& sheet);
void write_character_field(json::Writer& w, const std::optional<CharacterProfile>& character);
void write_card_pos_field(json::Writer& w, const std::optional<CardPos>& card_pos);
void serialize_portrait_field(json::Writer& w, const std::optional<Portrait>& portrait);

json::Result<std::vector<ImageAttachment>> read_image_attachments(const json::Node& v);
json::Result<std::vector<Comment>> read_comments(const json::Node& v);
json::Result<Comment> read_comment(const json::Node& v);
json::Result<std::optional<Sheet>> read_sheet(const json::Node& v);
json::Result<std::vector<SheetField>> read_sheet_fields(const json::Node& v);
json::Result<std::vector<SheetRelation>> read_sheet_relations(const json::Node& v);
// The members a relation shares with the map's relationship records: label,
// back, mutual, kind, color, line and note, described once (json/members.h);
// on a sheet all but the label are written only when set.
template <class Visitor, class Relation>
void relation_detail_members(Visitor& m, Relation& r) {
  const auto not_empty = [](const std::string& text) { return !text.empty(); };
  m.text("label", r.label)
      .value_if("back", r.back, json::read_string, json::write_text, not_empty)
      .value_if("mutual", r.mutual, json::read_bool, json::write_flag, [](bool on) { return on; })
      .value_if("kind", r.kind, json::read_string, json::write_text, not_empty)
      .value_if("color", r.color, json::read_string, json::write_text, not_empty)
      .value_if("line", r.line, json::read_string, json::write_text, not_empty)
      .value_if("note", r.note, json::read_string, json::write_text, not_empty);
}
void read_relation_details(model_json::MemberReader& in, SheetRelation& relation);
json::Result<std::optional<CharacterProfile>> read_character_profile(const json::Node& v);
json::Result<std::optional<Portrait>> read_portrait(const json::Node& v);
json::Result<std::optional<CardPos>> read_card_pos(const json::Node& v);
// The same, but coordinates beyond the f32 range are kept (as infinite) for
// the caller to judge.
json::Result<std::optional<CardPos>> read_card_pos_unchecked(const json::Node& v);

}  // namespace wrenmoor
