/*
 * Walks the blocks once, in order, and hands each to the placer for its kind: quote box, drawing
 * or text. A placer first decides between a new page and the block's space above, then draws and
 * lowers the cursor, which is the only position passed from block to block. Headings look ahead
 * through kept_lead(), which measures what follows without drawing it.
 */
#include "compile/pdf/paginate.h"

#include <algorithm>

#include "compile/pdf/quote/quote_box.h"

namespace wrenmoor {

namespace {

void start_block(Pages& pages, const PdfBlock& block) {
  if (pages.empty()) {
    pages.new_page();
  } else if (block.page_break && !pages.current().empty()) {
    pages.new_page();
  }
}

void place_text_block(Pages& pages, PdfFonts& fonts, const PdfBlock& block, double next) {
  const PageGeometry& g = pages.geometry();
  start_block(pages, block);
  const std::vector<PdfLine> lines = break_lines(block, fonts, g.content_width() - block.left_indent);
  const double n = static_cast<double>(lines.size());
  // Space above a block vanishes at a page's top, but not a chapter's drop.
  const double before = pages.at_top() && !block.page_break ? 0.0 : block.space_before;
  // A kept block needs all its lines plus what follows; another needs two lines at most. Five
  // lines of 14 points with 6 above ask for 34, and the rest may flow on.
  const double need = block.keep_with_next ? n * block.line_height + before + next
                                           : std::min(n, 2.0) * block.line_height + before;
  // At a page's top a new page would give no more room, so the block is placed there even when it
  // is too tall. After a break the space above is dropped.
  if (!pages.at_top() && pages.cursor() - need < g.bottom) {
    pages.new_page();
  } else {
    pages.lower(before);
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The tolerance lets a line that exactly fills the page stay in spite of rounding. A line
    // taller than the page is still drawn, as the check is skipped at the top.
    if (!pages.at_top() && pages.cursor() - block.line_height < g.bottom - 0.01) pages.new_page();
    emit_line(pages, fonts, lines[i], block, i == 0, g.left, g.right);
  }
  pages.lower(block.space_after);
}

void place_design_block(Pages& pages, const PdfBlock& block, double next) {
  const PageGeometry& g = pages.geometry();
  start_block(pages, block);
  const Drawing& design = *block.design;
  // The scale follows block.size unless the content width is smaller: with size 200, a design of
  // 400 by 100 units becomes 200 by 50 points.
  const double scale = std::min(block.size / 400.0, g.content_width() / design.w);
  const double dw = design.w * scale, dh = design.h * scale;
  if (!pages.at_top()) {
    // The design must fit together with its space after and the start of the next block, or it
    // moves to a new page as a whole.
    if (pages.cursor() - block.space_before - (dh + block.space_after + next) < g.bottom) {
      pages.new_page();
    } else {
      pages.lower(block.space_before);
    }
  }
  drawing_to_pdf(pages.current(), design, g.left + (g.content_width() - dw) / 2, pages.cursor(), dw);
  pages.lower(dh + block.space_after);
}

// The height that block `j` needs on the page of the heading before it:
// its first two lines (all of a heading chained to what follows it) and
// the space above them.
double kept_lead(const Pages& pages, PdfFonts& fonts, const std::vector<PdfBlock>& blocks, std::size_t j) {
  const PageGeometry& g = pages.geometry();
  double need = 0;
  // Sums whole headings until a block that is not kept ends the chain. A subheading of one
  // 20-point line with 12 above and 6 after adds 38; a paragraph of 14-point lines after it adds
  // 28, giving 66. A block with a page break ends the chain too, as it starts its own page.
  for (; j < blocks.size() && !blocks[j].page_break; ++j) {
    const PdfBlock& block = blocks[j];
    if (block.design) {
      const double scale = std::min(block.size / 400.0, g.content_width() / block.design->w);
      return need + block.space_before + block.design->h * scale;
    }
    if (block.quote) {
      // A quote's first two lines need the box's top and bottom padding as well, which are
      // multiples of the font size.
      const double em = block.size;
      return need + block.space_before + 2 * block.line_height + (block.quote->padding[0] + block.quote->padding[2]) * em;
    }
    // Broken at the same width as in place_text_block(), so that the count agrees with the lines
    // placed later.
    const double n = static_cast<double>(break_lines(block, fonts, g.content_width() - block.left_indent).size());
    if (!block.keep_with_next) return need + block.space_before + std::min(n, 2.0) * block.line_height;
    need += block.space_before + n * block.line_height + block.space_after;
  }
  return need;
}

}  // namespace

void paginate(Pages& pages, PdfFonts& fonts, const std::vector<PdfBlock>& blocks) {
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const PdfBlock& block = blocks[i];
    // Two lines of the next block and its space above: 14-point lines with 6 above give 34. The
    // last block has nothing to stay with.
    const double next =
        i + 1 < blocks.size() ? 2 * blocks[i + 1].line_height + blocks[i + 1].space_before : 0.0;
    if (block.quote) {
      place_quote_block(pages, fonts, block);
    } else if (block.design) {
      place_design_block(pages, block, next);
    } else if (block.keep_with_next) {
      // A heading keeps its space after and the start of what follows.
      place_text_block(pages, fonts, block, block.space_after + kept_lead(pages, fonts, blocks, i + 1));
    } else {
      place_text_block(pages, fonts, block, next);
    }
  }
  // Without any block there is still one page, an empty one.
  if (pages.empty()) pages.new_page();
}

}  // namespace wrenmoor
