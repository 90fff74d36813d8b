/*
 * Gives the width of a Windows-1252 byte in thousandths of the font size. Two tables hold the
 * regular Times and Helvetica widths of printable ASCII; other bytes borrow the width of a similar
 * ASCII character or take a fixed one, and bold is scaled up by a factor. glyph_width() chooses
 * the table from family and style, while standard_font_number() numbers the font from the style
 * alone.
 */
#include "compile/pdf/metrics.h"

#include <algorithm>
#include <array>

namespace wrenmoor {

namespace {

using Table = std::array<std::uint16_t, 95>;  // 0x20 to 0x7E

// Times-Roman and Helvetica under WinAnsiEncoding (0x27 the straight quote,
// 0x60 the grave).
constexpr Table kTimes = {
    250, 333, 408, 500, 500, 833, 778, 180, 333, 333, 500, 564, 250, 333, 250, 278,  // space to /
    500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 278, 278, 564, 564, 564, 444,  // 0 to ?
    921, 722, 667, 667, 722, 611, 556, 722, 722, 333, 389, 722, 611, 889, 722, 722,  // @ to O
    556, 722, 667, 556, 611, 722, 722, 944, 722, 722, 611, 333, 278, 333, 469, 500,  // P to _
    333, 444, 500, 444, 500, 444, 333, 500, 500, 278, 278, 500, 278, 778, 500, 500,  // ` to o
    500, 500, 333, 389, 278, 500, 500, 722, 500, 500, 444, 480, 200, 480, 541};      // p to ~
constexpr Table kHelvetica = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};

// The character must lie in 0x20 to 0x7E, for the index is not checked: A is 0x41, entry 33, 722
// in Times.
float ascii_width(const Table& table, char c) { return table[static_cast<unsigned char>(c) - 0x20]; }

// The ASCII letter whose width a byte from 0xC0 up takes.
char letter_of(unsigned char byte) {
  static constexpr std::string_view kUpper = "AAAAAAACEEEEIIIIDNOOOOO?OUUUUYPB";  // 0xC0 to 0xDF
  static constexpr std::string_view kLower = "aaaaaaaceeeeiiiionooooo?ouuuuypy";  // 0xE0 to 0xFF
  // Takes bytes from 0xC0 up only; 0xE9 is index 9 of kLower, an e, 444 wide in Times.
  return byte >= 0xE0 ? kLower[byte - 0xE0] : kUpper[byte - 0xC0];
}

float table_width(const Table& t, unsigned char byte) {
  if (byte >= 0x20 && byte <= 0x7E) return ascii_width(t, static_cast<char>(byte));
  switch (byte) {
    case 0x82: case 0x91: case 0x92: return ascii_width(t, '\'');
    // The floor of 444 applies in both tables, whose straight double quotes are 408 and 355.
    case 0x84: case 0x93: case 0x94: return std::max(ascii_width(t, '"'), 444.0f);
    case 0x85: case 0x89: case 0x97: return 1000;
    case 0x8A: return ascii_width(t, 'S');
    case 0x9A: return ascii_width(t, 's');
    case 0x8E: return ascii_width(t, 'Z');
    case 0x9E: return ascii_width(t, 'z');
    case 0x9F: case 0xDD: return ascii_width(t, 'Y');
    case 0x8C: case 0xC6: return 1.3f * ascii_width(t, 'A');
    case 0x9C: case 0xE6: return 1.5f * ascii_width(t, 'a');
    case 0x95: return 350;
    case 0x96: return 500;
    case 0xA0: return ascii_width(t, ' ');
    case 0xA1: return ascii_width(t, '!');
    case 0xBF: return ascii_width(t, '?');
    case 0xD7: case 0xF7: return 556;  // × and ÷ have no letter
    default: break;
  }
  // The switch has to come first: it takes the bytes that letter_of() would answer with a question
  // mark, or with a plain A or a for a ligature.
  if (byte >= 0xC0) return ascii_width(t, letter_of(byte));
  return 556;
}

}  // namespace

float glyph_width(FontFamily family, RunStyle style, unsigned char byte) {
  if (style.code) return 600;
  if (family == FontFamily::Courier && !style.sans) return 600;
  // A Courier family gets this far only when sans is set, and then uses the Helvetica table.
  const bool times = family == FontFamily::Times && !style.sans;
  const float width = table_width(times ? kTimes : kHelvetica, byte);
  if (!style.bold) return width;
  // Bold takes the A of Times from 722 to about 765.
  return width * (times ? 1.06f : 1.07f);
}

std::uint8_t standard_font_number(RunStyle style) {
  if (style.code) return 5;
  if (style.sans) return static_cast<std::uint8_t>(6 + style.italic);
  // Upright is 1, bold 2, italic 3 and bold italic 4; with 5 to 7 above, the results stay within
  // the eight slots of PdfFonts::ascii_.
  return static_cast<std::uint8_t>(1 + style.bold + 2 * style.italic);
}

}  // namespace wrenmoor
