#pragma once
// What the PDF's text is made of: the font family chosen from the settings,
// text as Windows-1252 bytes for the standard fonts (WinAnsiEncoding), and
// PDF string operands.
#include <cstdint>
#include <string>
#include <string_view>

namespace wrenmoor {

enum class FontFamily : std::uint8_t { Courier = 0, Times = 1, Helvetica = 2 };

// "courier", "mono" or "typewriter" in the name: Courier; else "arial",
// "helvetica", "sans" or "segoe": Helvetica; else Times.
FontFamily font_family_index(std::string_view font_family);

// The Windows-1252 byte of a code point; tab gives a space, anything the
// code page lacks (controls included) "?".
char win_ansi_byte(char32_t c);

// True when the code point has a byte of its own in Windows-1252 (tab and
// the controls, which print as a space or "?" whatever the font, count too).
bool in_win_ansi(char32_t c);

// The text's bytes; carriage returns and line feeds are dropped.
std::string to_win_ansi(std::string_view text);

// A literal string: parentheses and backslashes escaped.
void append_pdf_string(std::string& out, std::string_view bytes);
std::string pdf_string(std::string_view bytes);

// A hexadecimal string: "<" two upper-case digits per byte ">".
void append_pdf_hex_string(std::string& out, std::string_view bytes);
// The digits alone.
void append_hex_digits(std::string& out, std::string_view bytes);

// A text string for the document information: UTF-16BE after a byte-order
// mark, as hexadecimal (readers take other strings as PDFDocEncoding);
// carriage returns and line feeds are dropped and the empty text is "()".
std::string pdf_text_string(std::string_view text);

}  // namespace wrenmoor
