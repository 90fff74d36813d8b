#include "compile/pdf/quote/quote_box.h"

#include <gtest/gtest.h>

#include "../pdf_check.h"

namespace wrenmoor {
namespace {

using pdf_test::count_of;
using pdf_test::filler;
using pdf_test::lines_block;

TEST(PdfQuoteBox, SlicesAcrossPages) {
  struct Case {
    std::string style;
    std::size_t lines;
    std::vector<std::size_t> slices;
  };
  // On this page a slice holds at most five lines.
  const Case cases[] = {
      {"classic", 5, {5}}, {"classic", 6, {4, 2}}, {"classic", 11, {5, 4, 2}}, {"minimal", 12, {5, 5, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style + " " + std::to_string(c.lines));
    PdfFonts fonts(FontFamily::Times);
    PdfBlock quote = lines_block(filler(c.lines), fonts);
    quote.quote = &quote_style(c.style);
    Pages pages({300, 180, 20, 20, 20, 20});
    place_quote_block(pages, fonts, quote);
    ASSERT_EQ(pages.count(), c.slices.size());
    for (std::size_t i = 0; i < pages.count(); ++i) {
      const std::string& page = pages.contents()[i];
      EXPECT_EQ(count_of(page, "BT "), c.slices[i]) << i;
      // Every slice a whole box; the mark on the first, a bottom rule on the last, a side rule on each.
      EXPECT_EQ(page.find("q\n"), 0u);
      EXPECT_EQ(count_of(page, "0.6 w 0.75 G "), c.style == "minimal" || i + 1 == pages.count() ? 2u : 1u) << i;
      EXPECT_EQ(count_of(page, "q 1 J 1 j"), i == 0 ? 1u : 0u) << i;
    }
  }
}

TEST(PdfQuoteBox, ClassicInMidPage) {
  PdfFonts fonts(FontFamily::Times);
  Pages pages({612, 792, 72, 72, 72, 72});
  pages.new_page();
  pages.lower(100);
  PdfBlock quote = lines_block({"one", "two", "three"}, fonts);
  quote.quote = &quote_style("classic");
  place_quote_block(pages, fonts, quote);
  const std::string& page = pages.current();
  std::size_t at = 0;
  for (const char* step : {"q\n", "0.94 g ", " h f\n", "0.6 w 0.75 G ", " h S\n", "q ", " h W n 0 g 72.00 ",
                           " re f Q\n", "0.6 w 0.75 G 98.00 ", " l S\n", "0 g 0 G q 1 J 1 j\n", "Q\nQ\n", "(one) Tj",
                           "(two) Tj", "(three) Tj"}) {
    const std::size_t found = page.find(step, at);
    ASSERT_NE(found, std::string::npos) << step;
    at = found + 1;
  }
  // Square corners are curves that stay at the corner.
  EXPECT_EQ(rounded_rect_path(0, 10, 20, 10, {0, 0, 0, 0}),
            "0.00 10.00 m 20.00 10.00 l 20.00 10.00 l 20.00 10.00 20.00 10.00 20.00 10.00 c 20.00 0.00 l 20.00 0.00 "
            "20.00 0.00 20.00 0.00 c 0.00 0.00 l 0.00 0.00 0.00 0.00 0.00 0.00 c 0.00 10.00 l 0.00 10.00 0.00 10.00 "
            "0.00 10.00 c h ");
  // Radii larger than the box shrink together.
  EXPECT_EQ(rounded_rect_path(0, 10, 10, 10, {10, 10, 10, 10}).substr(0, 24), "5.00 10.00 m 5.00 10.00 ");
}

}  // namespace
}  // namespace wrenmoor
