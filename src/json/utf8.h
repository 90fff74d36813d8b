#pragma once
// Well-formed UTF-8: the one check used by the JSON writer, path texts and
// the settings. A sequence is well formed when it is the shortest encoding
// of a scalar value (no surrogates, nothing beyond U+10FFFF).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace wrenmoor {

// The length of the well-formed sequence that starts at byte `i` (1 for
// ASCII), or 0 when it is malformed. Then `valid_prefix`, when given, gets
// the bytes of its longest valid beginning (at least 1): the piece a
// replacement character stands for.
std::size_t utf8_sequence_length(std::string_view text, std::size_t i, std::size_t* valid_prefix = nullptr);

// The code point that starts at byte `i`, and `i` moved past it. A malformed
// sequence gives nullopt and moves `i` one byte on.
std::optional<char32_t> next_code_point(std::string_view text, std::size_t& i);

bool is_valid_utf8(std::string_view text);

// The text with each malformed byte replaced by U+FFFD.
std::string replace_invalid_utf8(std::string_view text);

// How much of a text an error message echoes (an argument as passed, a
// value the reader refused): at most kEchoedCharacters characters, then
// "…" when there was more, so a huge argument never makes a huge message.
inline constexpr std::size_t kEchoedCharacters = 200;
std::string echoed(std::string_view text, std::size_t max_characters = kEchoedCharacters);

// The number of characters (a malformed byte counts as one).
std::size_t code_point_count(std::string_view text);

// Appends the UTF-8 form of a scalar value; a surrogate or a value beyond
// U+10FFFF becomes U+FFFD.
void append_utf8(std::string& out, char32_t c);

}  // namespace wrenmoor
