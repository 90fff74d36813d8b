#include "compile/pdf/fonts.h"

#include <fmt/format.h>

#include "compile/pdf/embedded_fonts.h"
#include "json/utf8.h"

namespace wrenmoor {

PdfFonts::PdfFonts(FontFamily family) : family_(family) {}
PdfFonts::PdfFonts(PdfFonts&&) noexcept = default;
PdfFonts& PdfFonts::operator=(PdfFonts&&) noexcept = default;
PdfFonts::~PdfFonts() = default;

PdfFonts PdfFonts::embedding(FontFamily family) {
  PdfFonts fonts(family);
  fonts.embedded_ = EmbeddedFonts::open(family);
  return fonts;
}

char32_t settable(char32_t c) {
  if (c == U'\t') return U' ';
  const bool noncharacter = (c & 0xFFFE) == 0xFFFE || (c >= 0xFDD0 && c <= 0xFDEF);
  if (c < 0x20 || (c >= 0x7F && c < 0xA0) || noncharacter || c > 0x10FFFF) return U'?';
  return c;
}

Glyph PdfFonts::glyph(char32_t c, RunStyle style) {
  c = settable(c);
  Glyph g;
  if (embedded_) {
    g = embedded_->glyph(c, standard_font_number(style));
  } else {
    const auto byte = static_cast<unsigned char>(win_ansi_byte(c));
    g = {standard_font_number(style), byte, glyph_width(family_, style, byte), false};
  }
  g.space = c == U' ';
  return g;
}

float PdfFonts::code_units(const Fragment& fragment, std::uint16_t code) const {
  if (embedded_) return embedded_->units(fragment.font, code);
  return glyph_width(family_, fragment.style, static_cast<unsigned char>(code));
}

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
  for (std::size_t i = 0; i < text.size();) {
    const Glyph g = glyph(next_code_point(text, i).value_or(0xFFFD), style);
    if (out.empty() || out.back().font != g.font) out.push_back({style, g.font, {}, 0, 0});
    append(out.back(), g);
  }
  if (out.empty()) out.push_back({style, standard_font_number(style), {}, 0, 0});
  return out;
}

}  // namespace wrenmoor
