#include "base/lower_case.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "base/log.h"

namespace wrenmoor {

namespace {

// ASCII characters that are neither cased nor case-ignorable end the context
// of the one conditional mapping (the final sigma): the text on either side
// of one lowers the same apart as together.
const std::array<bool, 128> kEndsCaseContext = [] {
  std::array<bool, 128> table{};
  for (UChar32 c = 0; c < 128; ++c) {
    table[static_cast<std::size_t>(c)] =
        !u_hasBinaryProperty(c, UCHAR_CASED) && !u_hasBinaryProperty(c, UCHAR_CASE_IGNORABLE);
  }
  return table;
}();

bool ends_case_context(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x80 && kEndsCaseContext[byte];
}

constexpr std::array<char, 128> kAsciiLower = [] {
  std::array<char, 128> t{};
  for (int c = 0; c < 128; ++c) t[static_cast<std::size_t>(c)] = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return t;
}();

// Eight ASCII bytes lower-cased at once: each byte in A..Z gains 0x20.
std::uint64_t lower_ascii_word(std::uint64_t x) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;
  const std::uint64_t at_least_a = x + kOnes * (0x80 - 'A');
  const std::uint64_t beyond_z = x + kOnes * (0x80 - 'Z' - 1);
  return x | (((at_least_a ^ beyond_z) & kHigh) >> 2);
}

// ICU copies ill-formed bytes unchanged; it fails only on a piece beyond
// 2 GiB, which no text of a project holds.
void append_mapped(std::string& out, std::string_view text) {
  icu::StringByteSink<std::string> sink(&out);
  UErrorCode status = U_ZERO_ERROR;
  icu::CaseMap::utf8ToLower("", 0, icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())), sink,
                            nullptr, status);
  if (U_FAILURE(status)) log::fatal("lower-case mapping failed");
}

// The end of the stretch that holds the non-ASCII byte at `i`: the next byte
// that ends the case context, or a later one when more non-ASCII text
// follows closely, since one call of ICU costs about as much as mapping a
// dozen bytes.
std::size_t stretch_end(std::string_view text, std::size_t i) {
  constexpr std::size_t kJoinedGap = 16;
  std::size_t end = i;
  for (;;) {
    while (end < text.size() && !ends_case_context(text[end])) ++end;
    const std::size_t gap_end = std::min(text.size(), end + kJoinedGap);
    std::size_t next = end;
    while (next < gap_end && static_cast<unsigned char>(text[next]) < 0x80) ++next;
    if (next == gap_end) return end;
    end = next;
  }
}

}  // namespace

void append_lower_case(std::string& out, std::string_view text) {
  out.reserve(out.size() + text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // ASCII goes eight bytes at a time, then byte by byte.
    std::uint64_t chunk;
    while (i + 8 <= text.size()) {
      std::memcpy(&chunk, text.data() + i, 8);
      if (chunk & 0x8080808080808080ull) break;
      chunk = lower_ascii_word(chunk);
      out.append(reinterpret_cast<const char*>(&chunk), 8);
      i += 8;
    }
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) {
      out.push_back(kAsciiLower[static_cast<unsigned char>(text[i])]);
      ++i;
    }
    if (i >= text.size()) break;
    // The stretch around the non-ASCII byte, between bytes that end the case
    // context, goes to ICU whole; its ASCII start is taken back first.
    std::size_t start = i;
    while (start > 0 && !ends_case_context(text[start - 1])) --start;
    out.resize(out.size() - (i - start));
    std::size_t end = stretch_end(text, i);
    append_mapped(out, text.substr(start, end - start));
    i = end;
  }
}

std::string lower_case(std::string_view text) {
  std::string out;
  append_lower_case(out, text);
  return out;
}

std::size_t lower_case_length(char32_t c) {
  if (c < 0x80) return 1;
  char buffer[U8_MAX_LENGTH];
  std::size_t length = 0;
  U8_APPEND_UNSAFE(buffer, length, static_cast<UChar32>(c));
  std::string lowered;
  append_mapped(lowered, std::string_view(buffer, length));
  return lowered.size();
}

}  // namespace wrenmoor
