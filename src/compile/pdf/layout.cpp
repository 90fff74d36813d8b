#include "compile/pdf/layout.h"

#include <algorithm>
#include <optional>

#include "compile/items.h"
#include "json/utf8.h"

namespace wrenmoor {

namespace {

enum class CharKind { Letter, Space, Break, Dropped };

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

void paragraph_items(PdfBlock& block, PdfFonts& fonts) {
  std::vector<LayoutItem>& items = block.items;
  bool in_word = false;
  bool glued = false;  // the word so far holds only spaces that code keeps
  const auto word = [&]() -> std::vector<Fragment>& {
    if (!in_word) items.push_back({LayoutItem::Kind::Word, {}, {}});
    in_word = true;
    return items.back().fragments;
  };
  for (const PdfRun& run : block.runs) {
    const std::string_view text = run.text;
    for (std::size_t i = 0; i < text.size();) {
      const char32_t c = next_code_point(text, i).value_or(0xFFFD);
      switch (kind_of(c)) {
        case CharKind::Dropped: break;
        case CharKind::Break:
          items.push_back({LayoutItem::Kind::LineBreak, {}, {}});
          in_word = glued = false;
          break;
        case CharKind::Space:
          // Code keeps a line's indent and the spaces after the first of a
          // run, as part of the word that follows.
          if (block.keep_spaces && (!in_word || glued)) {
            append_glyph(word(), fonts.glyph(U' ', run.style), run.style, fonts);
            glued = true;
          } else {
            items.push_back({LayoutItem::Kind::Space, run.style, {}});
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

void append_fragment(std::vector<Fragment>& fragments, const Fragment& f) {
  if (!fragments.empty() && fragments.back().style == f.style && fragments.back().font == f.font) {
    Fragment& last = fragments.back();
    last.codes += f.codes;
    last.units += f.units;
    last.spaces += f.spaces;
    return;
  }
  fragments.push_back(f);
}

std::vector<PdfLine> break_lines(const PdfBlock& block, PdfFonts& fonts, double width) {
  const double size = block.size;
  const double first_width = std::max(width - block.first_indent, 0.3 * width);
  std::vector<PdfLine> lines;
  PdfLine line;
  std::optional<RunStyle> pending;  // the space before the next word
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
        if (!line.fragments.empty()) pending = item.style;
        break;
      case LayoutItem::Kind::LineBreak:
        close(true);
        pending.reset();
        break;
      case LayoutItem::Kind::Word: {
        const double w = word_units(item);
        if (!pending) {
          if (!line.fragments.empty() && points(line.units + w) > limit()) close(false);
        } else {
          const Glyph g = fonts.glyph(U' ', *pending);
          if (!line.fragments.empty() && points(line.units + g.units + w) > limit()) {
            close(false);
          } else {
            Fragment space{*pending, g.font, {}, 0, 0};
            fonts.append(space, g);
            add(space);
          }
          pending.reset();
        }
        if (line.fragments.empty() && points(w) > limit()) {
          // Character by character; a line takes at least one.
          for (const Fragment& f : item.fragments) {
            const std::size_t step = fonts.code_size();
            for (std::size_t i = 0; i < f.codes.size(); i += step) {
              const std::uint16_t code = fonts.code_at(f.codes, i);
              const float units = fonts.code_units(f, code);
              if (!line.fragments.empty() && points(line.units + units) > limit()) close(false);
              add({f.style, f.font, f.codes.substr(i, step), units, fonts.is_space(f.font, code) ? 1 : 0});
            }
          }
        } else {
          for (const Fragment& f : item.fragments) add(f);
        }
        break;
      }
    }
  }
  if (!line.fragments.empty() || lines.empty()) close(true);
  return lines;
}

}  // namespace wrenmoor
