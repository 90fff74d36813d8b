#include "project/model/word_count.h"

#include <array>

namespace wrenmoor {

namespace {

constexpr std::array<bool, 128> kAsciiSpace = [] {
  std::array<bool, 128> t{};
  for (char32_t c = 0x09; c <= 0x0D; ++c) t[c] = true;
  t[0x20] = true;
  return t;
}();

// Decodes one UTF-8 sequence starting at text[i] (a non-ASCII lead byte),
// advancing i. Malformed bytes count as one non-space character each.
char32_t decode_at(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  char32_t c = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    c = lead & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  if (i + length > text.size()) {
    ++i;
    return 0xFFFD;
  }
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char b = byte(i + k);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    c = (c << 6) | (b & 0x3F);
  }
  i += length;
  return c;
}

}  // namespace

bool is_white_space(char32_t c) {
  if (c < 128) return kAsciiSpace[c];
  switch (c) {
    case 0x85: case 0xA0: case 0x1680:
    case 0x2000: case 0x2001: case 0x2002: case 0x2003: case 0x2004: case 0x2005:
    case 0x2006: case 0x2007: case 0x2008: case 0x2009: case 0x200A:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return false;
  }
}

void WordCounter::feed(std::string_view text) {
  // Branch-free over ASCII: a word starts where a non-space follows a space.
  std::uint32_t words = words_;
  bool in_word = in_word_;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    const auto b = static_cast<unsigned char>(text[i]);
    bool space;
    if (b < 0x80) {
      space = kAsciiSpace[b];
      ++i;
    } else {
      space = is_white_space(decode_at(text, i));
    }
    words += static_cast<std::uint32_t>(!space & !in_word);
    in_word = !space;
  }
  words_ = words;
  in_word_ = in_word;
}

std::uint32_t count_words(std::string_view text) {
  WordCounter counter;
  counter.feed(text);
  return counter.words();
}

std::string_view trim_white_space(std::string_view text) {
  const auto next = [&](std::size_t& i) -> char32_t {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      ++i;
      return b;
    }
    return decode_at(text, i);
  };
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t after = begin;
    if (!is_white_space(next(after))) break;
    begin = after;
  }
  // From the end only as far as the white space goes, so that the cost does
  // not grow with the text.
  std::size_t end = text.size();
  while (end > begin) {
    std::size_t start = end - 1;
    while (start > begin && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    std::size_t after = start;
    const char32_t c = next(after);
    // A malformed tail is no white space.
    if (after != end || !is_white_space(c)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

}  // namespace wrenmoor
