#pragma once
// Parsed JSON values. Objects keep their member order; a member named twice
// keeps its last value in the place of the first.
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace wrenmoor::json {

using Value = nlohmann::ordered_json;

// Parses one JSON text. The error is the parser's message ending in
// " at line L column C".
std::expected<Value, std::string> parse(std::string_view text);

// A member name that stood twice in one object: the JSON pointer of that
// object ("" for the top level, "/args", "/items/0") and the name.
struct DuplicateMember {
  std::string object_pointer;
  std::string name;
};

struct ParsedText {
  Value value;
  std::vector<DuplicateMember> duplicates;  // in text order
};

// As parse, also listing the repeated member names (for readers that must
// refuse them, such as command arguments).
std::expected<ParsedText, std::string> parse_noting_duplicates(std::string_view text);

// " at line L column C" for the byte at `index` of `text` (1-based; an index
// past the end counts as the end).
std::string position_text(std::string_view text, std::size_t index);

}  // namespace wrenmoor::json
