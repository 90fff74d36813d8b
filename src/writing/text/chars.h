#pragma once
// Character-wise cuts of UTF-8 text: limits that a reader sees are counted
// in characters (Unicode scalar values) and no cut falls inside one.
#include <cstddef>
#include <optional>
#include <string_view>

namespace wrenmoor {

// The first n characters of the text.
std::string_view take_chars(std::string_view text, std::size_t n);
// The last n characters of the text.
std::string_view last_chars(std::string_view text, std::size_t n);

// A byte offset moved back to the first byte of the character it falls in.
std::size_t floor_char_boundary(std::string_view text, std::size_t offset);
// A byte offset moved forward past the character it falls in.
std::size_t ceil_char_boundary(std::string_view text, std::size_t offset);
// The offset just past the character that starts at `offset`.
std::size_t next_char_boundary(std::string_view text, std::size_t offset);

// The code point that ends just before byte `end`, and `end` moved to its
// start; a malformed byte gives nullopt and moves `end` back by one.
std::optional<char32_t> previous_code_point(std::string_view text, std::size_t& end);

}  // namespace wrenmoor
