/*
 * Turns set lines and vector drawings into PDF content operators, appended to one string per page.
 * Pages holds the shared cursor, which starts below the top margin and falls as lines are written,
 * since y grows upwards in PDF. emit_line() draws at that cursor and lowers it, while place_text()
 * and drawing_to_pdf() write at points they are given and leave it alone. None of them checks for
 * room, so the caller has to start a new page first.
 */
#include "compile/pdf/page.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <variant>

#include <fmt/format.h>

#include "artwork/path.h"

namespace wrenmoor {

std::string& Pages::current() {
  // The reference returned points into the vector of pages, so it must not be kept across
  // new_page(), which may move the strings.
  if (pages_.empty()) new_page();
  return pages_.back();
}

void Pages::new_page() {
  pages_.emplace_back();
  // About a page of text, so that it rarely grows.
  pages_.back().reserve(4096);
  cursor_ = geometry_.height - geometry_.top;
}

// Compared with a small tolerance because the cursor is the result of many floating-point
// subtractions.
bool Pages::at_top() const { return std::abs(cursor_ - (geometry_.height - geometry_.top)) <= 0.01; }

double fragments_width(const std::vector<Fragment>& fragments, double size) {
  double units = 0;
  for (const Fragment& f : fragments) units += f.units;
  return units * size / 1000.0;
}

void emit_line(Pages& pages, const PdfFonts& fonts, const PdfLine& line, const PdfBlock& block, bool first,
               double left, double right) {
  const PageGeometry& g = pages.geometry();
  const double size = block.size;
  const double content = g.width - left - right;
  const double indent = first ? block.first_indent : 0.0;
  const double e = block.left_indent;
  const double width = line_width(line, size);
  double h = indent;
  if (block.align == Align::Center) h = std::max(0.0, (content - e - width) / 2);
  if (block.align == Align::Right) h = std::max(0.0, content - e - width);
  // A right-to-left paragraph starts at the right, its indent there too;
  // justified, only its last lines show it.
  if (block.rtl && (block.align == Align::Left || (block.align == Align::Justify && line.last))) {
    h = std::max(0.0, content - e - width - indent);
  } else if (block.rtl && block.align == Align::Justify) {
    // A stretched right-to-left line starts at the left edge and fills the width less its indent,
    // so the indent shows as a gap on the right.
    h = 0;
  }
  double x = left + e + h;
  const double y = pages.cursor() - size;
  const int spaces = line.spaces();
  // The slack is shared evenly: 468 points of content, a line of 440 and 7 spaces give 4 points
  // more per space. A line without spaces is left unstretched, and one that is too wide gets 0,
  // never a negative spacing.
  const double tw = block.align == Align::Justify && !line.last && spaces > 0
                        ? std::max(0.0, (content - e - indent - width) / spaces)
                        : 0.0;
  // Word spacing reaches one-byte spaces only; embedded fonts stretch in
  // their show operators instead.
  const bool word_spacing = tw > 0 && !fonts.embedded();

  std::string& out = pages.current();
  // Rectangles are collected apart and written after ET, because path operators are not allowed
  // inside a text object.
  std::string rectangles;
  fmt::format_to(std::back_inserter(out), "BT {:.2f} {:.2f} Td ", x, y);
  if (word_spacing) fmt::format_to(std::back_inserter(out), "{:.3f} Tw ", tw);
  std::vector<Fragment> reordered;
  const std::vector<Fragment>* drawn = &line.fragments;
  // The line is const and in reading order, so only a line with right-to-left text pays for a copy
  // to reorder.
  if (has_right_to_left(line.fragments)) {
    reordered = line.fragments;
    visual_order(reordered);
    drawn = &reordered;
  }
  for (const Fragment& f : *drawn) {
    fmt::format_to(std::back_inserter(out), "/F{} {:.2f} Tf ", f.font, size);
    fonts.append_show(out, f, tw, size);
    // The viewer advances the text itself; x is followed here only to place the underline and
    // strikethrough, and so must include the stretch of the spaces.
    const double advance = fragment_width(f, size) + tw * f.spaces;
    if (f.style.underline) fmt::format_to(std::back_inserter(rectangles), "{:.2f} {:.2f} {:.2f} 0.6 re f\n", x, y - 0.12 * size, advance);
    if (f.style.strikethrough) fmt::format_to(std::back_inserter(rectangles), "{:.2f} {:.2f} {:.2f} 0.6 re f\n", x, y + 0.28 * size, advance);
    x += advance;
  }
  // Word spacing outlives ET, so without this reset it would stretch the text that follows.
  if (word_spacing) out += "0 Tw ";
  out += "ET\n";
  out += rectangles;
  pages.lower(block.line_height);
}

void place_text(std::string& out, const PdfFonts& fonts, const std::vector<Fragment>& fragments, double size,
                double x, double y) {
  // Needs at least one fragment: BT is written with the first, ET in any case.
  for (std::size_t i = 0; i < fragments.size(); ++i) {
    if (i == 0) {
      fmt::format_to(std::back_inserter(out), "BT /F{} {:.2f} Tf {:.2f} {:.2f} Td ", fragments[i].font, size, x, y);
    } else {
      fmt::format_to(std::back_inserter(out), "/F{} {:.2f} Tf ", fragments[i].font, size);
    }
    fonts.append_show(out, fragments[i], 0, size);
  }
  out += "ET\n";
}

void drawing_to_pdf(std::string& out, const Drawing& drawing, double x, double top, double width) {
  // Scales by width and flips y, which runs downwards in the drawing. At 100 points wide, a
  // drawing of 400 units has f = 0.25, so its point (40, 80) lands 10 right of x and 20 below top.
  // The drawing's width must not be zero.
  const double f = width / drawing.w;
  const auto point = [&](float px, float py) {
    fmt::format_to(std::back_inserter(out), "{:.2f} {:.2f}", x + px * f, top - py * f);
  };
  // The q here and the Q at the end keep caps, joins and line widths from reaching later content.
  out += "q 1 J 1 j\n";
  for (const Drawing::Part& part : drawing.parts) {
    if (part.stroked()) fmt::format_to(std::back_inserter(out), "{:.2f} w\n", *part.s * f);
    for (const PathSegment& segment : parse_path(part.d)) {
      std::visit(
          [&](const auto& s) {
            using T = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<T, segment::MoveTo>) {
              point(s.x, s.y);
              out += " m ";
            } else if constexpr (std::is_same_v<T, segment::LineTo>) {
              point(s.x, s.y);
              out += " l ";
            } else if constexpr (std::is_same_v<T, segment::CurveTo>) {
              point(s.x1, s.y1);
              out += ' ';
              point(s.x2, s.y2);
              out += ' ';
              point(s.x, s.y);
              out += " c ";
            } else {
              out += "h ";
            }
          },
          segment);
    }
    out += part.stroked() ? "S\n" : part.even_odd() ? "f*\n" : "f\n";
  }
  out += "Q\n";
}

}  // namespace wrenmoor
