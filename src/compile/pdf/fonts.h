#pragma once
// The fonts a PDF's text is set in. A manuscript within Windows-1252 uses
// the seven standard fonts, measured with their compiled-in metrics; one
// that holds any other character embeds subsets of real fonts for the whole
// file instead (Liberation, metric-compatible with the standard fonts, and
// DejaVu for the scripts Liberation lacks), so no character prints as "?".
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compile/pdf/encoding.h"
#include "compile/pdf/metrics.h"

namespace wrenmoor {

class EmbeddedFonts;

// The character a font sets for this one: a space for a tab, "?" for
// controls and non-characters, which no font draws.
char32_t settable(char32_t c);

// One character as set: the font resource ("/F{font}"), its code in that
// font's strings and its advance in thousandths of the font size.
struct Glyph {
  std::uint8_t font = 1;
  std::uint16_t code = 0;
  float units = 0;
  bool space = false;  // a word space, which justification stretches
};

// A piece of text in one font resource and style: the codes as the font's
// strings hold them, their advance, and how many of them are word spaces
// (which justification stretches).
struct Fragment {
  RunStyle style;
  std::uint8_t font = 1;
  std::string codes;
  double units = 0;
  int spaces = 0;
  std::uint8_t level = 0;  // bidirectional embedding level: odd reads right to left
};

// One character of a word waiting to be set.
struct WordChar {
  char32_t c;
  RunStyle style;
  std::uint8_t level;
};

class PdfFonts {
 public:
  // The standard fonts in Windows-1252.
  explicit PdfFonts(FontFamily family);
  // Embedded subsets; the standard fonts when no font file can be read.
  static PdfFonts embedding(FontFamily family);
  PdfFonts(PdfFonts&&) noexcept;
  PdfFonts& operator=(PdfFonts&&) noexcept;
  ~PdfFonts();

  FontFamily family() const { return family_; }
  bool embedded() const { return embedded_ != nullptr; }

  // Tab sets a space and other control characters a "?".
  Glyph glyph(char32_t c, RunStyle style) {
    // Printable ASCII in the standard fonts, by far the most common case.
    if (c >= 0x20 && c < 0x7F) {
      const int key = width_key(style);
      if (!embedded_) return {numbers_[key], static_cast<std::uint16_t>(c), widths_[key][c], c == U' '};
      if (ascii_known_[numbers_[key]][c]) return ascii_[numbers_[key]][c];
    }
    return other_glyph(c, style);
  }
  // The advance of one code of a fragment's font.
  float code_units(const Fragment& fragment, std::uint16_t code) const;
  // Codes are one byte in the standard fonts, two in embedded ones.
  std::size_t code_size() const { return embedded_ ? 2 : 1; }
  std::uint16_t code_at(const std::string& codes, std::size_t i) const;
  void append_code(std::string& codes, std::uint16_t code) const;
  // True for the code of the word space in that font.
  bool is_space(std::uint8_t font, std::uint16_t code) const;
  // Appends the glyph to the fragment (which must be in its font).
  void append(Fragment& fragment, const Glyph& glyph) const;

  // Writes the fragment's text and its show operator, each word space
  // widened by `word_space` points where the font's own word spacing (Tw,
  // which reaches one-byte spaces only) cannot.
  void append_show(std::string& out, const Fragment& fragment, double word_space, double size) const;

  // The set text of a string in one style, split where the font changes,
  // in visual order; at least one fragment.
  std::vector<Fragment> set(std::string_view text, RunStyle style);

  // Appends a word's fragments in reading order, each fragment's glyphs in
  // visual order: scripts that join or reorder are shaped, right-to-left
  // runs set right to left.
  void set_word(const std::vector<WordChar>& word, std::vector<Fragment>& out);

  // The characters no installed font draws (printed as "?").
  std::vector<char32_t> missing() const;

  EmbeddedFonts* embedded_fonts() const { return embedded_.get(); }

 private:
  static int width_key(RunStyle style) {
    return (style.bold ? 1 : 0) | (style.italic ? 2 : 0) | (style.code ? 4 : 0) | (style.sans ? 8 : 0);
  }
  Glyph other_glyph(char32_t c, RunStyle style);

  FontFamily family_;
  std::unique_ptr<EmbeddedFonts> embedded_;
  // The standard fonts' widths of every byte, per style that changes them
  // (bold, italic, code, sans), looked up once.
  std::array<std::array<float, 256>, 16> widths_{};
  std::array<std::uint8_t, 16> numbers_{};
  // Embedded: printable ASCII per font slot once first set.
  std::array<std::array<Glyph, 128>, 8> ascii_{};
  std::array<std::array<bool, 128>, 8> ascii_known_{};
};

// True for characters whose glyphs depend on their neighbours (joining,
// reordering and combining scripts), which are shaped rather than set one
// by one.
bool needs_shaping(char32_t c);
// The zero-width joiner and non-joiner, which only shaping reads.
inline bool is_joiner(char32_t c) { return c == 0x200C || c == 0x200D; }

// True for a character of a right-to-left script (or an embedding of one).
bool strong_right_to_left(char32_t c);

// Puts a line's fragments, given in reading order, in the order they are
// drawn left to right (the Unicode bidirectional algorithm's reversal of
// runs by level).
void visual_order(std::vector<Fragment>& fragments);
bool has_right_to_left(const std::vector<Fragment>& fragments);

// Fragment width in points at `size`.
inline double fragment_width(const Fragment& f, double size) { return f.units * size / 1000.0; }

}  // namespace wrenmoor
