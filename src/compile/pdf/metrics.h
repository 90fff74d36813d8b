#pragma once
// The widths of the standard fonts, compiled in: every Courier face is 600
// thousandths of the size wide; Times and Helvetica use the Adobe metrics of
// their regular faces for ASCII (bold faces a fixed factor wider, italic ones
// as wide), and bytes from 0x80 up the width of a related ASCII letter.
#include <cstdint>

#include "compile/pdf/encoding.h"

namespace wrenmoor {

// The style of a run of PDF text.
struct RunStyle {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;
  bool code = false;
  bool sans = false;
  bool operator==(const RunStyle&) const = default;
};

// The width of a Windows-1252 byte in thousandths of the font size, as the
// standard font of this style is measured.
float glyph_width(FontFamily family, RunStyle style, unsigned char byte);

// The standard font resource (1 to 7) a run of this style is set in: 5 for
// code, 6 or 7 for sans, else 1 + bold + 2 × italic.
std::uint8_t standard_font_number(RunStyle style);

}  // namespace wrenmoor
