#pragma once
// Full Unicode lower-casing, language-neutral: ICU's root case mapping, with
// the capital sigma in its final form by context and "İ" as two characters.
#include <cstddef>
#include <string>
#include <string_view>

namespace wrenmoor {

// Appends the lower-case form of `text`. Bytes that are not well-formed
// UTF-8 are copied unchanged.
void append_lower_case(std::string& out, std::string_view text);
std::string lower_case(std::string_view text);

// The UTF-8 length of the lower-case form of one character: the same in every
// context, since both forms of the small sigma are two bytes long.
std::size_t lower_case_length(char32_t c);

}  // namespace wrenmoor
