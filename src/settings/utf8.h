#pragma once
// Walking UTF-8 text one code point at a time.
#include <cstddef>
#include <optional>
#include <string_view>

namespace wrenmoor {

// The code point that starts at byte `i`, and `i` moved past it. A malformed
// or overlong sequence, a surrogate or a value beyond U+10FFFF gives nullopt
// and moves `i` one byte on.
std::optional<char32_t> next_code_point(std::string_view text, std::size_t& i);

bool is_valid_utf8(std::string_view text);

}  // namespace wrenmoor
