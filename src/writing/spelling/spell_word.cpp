#include "writing/spelling/spell_word.h"

#include <unicode/uchar.h>

#include "json/utf8.h"
#include "writing/text/chars.h"

namespace wrenmoor {

namespace {

constexpr char32_t kRightQuote = 0x2019;
constexpr std::string_view kRightQuoteUtf8 = "\xE2\x80\x99";

}  // namespace

bool is_spell_word_char(char32_t c) {
  if (c < 0x80) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '\'';
  }
  if (c == kRightQuote) return true;
  const auto cp = static_cast<UChar32>(c);
  return u_isUAlphabetic(cp) || (U_GET_GC_MASK(cp) & U_GC_N_MASK) != 0;
}

std::string normalize_spell_word(std::string_view word) {
  std::string buffer;
  return std::string(normalize_spell_word(word, buffer));
}

namespace {

bool is_ascii_word_char(char c) { return static_cast<unsigned char>(c) < 0x80 && is_spell_word_char(static_cast<char32_t>(c)); }

}  // namespace

std::string_view normalize_spell_word(std::string_view word, std::string& out) {
  // Most words need nothing: word characters at both ends, no U+2019.
  if (!word.empty() && is_ascii_word_char(word.front()) && is_ascii_word_char(word.back()) &&
      word.find('\xE2') == std::string_view::npos) {
    return word;
  }
  // Only the ends are looked at: characters inside stay whatever they are.
  std::size_t begin = 0;
  while (begin < word.size()) {
    std::size_t next = begin;
    auto c = next_code_point(word, next);
    if (c && is_spell_word_char(*c)) break;
    begin = next;
  }
  std::size_t end = word.size();
  while (end > begin) {
    std::size_t start = end;
    auto c = previous_code_point(word, start);
    if (c && is_spell_word_char(*c)) break;
    end = start;
  }
  std::string_view kept = word.substr(begin, end - begin);
  if (kept.find(kRightQuoteUtf8) == std::string_view::npos) return kept;
  out.clear();
  for (std::size_t found; (found = kept.find(kRightQuoteUtf8)) != std::string_view::npos;) {
    out.append(kept.substr(0, found));
    out.push_back('\'');
    kept.remove_prefix(found + kRightQuoteUtf8.size());
  }
  out.append(kept);
  return out;
}

}  // namespace wrenmoor
