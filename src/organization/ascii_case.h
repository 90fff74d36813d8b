#pragma once
// ASCII-only case folding: A–Z read as a–z, every other byte unchanged.
// Label and status names, collection queries, link titles and timeline
// dates compare this way, so an accented capital never meets its small letter.
#include <string>
#include <string_view>

namespace wrenmoor {

inline char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

void ascii_lower_in_place(std::string& text);
std::string ascii_lowercase(std::string_view text);

// Same length and equal bytes once A–Z are read as a–z.
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b);

}  // namespace wrenmoor
