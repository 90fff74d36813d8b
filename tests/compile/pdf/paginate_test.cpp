#include "compile/pdf/paginate.h"

#include <gtest/gtest.h>

#include "pdf_check.h"

namespace wrenmoor {
namespace {

using pdf_test::filler;
using pdf_test::lines_block;

// 20-point lines on a page with room for 8 of them.
constexpr PageGeometry kSmallPage{300, 200, 20, 20, 20, 20};

// The page (from 1) whose content shows this text; 0 when none does.
std::size_t page_of(Pages& pages, const std::string& text) {
  for (std::size_t i = 0; i < pages.count(); ++i) {
    if (pages.contents()[i].find("(" + text + ") Tj") != std::string::npos) return i + 1;
  }
  return 0;
}

TEST(PdfPagination, OrphansAndHeadingsKeepTogether) {
  struct Case {
    std::size_t filler;
    std::size_t headings;  // "h1", "h2", ... before the paragraph
    double space_after;    // below each heading
    std::vector<std::size_t> pages;  // of the headings and the lines a, b, c
  };
  const Case cases[] = {
      {7, 0, 0, {2, 2, 2}},           // room for one line: the paragraph moves
      {6, 0, 0, {1, 1, 2}},           // room for two: they stay, the third moves
      {6, 1, 0, {2, 2, 2, 2}},        // a heading with room for only itself and one line moves with them
      {5, 1, 0, {1, 1, 1, 2}},        // with room for itself and two lines it stays
      {5, 1, 10, {2, 2, 2, 2}},       // its space after leaves room for one line only: it moves
      {4, 1, 10, {1, 1, 1, 2}},       // unless the page holds the space too
      {5, 2, 0, {2, 2, 2, 2, 2}},     // two headings go with the first two lines
      {4, 2, 0, {1, 1, 1, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.filler) + " lines, " + std::to_string(c.headings) + " headings");
    PdfFonts fonts(FontFamily::Times);
    std::vector<PdfBlock> blocks;
    blocks.push_back(lines_block(filler(c.filler), fonts));
    for (std::size_t h = 1; h <= c.headings; ++h) {
      blocks.push_back(lines_block({"h" + std::to_string(h)}, fonts, true));
      blocks.back().space_after = c.space_after;
    }
    blocks.push_back(lines_block({"a", "b", "c"}, fonts));
    Pages pages(kSmallPage);
    paginate(pages, fonts, blocks);
    std::vector<std::size_t> got;
    for (std::size_t h = 1; h <= c.headings; ++h) got.push_back(page_of(pages, "h" + std::to_string(h)));
    for (const char* line : {"a", "b", "c"}) got.push_back(page_of(pages, line));
    EXPECT_EQ(got, c.pages);
  }
}

TEST(PdfPagination, DesignsAndBreaks) {
  PdfFonts fonts(FontFamily::Times);
  std::vector<PdfBlock> blocks;
  blocks.push_back(lines_block({"one"}, fonts));
  PdfBlock chapter = lines_block({"two"}, fonts);
  chapter.page_break = true;
  chapter.space_before = 30;  // a chapter's drop stays at the top of its page
  blocks.push_back(chapter);
  Drawing design{"box", 400, 100, {{"M0 0L400 0L400 100L0 100Z", std::nullopt, 0}}};
  PdfBlock divider;
  divider.size = 10;
  divider.line_height = 20;
  divider.design = &design;
  blocks.push_back(divider);
  Pages pages(kSmallPage);
  paginate(pages, fonts, blocks);
  ASSERT_EQ(pages.count(), 2u);
  EXPECT_NE(pages.contents()[1].find("BT 20.00 140.00 Td "), std::string::npos);
  // Ten points to the em: the 400-unit box is 10 points wide, centred.
  EXPECT_NE(pages.contents()[1].find("q 1 J 1 j\n145.00 130.00 m 155.00 130.00 l 155.00 127.50 l 145.00 127.50 l h f\nQ\n"),
            std::string::npos);

  Pages empty(kSmallPage);
  paginate(empty, fonts, {});
  EXPECT_EQ(empty.count(), 1u);
}

}  // namespace
}  // namespace wrenmoor
