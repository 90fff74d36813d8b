#pragma once
// Word counting and trimming over the Unicode White_Space set.
#include <cstdint>
#include <string_view>

namespace wrenmoor {

// The 25 code points of the Unicode White_Space property.
bool is_white_space(char32_t c);

// Maximal runs of non-white-space characters in UTF-8 text.
std::uint32_t count_words(std::string_view text);

// The text without white space at either end.
std::string_view trim_white_space(std::string_view text);

}  // namespace wrenmoor
