#pragma once
// Unicode lower case, for comparing names and titles without regard to
// letter case.
#include <string>
#include <string_view>

namespace wrenmoor {

// The full Unicode lower case of well-formed UTF-8 text.
std::string unicode_lower_case(std::string_view text);

}  // namespace wrenmoor
