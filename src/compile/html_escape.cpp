/*
 * Escapes text by copying plain stretches whole and breaking off only at a character that must be
 * replaced or dropped. Multi-byte sequences are decoded on the way, so that broken and forbidden
 * ones can be singled out.
 */
#include "compile/html_escape.h"

#include "json/utf8.h"

namespace wrenmoor {

bool is_forbidden_in_markup(char32_t c) {
  if (c < 0x20) return c != '\t' && c != '\n';
  if (c >= 0x7F && c <= 0x9F) return true;
  if (c >= 0xFDD0 && c <= 0xFDEF) return true;
  // Matches the last two code points of every plane: 0x1FFFE and 0x1FFFF both give 0xFFFE under
  // the mask.
  return (c & 0xFFFE) == 0xFFFE;
}

void append_html_escaped(std::string& out, std::string_view text) {
  std::size_t i = 0;
  std::size_t plain = 0;  // start of the run copied as it is
  const auto flush = [&](std::size_t end) { out.append(text.data() + plain, end - plain); };
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x80) {
      std::size_t valid_prefix = 0;
      const std::size_t length = utf8_sequence_length(text, i, &valid_prefix);
      if (length == 0) {
        flush(i);
        out += "\xEF\xBF\xBD";
        // Skips the broken part as one unit; `valid_prefix` must be at least 1 here, or the loop
        // would not advance.
        i += valid_prefix;
        plain = i;
        continue;
      }
      std::size_t at = i;
      const char32_t c = next_code_point(text, at).value_or(0xFFFD);
      if (is_forbidden_in_markup(c)) {
        flush(i);
        plain = at;
      }
      i = at;
      continue;
    }
    const char* reference = nullptr;
    switch (byte) {
      case '"': reference = "&quot;"; break;
      case '&': reference = "&amp;"; break;
      case '\'': reference = "&#39;"; break;
      case '<': reference = "&lt;"; break;
      case '>': reference = "&gt;"; break;
      // "a\r\nb" and "a\rb" both become "a\nb": in the pair the line feed is copied by the next
      // step.
      case '\r': reference = (i + 1 < text.size() && text[i + 1] == '\n') ? "" : "\n"; break;
      default:
        // An empty reference differs from a null one: it drops the byte.
        if (is_forbidden_in_markup(byte)) reference = "";
        break;
    }
    if (reference) {
      flush(i);
      out += reference;
      plain = i + 1;
    }
    ++i;
  }
  flush(i);
}

std::string html_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  append_html_escaped(out, text);
  return out;
}

}  // namespace wrenmoor
