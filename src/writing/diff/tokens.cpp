/*
 * Cuts a text into views without copying: lines by looking for line feeds, tokens by grouping
 * neighbouring characters of one class. Bytes below 128 get their class from a table, and other
 * characters are decoded and classified by their Unicode properties. The pieces lie end to end in
 * the text, which lets a caller rejoin neighbours by pointer.
 */
#include "writing/diff/tokens.h"

#include <unicode/uchar.h>

#include <array>
#include <cstdint>

#include "json/utf8.h"
#include "project/model/word_count.h"

namespace wrenmoor {

namespace {

enum class CharClass : std::uint8_t { Word, Space, Other };

CharClass classify(char32_t c) {
  // Apostrophes are neither letters nor numbers by property, so they are tested first; this keeps
  // "don't" one token.
  if (c == U'\'' || c == U'\u2019') return CharClass::Word;
  if (is_white_space(c)) return CharClass::Space;
  const auto code = static_cast<UChar32>(c);
  if (u_hasBinaryProperty(code, UCHAR_ALPHABETIC) || (U_GET_GC_MASK(code) & U_GC_N_MASK) != 0) return CharClass::Word;
  return CharClass::Other;
}

// Most prose is ASCII: its classes come from a table.
constexpr std::array<CharClass, 128> kAscii = [] {
  std::array<CharClass, 128> table{};
  for (char32_t c = 0; c < 128; ++c) {
    const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '\'';
    const bool space = (c >= 0x09 && c <= 0x0D) || c == 0x20;
    table[c] = word ? CharClass::Word : space ? CharClass::Space : CharClass::Other;
  }
  return table;
}();

// The class of the character at `i`, and `i` moved past it.
CharClass next_class(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 128) {
    ++i;
    return kAscii[lead];
  }
  const auto c = next_code_point(text, i);
  // Bytes that do not decode count as Other, so they never join a word or a white space run.
  return c ? classify(*c) : CharClass::Other;
}

}  // namespace

std::vector<std::string_view> split_lines_keep_newline(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // "a\nb" gives "a\n" and "b", "a\n" gives one line, and an empty text gives none.
  while (start < text.size()) {
    const std::size_t feed = text.find('\n', start);
    const std::size_t end = feed == std::string_view::npos ? text.size() : feed + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

std::vector<std::string_view> tokenize_diff_words(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = i;
    const CharClass kind = next_class(text, i);
    if (kind != CharClass::Other) {
      std::size_t end = i;
      while (end < text.size()) {
        // The look-ahead moves a copy of the index, so the character that ends the run is left to
        // start the next token. "it's 5!" becomes "it's", " ", "5" and "!".
        std::size_t next = end;
        if (next_class(text, next) != kind) break;
        end = next;
      }
      i = end;
    }
    tokens.push_back(text.substr(start, i - start));
  }
  return tokens;
}

}  // namespace wrenmoor
