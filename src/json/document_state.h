#pragma once
// What a json::Document holds (private to src/json): simdjson's parsed
// form of the text, or the tree built by the reference parser for the few
// texts that simdjson refuses or reads otherwise.
#include <cstdint>
#include <deque>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <simdjson.h>

#include "json/node.h"
#include "json/value.h"

namespace wrenmoor::json {

struct DocumentState {
  simdjson::dom::document dom;
  std::optional<Value> tree;  // set: the whole text is this tree

  // Trees handed out by Node's conversion, kept for the Document's life.
  mutable std::deque<Value> converted;
  // Objects with many members: their distinct members, (name place, value
  // place) in first-name order, worked out on first need.
  mutable std::unordered_map<std::uint32_t, std::vector<std::pair<std::uint32_t, std::uint32_t>>> distinct;
};

// The tree of a document's value; repeated names keep their last value in
// the place of the first and, when `duplicates` is given, are listed there
// (the object's JSON pointer below `pointer`, and the name) in text order.
Value to_tree(const DocumentState& document, std::uint32_t index, std::vector<DuplicateMember>* duplicates,
              std::string pointer = {});

// Parses a text into a document state: simdjson, or the reference parser
// for what simdjson refuses or would read differently. `padded`: the text's
// buffer has Document::kPadding readable bytes behind it. With `duplicates`,
// a tree built by the reference parser lists its repeated names there.
std::expected<std::unique_ptr<DocumentState>, std::string> parse_state(std::string_view text, bool padded,
                                                                       std::vector<DuplicateMember>* duplicates);

// The parser that decides on every text simdjson cannot take: nlohmann's,
// with the texts of its refusals, a bare -0 read as the float -0.0 and
// nesting bounded.
std::expected<Value, std::string> reference_parse(std::string_view text, std::vector<DuplicateMember>* duplicates);

}  // namespace wrenmoor::json
