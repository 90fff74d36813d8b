/*
 * Runs the whole PDF output: it builds the blocks, picks the fonts, measures, paginates, adds
 * headers and page numbers, and hands the page contents to assemble_pdf(). The fonts must be
 * chosen before any measuring, because line breaks depend on their widths. Page furniture is
 * written last, onto finished pages at fixed points in the margins, so it never moves the text.
 * The Furniture strings are prepared early because they too decide which fonts are needed.
 */
#include "compile/pdf/writer.h"

#include <fmt/format.h>

#include "base/log.h"
#include "compile/items.h"
#include "compile/paged.h"
#include "compile/pdf/assemble.h"
#include "compile/pdf/blocks.h"
#include "compile/pdf/embedded_fonts.h"
#include "compile/pdf/page.h"
#include "compile/pdf/paginate.h"
#include "compile/pdf/printable_text.h"
#include "json/utf8.h"
#include "project/model/word_count.h"

namespace wrenmoor {

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// What the pages carry besides the manuscript, as printed.
struct Furniture {
  std::string title;         // the title page's, upper-cased when titles are
  std::string author;        // empty when none
  std::string words;         // "About {} words"
  std::string header;        // the running header
  std::string running_head;  // "{surname} / {TITLE}" of the manuscript preset
};

Furniture furniture_of(const CompileJob& job) {
  const CompileSettings& s = job.settings;
  Furniture f;
  f.title = printable_text(s.uppercase_titles ? to_upper_text(job.title) : job.title);
  // Left empty when there is no author, which later drops the author line and the "by" line from
  // the title page.
  if (const auto author = printed_author(job)) f.author = printable_text(*author);
  f.words = fmt::format("About {} words", about_word_count(manuscript_word_total(job)));
  f.header = printable_text(s.header_text);
  const std::string_view surname = author_surname(job);
  // Without a surname the running head is the title alone, with no leading slash.
  f.running_head = printable_text(surname.empty() ? to_upper_text(job.title)
                                                  : fmt::format("{} / {}", surname, to_upper_text(job.title)));
  return f;
}

bool fits_win_ansi(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const auto c = next_code_point(text, i);
    // Tested after settable(), so a character it maps into the encoding needs no embedded font.
    // Bytes that do not decode count as not fitting.
    if (!c || !in_win_ansi(settable(*c))) return false;
  }
  return true;
}

// One decision for the whole document: a single character outside the encoding, in the furniture
// or in any run, switches all text to embedded fonts.
bool needs_embedded_fonts(const std::vector<PdfBlock>& blocks, const Furniture& f) {
  for (const std::string* text : {&f.title, &f.author, &f.header, &f.running_head}) {
    if (!fits_win_ansi(*text)) return true;
  }
  for (const PdfBlock& block : blocks) {
    for (const PdfRun& run : block.runs) {
      if (!fits_win_ansi(run.text)) return true;
    }
  }
  return false;
}

// The text set in one line, cut with "…" where it would pass `width`; none
// when not even its first word fits beside the ellipsis (a lone "…" says
// nothing).
std::vector<Fragment> fitted(PdfFonts& fonts, std::string_view text, RunStyle style, double size, double width) {
  std::vector<Fragment> whole = fonts.set(text, style);
  if (fragments_width(whole, size) <= width) return whole;
  // The ellipsis is reserved up front. In Courier at 12 points each glyph is 7.2 wide, so a width
  // of 75 leaves 67.8, enough for 9 characters: "Chapters of Rain" becomes "Chapters…".
  const double room = width - fonts.glyph(U'\u2026', style).units * size / 1000.0;
  double used = 0;
  std::size_t cut = 0;
  bool word_done = false;  // the first word fits whole
  bool in_word = false;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = next_code_point(text, i).value_or(0xFFFD);
    if (is_joiner(c)) continue;  // no width of its own
    if (is_white_space(c)) {
      // Set before the width check below, so the space that ends the first word need not fit
      // itself. Leading spaces end no word.
      word_done = word_done || in_word;
    } else {
      in_word = true;
    }
    used += fonts.glyph(c, style).units * size / 1000.0;
    if (used > room) break;
    // i is already past the character, so cut falls between code points and never inside one.
    cut = i;
  }
  if (!word_done) return {};
  std::string shortened(trim_white_space(text.substr(0, cut)));
  shortened += kEllipsis;
  return fonts.set(shortened, style);
}

// Centred lines of text broken at the content width, the first baseline at
// `baseline`; returns the last baseline.
double centred_lines(Pages& pages, PdfFonts& fonts, std::string_view text, RunStyle style, double size,
                     double baseline) {
  const PageGeometry& g = pages.geometry();
  // A temporary block lets the title use the same line breaking as the manuscript;
  // paragraph_items() has to prepare it before break_lines().
  PdfBlock block;
  block.size = size;
  block.runs = {{std::string(text), style}};
  paragraph_items(block, fonts);
  const std::vector<PdfLine> lines = break_lines(block, fonts, g.content_width());
  double y = baseline;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) y -= 1.15 * size;
    std::vector<Fragment> fragments = lines[i].fragments;
    // place_text() opens its text object with the first fragment, so an empty line is given the
    // setting of an empty text.
    if (fragments.empty()) fragments = fonts.set("", style);
    visual_order(fragments);
    // Centred on the full page width, not between the margins, which may differ.
    place_text(pages.current(), fonts, fragments, size, (g.width - line_width(lines[i], size)) / 2, y);
  }
  return y;
}

