/*
 * Draws a quote as one or more boxes, each with its own lines on top. place_quote_block() breaks
 * the text once, then loops: it takes as many lines as the page has room for, builds the box's
 * operators in a local string, appends them, and lets emit_line() write the text over them. The
 * box comes first because later content paints over earlier. The cursor moves past padding, lines
 * and padding again, and a new page separates one slice from the next.
 */
#include "compile/pdf/quote/quote_box.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "quotes/marks.h"

namespace wrenmoor {

namespace {

constexpr double kLineWidth = 0.6;
constexpr double kBorderGrey = 0.75;
constexpr double kDoubleBorderGrey = 0.6;
constexpr double kRuleGrey = 0.75;
constexpr double kFadedGrey = 0.65;
constexpr double kDoubleInset = 2;
constexpr double kDoubleRuleGap = 1.8;
// The usual factor for drawing a quarter circle with one cubic Bézier curve.
constexpr double kBezier = 0.5523;

struct Point {
  double x, y;
};

// Draws a line to s, then a curve to e that bends towards the square corner c. A path must already
// be open. With a radius of 0 the three points coincide and the corner stays sharp.
void append_corner(std::string& out, Point s, Point c, Point e) {
  const Point c1{s.x + kBezier * (c.x - s.x), s.y + kBezier * (c.y - s.y)};
  const Point c2{e.x + kBezier * (c.x - e.x), e.y + kBezier * (c.y - e.y)};
  fmt::format_to(std::back_inserter(out), "{:.2f} {:.2f} l {:.2f} {:.2f} {:.2f} {:.2f} {:.2f} {:.2f} c ", s.x, s.y,
                 c1.x, c1.y, c2.x, c2.y, e.x, e.y);
}

void append_rule(std::string& out, double x1, double y1, double x2, double y2) {
  fmt::format_to(std::back_inserter(out), "{} w {} G {:.2f} {:.2f} m {:.2f} {:.2f} l S\n", kLineWidth, kRuleGrey, x1,
                 y1, x2, y2);
}

}  // namespace

std::string rounded_rect_path(double x, double top, double w, double h, std::array<double, 4> r) {
  const auto [tl, tr, br, bl] = r;
  double k = 1;
  // Each ratio compares a side with the two radii on it, and the smallest one below 1 shrinks all
  // four. A box 20 high with left radii of 15 gives 20 / 30, so they become 10. Two zero radii on
  // a side divide by zero, and that ratio is skipped.
  for (const double ratio : {w / (tl + tr), w / (bl + br), h / (tl + bl), h / (tr + br)}) {
    if (std::isfinite(ratio)) k = std::min(k, ratio);
  }
  for (double& radius : r) radius *= k;
  const double bottom = top - h, right = x + w;
  std::string out;
  // Runs clockwise from the end of the top-left corner, and the last curve comes back to the
  // starting point.
  fmt::format_to(std::back_inserter(out), "{:.2f} {:.2f} m {:.2f} {:.2f} l ", x + r[0], top, right - r[1], top);
  append_corner(out, {right - r[1], top}, {right, top}, {right, top - r[1]});
  append_corner(out, {right, bottom + r[2]}, {right, bottom}, {right - r[2], bottom});
  append_corner(out, {x + r[3], bottom}, {x, bottom}, {x, bottom + r[3]});
  append_corner(out, {x, top - r[0]}, {x, top}, {x + r[0], top});
  out += "h ";
  return out;
}

void place_quote_block(Pages& pages, PdfFonts& fonts, const PdfBlock& block) {
  const QuoteStyle& style = *block.quote;
  const PageGeometry& g = pages.geometry();
  const double em = block.size;
  const double x = g.left, box_width = g.content_width();
  // Padding is stored as top, right, bottom, left, in multiples of the font size.
  const double p_top = style.padding[0] * em, p_right = style.padding[1] * em, p_bottom = style.padding[2] * em,
               p_left = style.padding[3] * em;
  const std::array<double, 4> radii = {style.radius[0] * em, style.radius[1] * em, style.radius[2] * em,
                                       style.radius[3] * em};
  const double bar = style.bar * em;
  const double lh = block.line_height;

  if (pages.empty()) {
    pages.new_page();
  } else if (!pages.current().empty() && block.page_break) {
    pages.new_page();
  }
  // Wide padding cannot squeeze the lines below 40 percent of the box.
  const std::vector<PdfLine> lines = break_lines(block, fonts, std::max(box_width - p_left - p_right, 0.4 * box_width));
  const std::size_t n = lines.size();
  if (!pages.at_top()) {
    const double full = static_cast<double>(n) * lh + p_top + p_bottom;
    const double room = g.height - g.top - g.bottom;
    // A quote that fits on an empty page is kept whole; a longer one only needs room for two lines
    // to start here. With 14-point lines, 20 of padding and 648 of room, 6 lines need 104 points,
    // but 60 lines would take 860 and so ask for 48, each plus the space above.
    const double need =
        (full <= room ? full : static_cast<double>(std::min<std::size_t>(n, 2)) * lh + p_top + p_bottom) +
        block.space_before;
    if (pages.cursor() - need < g.bottom) {
      pages.new_page();
    } else {
      pages.lower(block.space_before);
    }
  }

  const Drawing& mark = quote_mark(style.mark);
  const double mark_scale = std::min(style.mark_scale * em / 400.0, box_width / mark.w);
  const double mw = mark.w * mark_scale, mh = mark.h * mark_scale;
  const bool mark_at_end = style.mark_place == QuoteMarkPlace::BottomRight;

  std::size_t next = 0;
  while (next < n) {
    const std::size_t left = n - next;
    // With 100 points left, 20 of padding and 14-point lines, 5 lines fit. The minimum of 1 makes
    // sure the loop advances, and the 0.01 forgives rounding.
    const auto fit = static_cast<std::size_t>(
        std::floor(std::max(1.0, (pages.cursor() - g.bottom - p_top - p_bottom) / lh + 0.01)));
    std::size_t take = std::min(fit, left);
    // Gives up a line so that the last slice has two: 7 lines with room for 6 split into 5 and 2.
    // From 3 lines up, this slice still keeps two itself.
    if (take >= 3 && left - take == 1) --take;
    const bool first = next == 0, last = next + take == n;
    const double top = pages.cursor(), height = static_cast<double>(take) * lh + p_top + p_bottom;
    const double bottom = top - height;
    const std::string path = rounded_rect_path(x, top, box_width, height, radii);

    // Greys and line widths set for the box end at its closing Q, so the quote's text keeps its
    // own colour.
    std::string box = "q\n";
    if (style.background) fmt::format_to(std::back_inserter(box), "{} g {}f\n", *style.background, path);
    // The path is written again because filling has used it up; stroking after the fill keeps the
    // frame's inner half visible.
    fmt::format_to(std::back_inserter(box), "{} w {} G {}S\n", kLineWidth,
                   style.double_border ? kDoubleBorderGrey : kBorderGrey, path);
    if (style.double_border) {
      std::array<double, 4> inner = radii;
      // Radii shrink with the inset so that both frames curve in parallel: 5 becomes 3, and 1
      // becomes 0.
      for (double& r : inner) r = std::max(0.0, r - kDoubleInset);
      fmt::format_to(std::back_inserter(box), "{}S\n",
                     rounded_rect_path(x + kDoubleInset, top - kDoubleInset, box_width - 2 * kDoubleInset,
                                       height - 2 * kDoubleInset, inner));
    }
    if (bar > 0) {
      // The bar is a plain rectangle clipped to the box, so it follows the rounded corners. Its
      // own q and Q lift the clip again before the rule and the mark.
      fmt::format_to(std::back_inserter(box), "q {}W n 0 g {:.2f} {:.2f} {:.2f} {:.2f} re f Q\n", path, x, bottom, bar,
                     height);
    }
    // Rules at the foot belong to the end of the quote and so to its last slice, while the side
    // rule runs down every slice.
    if (style.rule == QuoteRule::BottomRule && last) {
      append_rule(box, x + 2.6 * em, bottom + 0.8 * em, x + box_width - 1.2 * em, bottom + 0.8 * em);
    } else if (style.rule == QuoteRule::ShortDoubleRule && last) {
      append_rule(box, x + 0.25 * box_width, bottom + em, x + 0.75 * box_width, bottom + em);
      append_rule(box, x + 0.25 * box_width, bottom + em + kDoubleRuleGap, x + 0.75 * box_width,
                  bottom + em + kDoubleRuleGap);
    } else if (style.rule == QuoteRule::SideRule) {
      append_rule(box, x + 2.7 * em, top - em, x + 2.7 * em, bottom + em);
    }
    // A quote split over pages shows its mark once, on the first slice, or on the last when the
    // mark sits at the bottom.
    if (mark_at_end ? last : first) {
      double mx = 0, my = 0;
      switch (style.mark_place) {
        case QuoteMarkPlace::TopLeft: mx = x + (style.bar + 0.9) * em, my = top - 0.55 * em; break;
        case QuoteMarkPlace::TopCenter: mx = x + (box_width - mw) / 2, my = top - 0.8 * em; break;
        case QuoteMarkPlace::MiddleLeft: mx = x + em, my = top - (height - mh) / 2; break;
        // my is the mark's top edge, as drawing_to_pdf() expects, so its height is added to the
        // distance from the bottom.
        case QuoteMarkPlace::BottomRight: mx = x + box_width - em - mw, my = bottom + 0.8 * em + mh; break;
      }
      const double grey = style.mark_faded ? kFadedGrey : 0.0;
      // Both the fill and the stroke grey are set, since a drawing may hold parts of either kind.
      fmt::format_to(std::back_inserter(box), "{} g {} G ", grey, grey);
      drawing_to_pdf(box, mark, mx, my, mw);
    }
    box += "Q\n";
    pages.current() += box;

    pages.lower(p_top);
    for (std::size_t i = next; i < next + take; ++i) {
      // Passing false leaves out the first-line indent on every line. The paddings are added to
      // the page margins, so alignment works within the box.
      emit_line(pages, fonts, lines[i], block, false, x + p_left, g.right + p_right);
    }
    pages.lower(p_bottom);
    next += take;
    if (next < n) pages.new_page();
  }
  pages.lower(block.space_after);
}

}  // namespace wrenmoor
