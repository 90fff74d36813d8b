#include "project/model/update.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "project/model/json_support.h"
#include "project/model/parts_json.h"
#include "project/model/plain_text.h"
#include "project/model/rich_text_json.h"
#include "project/model/word_count.h"

namespace wrenmoor {

using json::StructReader;
using json::Node;

namespace {

constexpr std::array<std::string_view, 15> kUpdateFields = {
    "id",     "title",     "content",  "synopsis", "card_title", "icon",     "notes",         "labels",
    "status", "word_goal", "comments", "sheet",    "remove_sheet", "card_pos", "clear_card_pos"};

json::Result<std::optional<std::string>> optional_text(const Node& v) {
  return json::read_optional(v, json::read_string);
}

json::Result<std::optional<std::vector<std::string>>> optional_labels(const Node& v) {
  return json::read_optional(v, model_json::read_strings);
}

json::Result<std::optional<std::uint32_t>> optional_u32(const Node& v) { return json::read_optional(v, json::read_u32); }

}  // namespace

json::Result<std::optional<RichDoc>> rich_doc_from_value(const Node& v) {
  return json::read_optional(v, content_from_value);
}

json::Result<std::optional<std::vector<Comment>>> comments_from_value(const Node& v) {
  return json::read_optional(v, read_comments);
}

json::Result<std::optional<Sheet>> sheet_from_value(const Node& v) { return read_sheet(v); }

json::Result<std::optional<CardPos>> card_pos_from_value(const Node& v) { return read_card_pos_unchecked(v); }

json::Result<UpdateDocumentArgs> read_update_document_args(const Node& v) {
  auto r = StructReader::open(v, "UpdateDocumentArgs", kUpdateFields);
  if (!r) return std::unexpected(std::move(r.error()));
  model_json::MemberReader in(*r, v);
  UpdateDocumentArgs a;
  bool has_id = false;
  in.read("id", json::read_string, a.id, &has_id);
  in.read("title", optional_text, a.title);
  in.read("content", rich_doc_from_value, a.content);
  in.read("synopsis", optional_text, a.synopsis);
  in.read("card_title", optional_text, a.card_title);
  in.read("icon", optional_text, a.icon);
  in.read("notes", optional_text, a.notes);
  in.read("labels", optional_labels, a.labels);
  in.read("status", optional_text, a.status);
  in.read("word_goal", optional_u32, a.word_goal);
  in.read("comments", comments_from_value, a.comments);
  in.read("sheet", sheet_from_value, a.sheet);
  in.read("remove_sheet", json::read_bool, a.remove_sheet);
  in.read("card_pos", card_pos_from_value, a.card_pos);
  in.read("clear_card_pos", json::read_bool, a.clear_card_pos);
  WM_CHECK(in.result());
  if (r->is_array()) {
    WM_CHECK(model_json::require_elements(v, {0}, "struct UpdateDocumentArgs with 15 elements"));
  } else {
    WM_CHECK(model_json::require_members({{"id", has_id}}));
  }
  WM_CHECK(r->finish());
  return a;
}

AppResult<UpdateApplied> apply_document_update(Document& d, const UpdateDocumentArgs& a) {
  if (a.title) {
    const std::string_view title = trim_white_space(*a.title);
    if (title.empty()) return std::unexpected(AppError::invalid_name("title cannot be empty"));
    d.title = std::string(title);
  }
  if (a.content) d.content = *a.content;
  if (a.synopsis) d.synopsis = *a.synopsis;
  if (a.card_title) d.card_title = std::string(trim_white_space(*a.card_title));
  if (a.icon) d.icon = std::string(trim_white_space(*a.icon));
  if (a.notes) d.notes = *a.notes;
  if (a.labels) d.labels = *a.labels;
  if (a.status) d.status = *a.status;
  if (a.word_goal) d.word_goal = std::min(*a.word_goal, MAX_WORD_GOAL);
  if (a.comments) d.comments = *a.comments;
  if (a.sheet) d.sheet = *a.sheet;
  if (a.remove_sheet) d.sheet.reset();
  if (a.card_pos && std::isfinite(a.card_pos->x) && std::isfinite(a.card_pos->y)) {
    // max then min keeps a negative zero as it is.
    const auto clamp = [](float f) { return std::min(std::max(f, 0.0f), CARD_POS_MAX); };
    d.card_pos = CardPos{clamp(a.card_pos->x), clamp(a.card_pos->y)};
  }
  if (a.clear_card_pos) d.card_pos.reset();
  d.word_count = content_word_count(d.content);
  d.modified_at = Timestamp::now();
  return UpdateApplied{a.content.has_value(), a.sheet.has_value()};
}

}  // namespace wrenmoor