void title_page(Pages& pages, PdfFonts& fonts, const CompileJob& job, const Furniture& f) {
  const CompileSettings& s = job.settings;
  const PageGeometry& g = pages.geometry();
  const double size = s.font_size;
  // Creates the first page. Everything here goes to fixed points and leaves the cursor at the top;
  // paginate() moves on when a block with a page break finds this page filled.
  std::string& page = pages.current();
  if (s.preset == "manuscript") {
    const double baseline = g.height - g.top - size;
    const std::vector<Fragment> words = fonts.set(f.words, {});
    const double words_width = fragments_width(words, size);
    // The author gets what the word count leaves, less a gap of one font size: with 468 points of
    // content, 100 of words and size 12, that is 356.
    const std::vector<Fragment> author =
        f.author.empty() ? std::vector<Fragment>{} : fitted(fonts, f.author, {}, size, g.content_width() - words_width - size);
    if (!author.empty()) place_text(page, fonts, author, size, g.left, baseline);
    place_text(page, fonts, words, size, g.width - g.right - words_width, baseline);
  }
  const bool courier = fonts.family() == FontFamily::Courier;
  RunStyle title_style;
  title_style.bold = !courier;
  // Courier titles keep the text size and weight; other families are bold at twice the size.
  const double title_size = courier ? size : 2 * size;
  // The by-line is measured from the last title line, so a title that wraps pushes it down.
  const double last = centred_lines(pages, fonts, f.title, title_style, title_size, 0.55 * g.height);
  if (!f.author.empty()) centred_lines(pages, fonts, "by " + f.author, {}, size, last - 2 * title_size);
}

// The running header and the page numbers of every page but the title page.
void page_furniture(Pages& pages, PdfFonts& fonts, const CompileJob& job, const Furniture& f) {
  const CompileSettings& s = job.settings;
  const PageGeometry& g = pages.geometry();
  const double size = s.font_size;
  const bool manuscript = s.page_numbers && s.preset == "manuscript";
  const std::size_t first = s.title_page ? 1 : 0;
  std::vector<std::string>& contents = pages.contents();
  for (std::size_t i = first; i < contents.size(); ++i) {
    // Numbering skips the title page: with one, the page at index 1 is number 1.
    const std::string number = std::to_string(i - first + 1);
    double head_width = 0;
    std::vector<Fragment> head;
    if (manuscript) {
      // The number's width is taken off first, so a long title is shortened and the number stays
      // whole.
      const std::vector<Fragment> tail = fonts.set(" / " + number, {});
      head = fitted(fonts, f.running_head, {}, size, g.content_width() - fragments_width(tail, size));
      // Without room for the surname and title the number stands alone.
      for (const Fragment& fragment : head.empty() ? fonts.set(number, {}) : tail) append_fragment(head, fragment);
      head_width = fragments_width(head, size);
    }
    if (!f.header.empty()) {
      // Beside the manuscript's running head, on its baseline, the header
      // leaves it room.
      const double room = g.content_width() - (manuscript ? head_width + size : 0.0);
      const std::vector<Fragment> header = fitted(fonts, f.header, {}, 0.9 * size, room);
      if (!header.empty()) place_text(contents[i], fonts, header, 0.9 * size, g.left, g.height - g.top / 2);
    }
    if (manuscript) {
      // Placed by its measured width, so that the head ends at the right margin whatever the
      // number of digits.
      place_text(contents[i], fonts, head, size, g.width - g.right - head_width, g.height - g.top / 2);
    } else if (s.page_numbers) {
      const std::vector<Fragment> digits = fonts.set(number, {});
      place_text(contents[i], fonts, digits, 0.9 * size, (g.width - fragments_width(digits, 0.9 * size)) / 2,
                 g.bottom / 2);
    }
  }
}

}  // namespace

std::string write_pdf(const CompileJob& job, Timestamp created) {
  const CompileSettings& s = job.settings;
  const FontFamily family = font_family_index(s.font_family);
  const PageDimensions paper = page_dimensions(s.page_size);
  // Margins are scaled by 72 points to the inch, so 1.25 becomes 90. Only the left one has a
  // setting of its own.
  const PageGeometry geometry{paper.width_pt, paper.height_pt, s.margin * 72.0, s.margin * 72.0,
                              s.margin_left * 72.0, s.margin * 72.0};

  std::vector<PdfBlock> blocks = pdf_blocks(job, build_manuscript_items(job), family);
  const Furniture furniture = furniture_of(job);
  PdfFonts fonts = needs_embedded_fonts(blocks, furniture) ? PdfFonts::embedding(family) : PdfFonts(family);
  // Measures every run with the chosen fonts, which pagination relies on to break lines.
  for (PdfBlock& block : blocks) paragraph_items(block, fonts);

  Pages pages(geometry);
  if (s.title_page) title_page(pages, fonts, job, furniture);
  paginate(pages, fonts, blocks);
  // The manuscript has a page of its own after the title page, even empty.
  if (s.title_page && pages.count() == 1) pages.new_page();
  page_furniture(pages, fonts, job, furniture);
  // Asked only after the page furniture, so that characters in headers and titles are reported
  // too.
  if (const std::vector<char32_t> missing = fonts.missing(); !missing.empty()) {
    std::string names;
    for (const char32_t c : missing) {
      if (!names.empty()) names += ", ";
      names += fmt::format("U+{:04X} ", static_cast<unsigned>(c));
      append_utf8(names, c);
    }
    log::target("wrenmoor_lib::compile::pdf").warn("no installed font draws {}; printed as \"?\"", names);
  }

  const auto author = printed_author(job);
  // The document's title is job.title as it stands, without the upper-casing used on the page. The
  // contents are passed by pointer, so pages must live until this call returns.
  return assemble_pdf({job.title, author, family, geometry.width, geometry.height, &pages.contents(),
                       fonts.embedded_fonts(), created});
}

}  // namespace wrenmoor
