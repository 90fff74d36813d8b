#pragma once
// Paragraph text as the PDF lays it out: runs of styled text scanned into
// words, spaces and forced breaks, then broken greedily into lines of a
// given width (a word wider than the line is split between characters).
#include <cstdint>
#include <string>
#include <vector>

#include "artwork/drawing.h"
#include "compile/pdf/fonts.h"
#include "project/model/rich_text.h"
#include "quotes/styles.h"

namespace wrenmoor {

enum class Align : std::uint8_t { Left = 0, Center = 1, Right = 2, Justify = 3 };

struct PdfRun {
  std::string text;  // printable (composed, no ignorable characters)
  RunStyle style;
};

struct LayoutItem {
  enum class Kind : std::uint8_t { Word, Space, LineBreak };
  Kind kind = Kind::Word;
  RunStyle style;                   // of a space
  std::uint8_t level = 0;           // of a space: its bidirectional level
  std::vector<Fragment> fragments;  // of a word; neighbours differ in style or font
};

// One block of the manuscript as laid out: text, a scene-break design or a
// styled quote, with its size and spacing in points.
struct PdfBlock {
  std::vector<PdfRun> runs;  // the text, until scanned into items
  std::vector<LayoutItem> items;
  const Drawing* design = nullptr;
  const QuoteStyle* quote = nullptr;
  double size = 12;
  double line_height = 0;  // between baselines
  double first_indent = 0;
  double left_indent = 0;
  double space_before = 0;
  double space_after = 0;
  bool page_break = false;
  bool keep_with_next = false;
  bool keep_spaces = false;  // code: runs of spaces and indents are kept
  bool rtl = false;          // the paragraph reads right to left: it starts at the right
  Align align = Align::Left;
};

struct PdfLine {
  std::vector<Fragment> fragments;  // neighbours differ in style or font
  double units = 0;                 // spaces included, in thousandths of the size
  bool last = false;                // ends the paragraph or a forced break: never stretched
  int spaces() const;
};

inline double line_width(const PdfLine& line, double size) { return line.units * size / 1000.0; }

// One run per span, its style the forced one, or with `keep` the forced
// flags or the span's marks (sans only ever forced).
std::vector<PdfRun> spans_to_runs(const std::vector<Span>& spans, bool keep, RunStyle forced);

// Scans the block's runs into its items and lets go of the runs. Spaces,
// tabs and other breaking white space end a word; line feeds force a break;
// carriage returns vanish; a no-break space belongs to its word.
void paragraph_items(PdfBlock& block, PdfFonts& fonts);

// The lines of the block at `width` points, the first line narrower by the
// block's first-line indent (but never below 30 % of the width). Spaces at a
// line's start and end vanish and consecutive spaces print as one.
std::vector<PdfLine> break_lines(const PdfBlock& block, PdfFonts& fonts, double width);

// Appends the fragment to the line, merged into its last one when the style
// and font agree.
void append_fragment(std::vector<Fragment>& fragments, const Fragment& fragment);

}  // namespace wrenmoor
