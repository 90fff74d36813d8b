#pragma once
// The change the page sends for one document: any subset of its editable
// members, with the rules that apply them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/read.h"
#include "json/value.h"
#include "base/error.h"
#include "project/model/document.h"

namespace wrenmoor {

inline constexpr std::uint32_t MAX_WORD_GOAL = 10000000;
inline constexpr float CARD_POS_MAX = 20000.0f;

// A member that is absent (or null) is not given.
struct UpdateDocumentArgs {
  std::string id;
  std::optional<std::string> title;
  std::optional<RichDoc> content;
  std::optional<std::string> synopsis;
  std::optional<std::string> card_title;
  std::optional<std::string> icon;
  std::optional<std::string> notes;
  std::optional<std::vector<std::string>> labels;
  std::optional<std::string> status;
  std::optional<std::uint32_t> word_goal;
  std::optional<std::vector<Comment>> comments;
  std::optional<Sheet> sheet;
  bool remove_sheet = false;
  std::optional<CardPos> card_pos;  // may hold coordinates beyond the f32 range
  bool clear_card_pos = false;
};

json::Result<UpdateDocumentArgs> read_update_document_args(const json::Node& v);

json::Result<std::optional<RichDoc>> rich_doc_from_value(const json::Node& v);
json::Result<std::optional<std::vector<Comment>>> comments_from_value(const json::Node& v);
json::Result<std::optional<Sheet>> sheet_from_value(const json::Node& v);
json::Result<std::optional<CardPos>> card_pos_from_value(const json::Node& v);

struct UpdateApplied {
  bool content_given = false;
  bool sheet_given = false;
};

// Applies the members in their fixed order, then recounts the words and
// stamps the document. A blank title changes nothing.
AppResult<UpdateApplied> apply_document_update(Document& document, const UpdateDocumentArgs& args);

}  // namespace wrenmoor
