#pragma once
// Full Unicode lower-casing, language-neutral (ICU's root mapping), and the
// way back from an offset in the lowered text to the text it came from.
#include <cstddef>
#include <string>
#include <string_view>

namespace wrenmoor {

// Appends the lower-case form of `text`. Bytes that are not well-formed
// UTF-8 are copied unchanged.
void append_lower_case(std::string& out, std::string_view text);
std::string lower_case(std::string_view text);

// The byte offset in `text` of the character whose lower-case form holds
// byte `lowered` of lower_case(text): its start, or with `round_up` its end
// when `lowered` falls inside that form (İ lowers to two characters).
std::size_t offset_before_lowering(std::string_view text, std::size_t lowered, bool round_up);

}  // namespace wrenmoor
