/*
 * Turns characters into font codes with widths, and writes those codes as PDF show operators. A
 * PdfFonts object works in one of two modes: without embedded_ it uses one-byte Windows-1252 codes
 * measured from tables filled in the constructor, and with it two-byte codes from EmbeddedFonts.
 * Glyphs collect into fragments of one font, set either straight from a string or word by word for
 * the paragraph scanner in layout.cpp. Reordering by level comes last, on finished fragments.
 */
#include "compile/pdf/fonts.h"

#include <algorithm>

#include <fmt/format.h>
#include <unicode/uchar.h>

#include "compile/pdf/embedded_fonts.h"
#include "compile/pdf/layout.h"
#include "json/utf8.h"

namespace wrenmoor {

// Each key packs four style flags in the bit order width_key() uses, so the two must change
// together; bold italic is 1 + 2 = 3.
PdfFonts::PdfFonts(FontFamily family) : family_(family) {
  for (int key = 0; key < 16; ++key) {
    RunStyle style;
    style.bold = (key & 1) != 0;
    style.italic = (key & 2) != 0;
    style.code = (key & 4) != 0;
    style.sans = (key & 8) != 0;
    numbers_[key] = standard_font_number(style);
    for (int byte = 0; byte < 256; ++byte) widths_[key][byte] = glyph_width(family, style, static_cast<unsigned char>(byte));
  }
}
PdfFonts::PdfFonts(PdfFonts&&) noexcept = default;
PdfFonts& PdfFonts::operator=(PdfFonts&&) noexcept = default;
PdfFonts::~PdfFonts() = default;

PdfFonts PdfFonts::embedding(FontFamily family) {
  PdfFonts fonts(family);
  // A null result leaves the object in standard mode, where the tables just built do the work.
  fonts.embedded_ = EmbeddedFonts::open(family);
  return fonts;
}

char32_t settable(char32_t c) {
  if (c == U'\t') return U' ';
  // The mask catches the last two code points of every plane: 0x1FFFF & 0xFFFE is 0xFFFE.
  const bool noncharacter = (c & 0xFFFE) == 0xFFFE || (c >= 0xFDD0 && c <= 0xFDEF);
  if (c < 0x20 || (c >= 0x7F && c < 0xA0) || noncharacter || c > 0x10FFFF) return U'?';
  return c;
}

Glyph PdfFonts::other_glyph(char32_t c, RunStyle style) {
  // Replacing the character first means that a tab fills the cache entry of the space, and a
  // control that of the question mark.
  c = settable(c);
  Glyph g;
  if (embedded_) {
    g = embedded_->glyph(c, standard_font_number(style));
  } else {
    const auto byte = static_cast<unsigned char>(win_ansi_byte(c));
    const int key = width_key(style);
    g = {numbers_[key], byte, widths_[key][byte], false};
  }
  // Only U+0020 counts as a word space, so a no-break space adds nothing to Fragment::spaces.
  g.space = c == U' ';
  if (embedded_ && c >= 0x20 && c < 0x7F) {
    ascii_[standard_font_number(style)][c] = g;
    ascii_known_[standard_font_number(style)][c] = true;
  }
  return g;
}

float PdfFonts::code_units(const Fragment& fragment, std::uint16_t code) const {
  if (embedded_) return embedded_->units(fragment.font, code);
  return widths_[width_key(fragment.style)][code & 0xFF];
}

// The index counts bytes, not codes; in embedded mode i + 1 must be inside the string too, and the
// high byte comes first. The casts stop sign extension where char is signed: byte 0xE9 must give
// 0x00E9, not 0xFFE9.
std::uint16_t PdfFonts::code_at(const std::string& codes, std::size_t i) const {
  if (!embedded_) return static_cast<unsigned char>(codes[i]);
  return static_cast<std::uint16_t>((static_cast<unsigned char>(codes[i]) << 8) | static_cast<unsigned char>(codes[i + 1]));
}

void PdfFonts::append_code(std::string& codes, std::uint16_t code) const {
  if (embedded_) codes += static_cast<char>(code >> 8);
  codes += static_cast<char>(code & 0xFF);
}

bool PdfFonts::is_space(std::uint8_t font, std::uint16_t code) const {
  return embedded_ ? embedded_->is_space(font, code) : code == 0x20;
}

void PdfFonts::append(Fragment& fragment, const Glyph& glyph) const {
  append_code(fragment.codes, glyph.code);
  fragment.units += glyph.units;
  if (glyph.space) ++fragment.spaces;
}

void PdfFonts::append_show(std::string& out, const Fragment& f, double word_space, double size) const {
  if (!embedded_) {
    append_pdf_string(out, f.codes);
    out += " Tj ";
    return;
  }
  if (word_space <= 0 || f.spaces == 0) {
    append_pdf_hex_string(out, f.codes);
    out += " Tj ";
    return;
  }
  // A negative adjustment after each word space moves what follows right.
  const std::string adjust = fmt::format(" {:.3f} ", -word_space * 1000.0 / size);
  // With 1.5 extra points at size 12 the adjustment is -125.000. It follows the string that ends
  // in the space, and the next string opens only when another code comes, so a trailing space
  // leaves no empty string.
  out += '[';
  bool open = false;
  for (std::size_t i = 0; i + 1 < f.codes.size(); i += 2) {
    if (!open) out += '<';
    open = true;
    append_hex_digits(out, std::string_view(f.codes).substr(i, 2));
    if (embedded_->is_space(f.font, code_at(f.codes, i))) {
      out += '>';
      out += adjust;
      open = false;
    }
  }
  if (open) out += '>';
  out += "] TJ ";
}

std::vector<Fragment> PdfFonts::set(std::string_view text, RunStyle style) {
  std::vector<Fragment> out;
  bool complex = false;
  if (embedded_) {
    for (std::size_t i = 0; i < text.size() && !complex;) {
      const char32_t c = next_code_point(text, i).value_or(0xFFFD);
      complex = needs_shaping(c) || strong_right_to_left(c);
    }
  }
  if (complex) {
    // Through the paragraph scanner, for its bidirectional levels.
    PdfBlock block;
    block.runs = {{std::string(text), style}};
    // The scan in there applies the same two tests, so this text takes its shaped path. Line
    // breaks among the items are dropped below, as the result is a single line.
    paragraph_items(block, *this);
    for (const LayoutItem& item : block.items) {
      if (item.kind == LayoutItem::Kind::Word) {
        for (const Fragment& f : item.fragments) append_fragment(out, f);
      } else if (item.kind == LayoutItem::Kind::Space) {
        Fragment space{style, 0, {}, 0, 0, item.level};
        const Glyph g = glyph(U' ', style);
        space.font = g.font;
        append(space, g);
        append_fragment(out, space);
      }
    }
    visual_order(out);
  } else {
    for (std::size_t i = 0; i < text.size();) {
      const Glyph g = glyph(next_code_point(text, i).value_or(0xFFFD), style);
      if (out.empty() || out.back().font != g.font) out.push_back({style, g.font, {}, 0, 0});
      append(out.back(), g);
    }
  }
  if (out.empty()) out.push_back({style, standard_font_number(style), {}, 0, 0});
  return out;
}

bool strong_right_to_left(char32_t c) {
  if (c < 0x0590) return false;
  switch (u_charDirection(static_cast<UChar32>(c))) {
    case U_RIGHT_TO_LEFT: case U_RIGHT_TO_LEFT_ARABIC: case U_RIGHT_TO_LEFT_EMBEDDING: case U_RIGHT_TO_LEFT_OVERRIDE:
    case U_RIGHT_TO_LEFT_ISOLATE: return true;
    default: return false;
  }
}

bool needs_shaping(char32_t c) {
  return (c >= 0x0590 && c <= 0x08FF) ||  // Hebrew, Arabic, Syriac, Thaana, N'Ko and others
         (c >= 0x0900 && c <= 0x109F) ||  // Indic, Thai, Lao, Tibetan, Myanmar
         (c >= 0x1780 && c <= 0x18AF) ||  // Khmer, Mongolian
         (c >= 0xA8E0 && c <= 0xA8FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// The word is cut into runs of equal style and level. With embedded fonts a run goes to the shaper
// when its level is odd or one of its characters needs it; other runs are set glyph by glyph.
void PdfFonts::set_word(const std::vector<WordChar>& word, std::vector<Fragment>& out) {
  const auto add = [&](const Glyph& g, RunStyle style, std::uint8_t level) {
    if (out.empty() || out.back().style != style || out.back().font != g.font || out.back().level != level) {
      out.push_back({style, g.font, {}, 0, 0, level});
    }
    append(out.back(), g);
  };
  std::u32string chars;
  chars.reserve(word.size());
  for (const WordChar& w : word) chars += settable(w.c);
  std::vector<Glyph> glyphs;
  for (std::size_t start = 0; start < word.size();) {
    // A run of one style and level.
    std::size_t end = start + 1;
    bool complex = (word[start].level & 1) != 0 || needs_shaping(chars[start]);
    while (end < word.size() && word[end].style == word[start].style && word[end].level == word[start].level) {
      complex = complex || needs_shaping(chars[end]);
      ++end;
    }
    const RunStyle style = word[start].style;
    const std::uint8_t level = word[start].level;
    if (!complex || !embedded_) {
      for (std::size_t i = start; i < end; ++i) {
        if (!is_joiner(chars[i])) add(glyph(chars[i], style), style, level);
      }
    } else {
      glyphs.clear();
      embedded_->shape(chars, start, end - start, (level & 1) != 0, standard_font_number(style), glyphs);
      for (Glyph& g : glyphs) {
        // Shaped glyphs never count as word spaces, so they add nothing to Fragment::spaces.
        g.space = false;
        add(g, style, level);
      }
    }
    start = end;
  }
}

std::vector<char32_t> PdfFonts::missing() const {
  if (!embedded_) return {};
  return {embedded_->missing().begin(), embedded_->missing().end()};
}

// Any level above zero counts, even an even one: a number inside right-to-left text has level 2.
bool has_right_to_left(const std::vector<Fragment>& fragments) {
  for (const Fragment& f : fragments) {
    if (f.level > 0) return true;
  }
  return false;
}

// Works from the highest level down to the lowest odd one, each time reversing every stretch at or
// above that level. Levels 0 1 2 1 for A B C D give A D C B. Only whole fragments move, since the
// glyphs inside them are already in drawing order.
void visual_order(std::vector<Fragment>& fragments) {
  std::uint8_t highest = 0, lowest_odd = 0xFF;
  for (const Fragment& f : fragments) {
    highest = std::max(highest, f.level);
    if (f.level & 1) lowest_odd = std::min(lowest_odd, f.level);
  }
  if (highest == 0) return;
  // With even levels alone each stretch is reversed twice, once for the even level and once for
  // the odd one below it, which leaves the order unchanged.
  if (lowest_odd == 0xFF) lowest_odd = 1;
  for (int level = highest; level >= lowest_odd; --level) {
    for (std::size_t i = 0; i < fragments.size();) {
      if (fragments[i].level < level) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < fragments.size() && fragments[j].level >= level) ++j;
      std::reverse(fragments.begin() + static_cast<std::ptrdiff_t>(i), fragments.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }
  }
}

}  // namespace wrenmoor
