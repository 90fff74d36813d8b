/*
 * Checks, decodes and writes UTF-8 one sequence at a time. utf8_sequence_length holds the rules
 * for a well-formed sequence; decoding, counting, cutting and replacing all step through the text
 * with it, and a malformed byte moves them on by exactly one. Only whole-text validation goes to
 * simdjson instead.
 */
#include "json/utf8.h"

#include <simdjson.h>

namespace wrenmoor {

std::size_t utf8_sequence_length(std::string_view text, std::size_t i, std::size_t* valid_prefix) {
  // Reads the byte at once, so i must be below the text's size.
  const auto lead = static_cast<unsigned char>(text[i]);
  if (valid_prefix) *valid_prefix = 1;
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  if (lead == 0xE0) low = 0xA0;   // no overlong forms
  if (lead == 0xED) high = 0x9F;  // no surrogates
  if (lead == 0xF0) low = 0x90;   // no overlong forms
  if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  // Still zero for a stray continuation byte, for 0xC0 and 0xC1, which could only begin overlong
  // forms, and for 0xF5 and above.
  if (length == 0) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if (i + k >= text.size()) return 0;
    const auto c = static_cast<unsigned char>(text[i + k]);
    if (k == 1 ? (c < low || c > high) : (c < 0x80 || c > 0xBF)) return 0;
    // Grows with each accepted byte: E2 82 at the end of the text returns 0 with a prefix of 2.
    if (valid_prefix) *valid_prefix = k + 1;
  }
  return length;
}

std::optional<char32_t> next_code_point(std::string_view text, std::size_t& i) {
  const std::size_t length = utf8_sequence_length(text, i);
  if (length == 0) {
    // Moving on even here keeps the callers' loops from standing still.
    ++i;
    return std::nullopt;
  }
  // Indexed by sequence length; entry 0 is only a filler. For E2 82 AC, E2 & 0x0F is 2, and adding
  // six bits twice gives 0x82, then 0x20AC.
  static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t cp = static_cast<unsigned char>(text[i]) & kLeadBits[length];
  for (std::size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  i += length;
  return cp;
}

std::string echoed(std::string_view text, std::size_t max_characters) {
  std::size_t at = 0;
  for (std::size_t count = 0; at < text.size() && count < max_characters; ++count) (void)next_code_point(text, at);
  // A text of exactly max_characters ends here and is returned whole, without the ellipsis. A
  // longer one is cut between sequences, never inside one.
  if (at >= text.size()) return std::string(text);
  return std::string(text.substr(0, at)) + "\xE2\x80\xA6";
}

std::size_t code_point_count(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) (void)next_code_point(text, i);
  return count;
}

bool is_valid_utf8(std::string_view text) {
  // simdjson's validator: the same rules, many bytes at a time.
  return simdjson::validate_utf8(text.data(), text.size());
}

void append_utf8(std::string& out, char32_t c) {
  // Done first, so the branches below see only values that have a valid encoding.
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string replace_invalid_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = utf8_sequence_length(text, i);
    if (n == 0) {
      // Each malformed byte gets its own replacement: a truncated E2 82 becomes two U+FFFD. Three
      // bytes then stand for one, so the result can outgrow the reserved size.
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(text, i, n);
      i += n;
    }
  }
  return out;
}

}  // namespace wrenmoor
