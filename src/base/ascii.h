#pragma once
// ASCII-only letter case: A–Z read as a–z, every other byte unchanged. For
// what formats define in ASCII (file extensions, RTF and XML keywords, URL
// schemes) and for names that compare this way (labels, statuses, link
// titles), so that an accented capital never meets its small letter.
#include <string>
#include <string_view>

namespace wrenmoor {

inline char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
inline char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

void ascii_lower_in_place(std::string& text);
std::string ascii_lowercase(std::string_view text);
std::string ascii_uppercase(std::string_view text);

// Same length and equal bytes once A–Z are read as a–z.
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b);

}  // namespace wrenmoor
