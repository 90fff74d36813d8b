#include "artwork/path.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace wrenmoor {
namespace {

// The code point at `i` and the offset after it; a broken byte counts as one
// code point that is no letter.
std::pair<UChar32, std::size_t> next_code_point(std::string_view text, std::size_t i) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  auto at = static_cast<std::int32_t>(i);
  UChar32 c = 0;
  U8_NEXT(bytes, at, length, c);
  return {c, static_cast<std::size_t>(at)};
}

bool is_letter(UChar32 c) { return c >= 0 && u_isalpha(c); }

// A finite decimal number filling the whole piece (a leading "+" allowed).
std::optional<float> read_number(std::string_view piece) {
  if (piece.starts_with('+')) piece.remove_prefix(1);
  if (piece.empty()) return std::nullopt;
  float value = 0;
  const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  if (ec != std::errc() || end != piece.data() + piece.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::vector<float> read_numbers(std::string_view arguments) {
  std::vector<float> numbers;
  std::size_t start = 0;
  while (start <= arguments.size()) {
    std::size_t stop = arguments.find_first_of(" ,", start);
    if (stop == std::string_view::npos) stop = arguments.size();
    if (auto n = read_number(arguments.substr(start, stop - start))) numbers.push_back(*n);
    start = stop + 1;
  }
  return numbers;
}

std::optional<PathSegment> segment_of(UChar32 letter, const std::vector<float>& n) {
  if (letter == 'M' && n.size() == 2) return segment::MoveTo{n[0], n[1]};
  if (letter == 'L' && n.size() == 2) return segment::LineTo{n[0], n[1]};
  if (letter == 'C' && n.size() == 6) return segment::CurveTo{n[0], n[1], n[2], n[3], n[4], n[5]};
  if (letter == 'Z' && n.empty()) return segment::Close{};
  return std::nullopt;
}

}  // namespace

std::vector<PathSegment> parse_path(std::string_view d) {
  std::vector<PathSegment> segments;
  std::size_t i = 0;
  while (i < d.size()) {
    const auto [letter, after_letter] = next_code_point(d, i);
    std::size_t end = after_letter;
    while (end < d.size()) {
      const auto [c, next] = next_code_point(d, end);
      if (is_letter(c)) break;
      end = next;
    }
    if (auto s = segment_of(letter, read_numbers(d.substr(after_letter, end - after_letter)))) segments.push_back(*s);
    i = end;
  }
  return segments;
}

}  // namespace wrenmoor
