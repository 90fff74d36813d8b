/*
 * Turns text into the byte and string forms a PDF takes: Windows-1252 bytes, escaped literal
 * strings, hex strings and UTF-16 text strings. to_win_ansi() replaces what the encoding lacks
 * with "?", while pdf_text_string() goes from UTF-8 to UTF-16 and so keeps characters outside it.
 * Both drop line breaks.
 */
#include "compile/pdf/encoding.h"

#include <array>

#include "json/utf8.h"
#include "base/lower_case.h"

namespace wrenmoor {

namespace {

// The code points Windows-1252 places at 0x80 to 0x9F (0 where it has none).
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

constexpr char kHex[] = "0123456789ABCDEF";

}  // namespace

// The order decides for mixed names: "DejaVu Sans Mono" holds both "mono" and "sans" and becomes
// Courier. A name that matches nothing, or is empty, becomes Times.
FontFamily font_family_index(std::string_view font_family) {
  const std::string name = lower_case(font_family);
  const auto holds = [&](std::string_view part) { return name.find(part) != std::string::npos; };
  if (holds("courier") || holds("mono") || holds("typewriter")) return FontFamily::Courier;
  if (holds("arial") || holds("helvetica") || holds("sans") || holds("segoe")) return FontFamily::Helvetica;
  return FontFamily::Times;
}

char win_ansi_byte(char32_t c) {
  if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  if (c == U'\t') return ' ';
  if (c >= 0x100) {
    // The table index is the offset from 0x80: U+2014 sits at index 23 and gives 0x97. Unassigned
    // entries are 0 and can't match here.
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
      if (kHighControls[i] == c) return static_cast<char>(0x80 + i);
    }
  }
  return '?';
}

// "?" lies below 0x100, so for a higher character a "?" can only mean it has no place.
bool in_win_ansi(char32_t c) { return c < 0x100 || win_ansi_byte(c) != '?'; }

std::string to_win_ansi(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = next_code_point(text, i);
    if (c && (*c == U'\r' || *c == U'\n')) continue;
    out += c ? win_ansi_byte(*c) : '?';
  }
  return out;
}

void append_pdf_string(std::string& out, std::string_view bytes) {
  out += '(';
  for (const char b : bytes) {
    if (b == '(' || b == ')' || b == '\\') out += '\\';
    out += b;
  }
  out += ')';
}

std::string pdf_string(std::string_view bytes) {
  std::string out;
  append_pdf_string(out, bytes);
  return out;
}

void append_hex_digits(std::string& out, std::string_view bytes) {
  for (const char b : bytes) {
    const auto u = static_cast<unsigned char>(b);
    out += kHex[u >> 4];
    out += kHex[u & 15];
  }
}

void append_pdf_hex_string(std::string& out, std::string_view bytes) {
  out += '<';
  append_hex_digits(out, bytes);
  out += '>';
}

std::string pdf_text_string(std::string_view text) {
  // FE FF marks the string as big-endian UTF-16.
  std::string utf16 = "\xFE\xFF";
  const auto unit = [&](char32_t u) {
    utf16 += static_cast<char>(u >> 8);
    utf16 += static_cast<char>(u & 0xFF);
  };
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = next_code_point(text, i).value_or(0xFFFD);
    if (c == U'\r' || c == U'\n') continue;
    if (c >= 0x10000) {
      unit(0xD800 + ((c - 0x10000) >> 10));
      unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      unit(c);
    }
  }
  // Only the byte order mark was written, so there is no text to encode.
  if (utf16.size() == 2) return "()";
  std::string out;
  append_pdf_hex_string(out, utf16);
  return out;
}

}  // namespace wrenmoor
