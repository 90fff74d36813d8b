#include "writing/text/chars.h"

#include "json/utf8.h"

namespace wrenmoor {

namespace {

bool is_continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

std::string_view take_chars(std::string_view text, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t taken = 0; i < text.size() && taken < n; ++taken) i = next_char_boundary(text, i);
  return text.substr(0, i);
}

std::string_view last_chars(std::string_view text, std::size_t n) {
  std::size_t i = text.size();
  for (std::size_t taken = 0; i > 0 && taken < n; ++taken) {
    --i;
    while (i > 0 && is_continuation(text[i])) --i;
  }
  return text.substr(i);
}

std::size_t floor_char_boundary(std::string_view text, std::size_t offset) {
  if (offset >= text.size()) return text.size();
  while (offset > 0 && is_continuation(text[offset])) --offset;
  return offset;
}

std::size_t ceil_char_boundary(std::string_view text, std::size_t offset) {
  if (offset >= text.size()) return text.size();
  while (offset < text.size() && is_continuation(text[offset])) ++offset;
  return offset;
}

std::size_t next_char_boundary(std::string_view text, std::size_t offset) {
  if (offset >= text.size()) return text.size();
  ++offset;
  while (offset < text.size() && is_continuation(text[offset])) ++offset;
  return offset;
}

std::optional<char32_t> previous_code_point(std::string_view text, std::size_t& end) {
  std::size_t start = end;
  do {
    --start;
  } while (start > 0 && end - start < 4 && is_continuation(text[start]));
  std::size_t i = start;
  auto c = next_code_point(text, i);
  if (!c || i != end) {
    end -= 1;
    return std::nullopt;
  }
  end = start;
  return c;
}

}  // namespace wrenmoor
