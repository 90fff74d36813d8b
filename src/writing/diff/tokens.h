#pragma once
// The pieces a comparison works on: lines, and inside changed lines the
// word-level tokens. Both are views into the text they were cut from.
#include <string_view>
#include <vector>

namespace wrenmoor {

// Cut after every line feed, each line keeping its own; a last piece
// without one is a line when it is not empty. A carriage return stays in its
// line.
std::vector<std::string_view> split_lines_keep_newline(std::string_view text);

// Maximal runs of word characters (letters, numbers, the apostrophes U+0027
// and U+2019), maximal runs of white space, and every other character on its
// own. Joined they give the text back; a malformed UTF-8 byte is a token of
// its own.
std::vector<std::string_view> tokenize_diff_words(std::string_view text);

}  // namespace wrenmoor
