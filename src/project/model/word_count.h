#pragma once
// Word counting and trimming over the Unicode White_Space set.
#include <cstdint>
#include <string_view>

namespace wrenmoor {

// The 25 code points of the Unicode White_Space property.
bool is_white_space(char32_t c);

// Maximal runs of non-white-space characters in UTF-8 text.
std::uint32_t count_words(std::string_view text);

// Counts words over text given in pieces, as if the pieces were joined: a
// word may run from one piece into the next. Each piece is whole UTF-8.
class WordCounter {
 public:
  void feed(std::string_view text);
  void break_word() { in_word_ = false; }  // white space between pieces
  std::uint32_t words() const { return words_; }

 private:
  std::uint32_t words_ = 0;
  bool in_word_ = false;
};

// The text without white space at either end.
std::string_view trim_white_space(std::string_view text);

}  // namespace wrenmoor
