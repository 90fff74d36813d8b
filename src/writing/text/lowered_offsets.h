#pragma once
// The way back from an offset in a lower-cased text (base/lower_case) to the
// text it came from.
#include <cstddef>
#include <string_view>

namespace wrenmoor {

// The byte offset in `text` of the character whose lower-case form holds
// byte `lowered` of lower_case(text): its start, or with `round_up` its end
// when `lowered` falls inside that form (İ lowers to two characters).
std::size_t offset_before_lowering(std::string_view text, std::size_t lowered, bool round_up);

}  // namespace wrenmoor
