/*
 * Scans styled runs into words, spaces and forced breaks, then fills lines with them greedily.
 * paragraph_items() must run before break_lines(), which reads the block's items and not its runs.
 * The scan takes one of two paths: the plain one sets each character as it comes, while text in
 * embedded fonts that holds joining or right-to-left characters is gathered with bidirectional
 * levels and set a word at a time. Both paths empty the block's runs. Lines come out with their
 * fragments in reading order, so right-to-left lines still need visual_order() before they are
 * drawn.
 */
#include "compile/pdf/layout.h"

#include <algorithm>
#include <optional>

#include <unicode/ubidi.h>
#include <unicode/unistr.h>

#include "compile/items.h"
#include "json/utf8.h"

namespace wrenmoor {

namespace {

enum class CharKind { Letter, Space, Break, Dropped };

// The no-break space U+00A0 falls through to Letter and so stays inside its word. Dropping the
// carriage return lets a CR LF pair give one break.
CharKind kind_of(char32_t c) {
  switch (c) {
    case U' ': case U'\t': case 0x1680: case 0x205F: case 0x3000: return CharKind::Space;
    case U'\n': case 0x0B: case 0x0C: case 0x85: case 0x2028: case 0x2029: return CharKind::Break;
    case U'\r': return CharKind::Dropped;
    default: break;
  }
  // En quad to hair space; the figure space (U+2007) does not break.
  if (c >= 0x2000 && c <= 0x200A && c != 0x2007) return CharKind::Space;
  return CharKind::Letter;
}

// Compares no level, because its callers handle only text at level 0.
void append_glyph(std::vector<Fragment>& fragments, const Glyph& g, RunStyle style, const PdfFonts& fonts) {
  if (fragments.empty() || fragments.back().style != style || fragments.back().font != g.font) {
    fragments.push_back({style, g.font, {}, 0, 0});
  }
  fonts.append(fragments.back(), g);
}

double word_units(const LayoutItem& word) {
  double units = 0;
  for (const Fragment& f : word.fragments) units += f.units;
  return units;
}

}  // namespace

int PdfLine::spaces() const {
  int n = 0;
  for (const Fragment& f : fragments) n += f.spaces;
  return n;
}

std::vector<PdfRun> spans_to_runs(const std::vector<Span>& spans, bool keep, RunStyle forced) {
  std::vector<PdfRun> runs;
  runs.reserve(spans.size());
  for (const Span& span : spans) {
    // Marks only add to the forced style: a bold span under forced italic comes out bold italic,
    // and no mark can clear a forced flag.
    RunStyle style = forced;
    if (keep) {
      style.bold = style.bold || span_has_mark(span, MarkKind::Bold);
      style.italic = style.italic || span_has_mark(span, MarkKind::Italic);
      style.underline = style.underline || span_has_mark(span, MarkKind::Underline);
      style.strikethrough = style.strikethrough || span_has_mark(span, MarkKind::Strikethrough);
      style.code = style.code || span_has_mark(span, MarkKind::CodeSpan);
    }
    runs.push_back({span.text, style});
  }
  return runs;
}

namespace {

// Whether the block needs the bidirectional algorithm or shaping: only
// embedded fonts have such characters.
bool complex_text(const PdfBlock& block, bool* rtl) {
  // Sets *rtl but never clears it, so the caller passes it in as false. The scan goes on after the
  // first complex character, as a later one may still be right-to-left.
  bool complex = false;
  for (const PdfRun& run : block.runs) {
    const std::string_view text = run.text;
    for (std::size_t i = 0; i < text.size();) {
      if (static_cast<unsigned char>(text[i]) < 0x80) {
        ++i;
        continue;
      }
      const char32_t c = next_code_point(text, i).value_or(0xFFFD);
      if (strong_right_to_left(c)) *rtl = true;
      complex = complex || needs_shaping(c);
    }
  }
  return complex || *rtl;
}

// The bidirectional level of each UTF-16 unit of the block's text, each
// line-feed-separated part a paragraph of its own whose direction its first
// strong character decides; empty when ICU fails (all left to right).
std::vector<UBiDiLevel> bidi_levels(const PdfBlock& block, bool* rtl) {
  icu::UnicodeString text;
  for (const PdfRun& run : block.runs) text += icu::UnicodeString::fromUTF8(run.text);
  std::vector<UBiDiLevel> levels;
  UErrorCode status = U_ZERO_ERROR;
  UBiDi* bidi = ubidi_openSized(text.length(), 0, &status);
  if (U_SUCCESS(status)) {
    ubidi_setPara(bidi, text.getBuffer(), text.length(), UBIDI_DEFAULT_LTR, nullptr, &status);
    const UBiDiLevel* got = U_SUCCESS(status) ? ubidi_getLevels(bidi, &status) : nullptr;
    if (got && U_SUCCESS(status)) {
      // The array belongs to the ICU object, so it is copied before the close below.
      levels.assign(got, got + text.length());
      *rtl = (ubidi_getParaLevel(bidi) & 1) != 0;
    }
  }
  if (bidi) ubidi_close(bidi);
  return levels;
}

// The scanner for text that is shaped or reordered: each word's characters
// are gathered with their levels and set whole.
void shaped_items(PdfBlock& block, PdfFonts& fonts, bool any_rtl) {
  std::vector<LayoutItem>& items = block.items;
  bool rtl = false;
  // Thai, for one, needs shaping but no levels; the empty vector then means level 0 throughout.
  const std::vector<UBiDiLevel> levels = any_rtl ? bidi_levels(block, &rtl) : std::vector<UBiDiLevel>{};
  block.rtl = rtl;
  std::vector<WordChar> word;
  const auto flush = [&] {
    if (word.empty()) return;
    items.push_back({LayoutItem::Kind::Word, {}, 0, {}});
    fonts.set_word(word, items.back().fragments);
    word.clear();
  };
  std::size_t unit = 0;  // UTF-16 index of the character
  for (const PdfRun& run : block.runs) {
    const std::string_view text = run.text;
    for (std::size_t i = 0; i < text.size();) {
      const auto decoded = next_code_point(text, i);
      const char32_t c = decoded.value_or(0xFFFD);
      const std::uint8_t level = unit < levels.size() ? levels[unit] : 0;
      // Levels are indexed by UTF-16 unit, so a character from U+10000 up, a surrogate pair, moves
      // the index by two.
      unit += decoded && *decoded >= 0x10000 ? 2 : 1;
      switch (kind_of(c)) {
        case CharKind::Dropped: break;
        case CharKind::Break:
          flush();
          items.push_back({LayoutItem::Kind::LineBreak, {}, 0, {}});
          break;
        case CharKind::Space:
          // A space after a letter ends the word, so a word whose last character is a space holds
          // nothing but spaces, and testing the last one is enough.
          if (block.keep_spaces && (word.empty() || word.back().c == U' ')) {
            word.push_back({U' ', run.style, level});
          } else {
            flush();
            items.push_back({LayoutItem::Kind::Space, run.style, level, {}});
          }
          break;
        case CharKind::Letter: word.push_back({c, run.style, level}); break;
      }
    }
  }
  flush();
  // Swapping with an empty vector frees the memory, which clear() would keep.
  std::vector<PdfRun>().swap(block.runs);
}

}  // namespace

void paragraph_items(PdfBlock& block, PdfFonts& fonts) {
  bool any_rtl = false;
  if (fonts.embedded() && complex_text(block, &any_rtl)) {
    shaped_items(block, fonts, any_rtl);
    return;
  }
  std::vector<LayoutItem>& items = block.items;
  std::size_t bytes = 0;
  for (const PdfRun& run : block.runs) bytes += run.text.size();
  items.reserve(bytes / 3 + 1);  // a word and a space per six letters or so
  bool in_word = false;
  bool glued = false;  // the word so far holds only spaces that code keeps
  // The reference points into items and is good only until the next item is pushed.
  const auto word = [&]() -> std::vector<Fragment>& {
    if (!in_word) items.push_back({LayoutItem::Kind::Word, {}, 0, {}});
    in_word = true;
    return items.back().fragments;
  };
  // With keep_spaces, the text of two spaces, a, two spaces, b scans into a word of two spaces and
  // a, one Space item, and a word of one space and b.
  for (const PdfRun& run : block.runs) {
    const std::string_view text = run.text;
    for (std::size_t i = 0; i < text.size();) {
      const auto byte = static_cast<unsigned char>(text[i]);
      char32_t c = byte;
      if (byte < 0x80) {
        ++i;
      } else {
        c = next_code_point(text, i).value_or(0xFFFD);
      }
      switch (kind_of(c)) {
        case CharKind::Dropped: break;
        case CharKind::Break:
          items.push_back({LayoutItem::Kind::LineBreak, {}, 0, {}});
          in_word = glued = false;
          break;
        case CharKind::Space:
          // Code keeps a line's indent and the spaces after the first of a
          // run, as part of the word that follows.
          if (block.keep_spaces && (!in_word || glued)) {
            append_glyph(word(), fonts.glyph(U' ', run.style), run.style, fonts);
            glued = true;
          } else {
            items.push_back({LayoutItem::Kind::Space, run.style, 0, {}});
            in_word = glued = false;
          }
          break;
        case CharKind::Letter:
          append_glyph(word(), fonts.glyph(c, run.style), run.style, fonts);
          glued = false;
          break;
      }
    }
  }
  std::vector<PdfRun>().swap(block.runs);
}

// The level has to agree too, since an odd one joins at the other end: glyphs drawn as B A,
// followed by C in reading order, become C B A.
void append_fragment(std::vector<Fragment>& fragments, const Fragment& f) {
  if (!fragments.empty() && fragments.back().style == f.style && fragments.back().font == f.font &&
      fragments.back().level == f.level) {
    Fragment& last = fragments.back();
    // A right-to-left fragment holds its glyphs as drawn: what follows in
    // reading order goes to the left.
    if (f.level & 1) {
      last.codes.insert(0, f.codes);
    } else {
      last.codes += f.codes;
    }
    last.units += f.units;
    last.spaces += f.spaces;
    return;
  }
  fragments.push_back(f);
}

std::vector<PdfLine> break_lines(const PdfBlock& block, PdfFonts& fonts, double width) {
  const double size = block.size;
  // At a width of 300 and an indent of 250 the first line gets 90 points, not 50.
  const double first_width = std::max(width - block.first_indent, 0.3 * width);
  std::vector<PdfLine> lines;
  PdfLine line;
  const LayoutItem* pending = nullptr;  // the space before the next word
  const auto limit = [&] { return lines.empty() ? first_width : width; };
  const auto points = [&](double units) { return units * size / 1000.0; };
  const auto close = [&](bool last) {
    line.last = last;
    lines.push_back(std::move(line));
    line = PdfLine{};
  };
  const auto add = [&](const Fragment& f) {
    append_fragment(line.fragments, f);
    line.units += f.units;
  };
  for (const LayoutItem& item : block.items) {
    switch (item.kind) {
      case LayoutItem::Kind::Space:
        if (!line.fragments.empty()) pending = &item;
        break;
      case LayoutItem::Kind::LineBreak:
        // Two breaks in a row close an empty line, which keeps the blank line.
        close(true);
        pending = nullptr;
        break;
      case LayoutItem::Kind::Word: {
        const double w = word_units(item);
        if (!pending) {
          if (!line.fragments.empty() && points(line.units + w) > limit()) close(false);
        } else {
          const Glyph g = fonts.glyph(U' ', pending->style);
          // The space is measured together with the word. At size 12 and 300 points, 24000 units
          // plus a 250 space and a 700 word make 299.4 and fit; an 800 word makes 300.6 and starts
          // a new line, and the space is lost.
          if (!line.fragments.empty() && points(line.units + g.units + w) > limit()) {
            close(false);
          } else {
            Fragment space{pending->style, g.font, {}, 0, 0, pending->level};
            fonts.append(space, g);
            add(space);
          }
          pending = nullptr;
        }
        // The word may have been moved to a fresh line just above, so this tests whether it is too
        // wide even on its own.
        if (line.fragments.empty() && points(w) > limit()) {
          // Character by character; a line takes at least one.
          for (const Fragment& f : item.fragments) {
            const std::size_t step = fonts.code_size();
            const std::size_t n = f.codes.size() / step;
            for (std::size_t k = 0; k < n; ++k) {
              // A right-to-left fragment's codes are as drawn: it reads from its end.
              const std::size_t i = (f.level & 1 ? n - 1 - k : k) * step;
              const std::uint16_t code = fonts.code_at(f.codes, i);
              const float units = fonts.code_units(f, code);
              if (!line.fragments.empty() && points(line.units + units) > limit()) close(false);
              // Each piece goes through append_fragment(), which merges it back into a matching
              // fragment before it, in front for odd levels.
              add({f.style, f.font, f.codes.substr(i, step), units, fonts.is_space(f.font, code) ? 1 : 0, f.level});
            }
          }
        } else {
          for (const Fragment& f : item.fragments) add(f);
        }
        break;
      }
    }
  }
  // A break at the very end adds no empty line, but a block without words or breaks still gives
  // one.
  if (!line.fragments.empty() || lines.empty()) close(true);
  return lines;
}

}  // namespace wrenmoor
