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
    bool heading;
    std::vector<std::size_t> pages;  // of the heading (when any) and the lines a, b, c
  };
  const Case cases[] = {
      {7, false, {2, 2, 2}},     // room for one line: the paragraph moves
      {6, false, {1, 1, 2}},     // room for two: they stay, the third moves
      {6, true, {2, 2, 2, 2}},   // a heading with room for only itself and one line moves with them
      {5, true, {1, 1, 1, 2}},   // with room for itself and two lines it stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.filler) + (c.heading ? " with a heading" : ""));
    PdfFonts fonts(FontFamily::Times);
    std::vector<PdfBlock> blocks;
    blocks.push_back(lines_block(filler(c.filler), fonts));
    if (c.heading) blocks.push_back(lines_block({"h"}, fonts, true));
    blocks.push_back(lines_block({"a", "b", "c"}, fonts));
    Pages pages(kSmallPage);
    paginate(pages, fonts, blocks);
    std::vector<std::size_t> got;
    if (c.heading) got.push_back(page_of(pages, "h"));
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
