#include "writing/text/lower_case.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "json/utf8.h"
#include "writing/text/chars.h"

namespace wrenmoor {

namespace {

// ICU's full lower-case mapping differs from its simple per-character one
// only in U+0130 (to "i" and a combining dot) and in the final form of the
// capital sigma; both are handled here, the rest is u_tolower.
constexpr char32_t kCapitalDottedI = 0x0130;
constexpr char32_t kCapitalSigma = 0x03A3;
constexpr char32_t kSmallSigma = 0x03C3;
constexpr char32_t kFinalSigma = 0x03C2;
constexpr std::string_view kDottedILower = "i\xCC\x87";

constexpr std::array<char, 128> kAsciiLower = [] {
  std::array<char, 128> t{};
  for (int c = 0; c < 128; ++c) t[c] = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return t;
}();

bool is_case_ignorable(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_CASE_IGNORABLE); }
bool is_cased(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_CASED); }

// Unicode's Final_Sigma: a cased letter before (case-ignorables skipped) and
// none after.
bool is_final_sigma(std::string_view text, std::size_t start, std::size_t end) {
  bool cased_before = false;
  for (std::size_t i = start; i > 0;) {
    auto c = previous_code_point(text, i);
    if (!c) break;
    if (is_case_ignorable(*c)) continue;
    cased_before = is_cased(*c);
    break;
  }
  if (!cased_before) return false;
  for (std::size_t i = end; i < text.size();) {
    auto c = next_code_point(text, i);
    if (!c) break;
    if (is_case_ignorable(*c)) continue;
    return !is_cased(*c);
  }
  return true;
}

void append_code_point(std::string& out, char32_t c) {
  char buffer[U8_MAX_LENGTH];
  std::size_t length = 0;
  U8_APPEND_UNSAFE(buffer, length, static_cast<UChar32>(c));
  out.append(buffer, length);
}

std::size_t lowered_length(char32_t c) {
  if (c == kCapitalDottedI) return kDottedILower.size();
  // Both sigma forms are two bytes long, so the context does not matter here.
  return static_cast<std::size_t>(U8_LENGTH(u_tolower(static_cast<UChar32>(c))));
}

// Eight ASCII bytes lower-cased at once: each byte in A..Z gains 0x20.
std::uint64_t lower_ascii_word(std::uint64_t x) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;
  const std::uint64_t at_least_a = x + kOnes * (0x80 - 'A');
  const std::uint64_t beyond_z = x + kOnes * (0x80 - 'Z' - 1);
  return x | (((at_least_a ^ beyond_z) & kHigh) >> 2);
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
    // The rest up to the next non-ASCII byte, less than eight bytes.
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) {
      out.push_back(kAsciiLower[static_cast<unsigned char>(text[i])]);
      ++i;
    }
    if (i >= text.size()) break;
    const std::size_t start = i;
    auto c = next_code_point(text, i);
    if (!c) {
      out.push_back(text[start]);
      continue;
    }
    if (*c == kCapitalDottedI) {
      out += kDottedILower;
    } else if (*c == kCapitalSigma) {
      append_code_point(out, is_final_sigma(text, start, i) ? kFinalSigma : kSmallSigma);
    } else {
      append_code_point(out, static_cast<char32_t>(u_tolower(static_cast<UChar32>(*c))));
    }
  }
}

std::string lower_case(std::string_view text) {
  std::string out;
  append_lower_case(out, text);
  return out;
}

std::size_t offset_before_lowering(std::string_view text, std::size_t lowered, bool round_up) {
  std::size_t source = 0, target = 0;
  while (source < text.size()) {
    if (target == lowered) return source;
    // ASCII keeps its length: a run is crossed in one step.
    std::size_t run = source;
    while (run < text.size() && static_cast<unsigned char>(text[run]) < 0x80) ++run;
    if (run > source) {
      if (target + (run - source) >= lowered) return source + (lowered - target);
      target += run - source;
      source = run;
      continue;
    }
    std::size_t next = source;
    auto c = next_code_point(text, next);
    const std::size_t length = c ? lowered_length(*c) : 1;
    if (target + length > lowered) return round_up ? next : source;
    target += length;
    source = next;
  }
  return text.size();
}

}  // namespace wrenmoor
