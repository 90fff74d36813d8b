#pragma once
// Parsed JSON values. Objects keep their member order; a member named twice
// keeps its last value in the place of the first.
#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace wrenmoor::json {

using Value = nlohmann::ordered_json;

// Parses one JSON text. The error is the parser's message ending in
// " at line L column C".
std::expected<Value, std::string> parse(std::string_view text);

}  // namespace wrenmoor::json
