#pragma once
// ASCII letter case, for names and keywords that formats define in ASCII
// (file extensions, RTF and XML keywords, URL schemes).
#include <string>
#include <string_view>

namespace wrenmoor {

std::string ascii_lower(std::string_view text);
std::string ascii_upper(std::string_view text);
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);

}  // namespace wrenmoor
