/*
 * Writes small compile jobs to PDF in memory and looks for exact strings, positions and page
 * counts in the bytes. Each job goes through pdf_of, which also checks the file's structure, and
 * most results then go through page_contents to be looked at page by page. That split takes every
 * stream for a page, so it suits files in the standard fonts; the test that embeds fonts searches
 * the whole file instead.
 */
#include "compile/pdf/writer.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "../compile_fixture.h"
#include "pdf_check.h"

namespace wrenmoor {
namespace {

using namespace compile_test;
using pdf_test::count_of;
using pdf_test::page_contents;

// One fixed time for each write, so the output does not hang on the clock.
constexpr Timestamp kNewYear2026{1767225600, 0};

// A fatal failure inside the structure check returns only from that helper, so the bytes still
// come back and the calling test goes on with them.
std::string pdf_of(const CompileJob& job) {
  const std::string pdf = write_pdf(job, kNewYear2026);
  pdf_test::expect_sound_structure(pdf);
  return pdf;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(PdfWriter, HeaderAndPageNumberMatrix) {
  struct Case {
    bool page_numbers;
    std::string preset;
    std::string header_text;
    bool title_page;
    std::string number;  // what the first body page shows for its number, "" for none
  };
  const Case cases[] = {
      {true, "manuscript", "", true, "(Kay / NIGHT / 1) Tj"},
      {true, "manuscript", "Draft", false, "(Kay / NIGHT / 1) Tj"},
      {true, "ebook", "Draft", true, "(1) Tj"},
      {false, "manuscript", "Draft", true, ""},
      {false, "ebook", "", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preset + " " + c.header_text + (c.page_numbers ? " numbered" : "") +
                 (c.title_page ? " title page" : ""));
    CompileSettings s;
    s.page_numbers = c.page_numbers;
    s.preset = c.preset;
    s.header_text = c.header_text;
    s.title_page = c.title_page;
    CompileJob job = job_of({entry("One", {para("Text.")}), entry("Two", {para("More.")})}, s);
    // Only the last word of the author's name goes into the manuscript head: "Ann Kay" shows as
    // "Kay".
    job.author = "Ann Kay";
    const auto pages = page_contents(pdf_of(job));
    ASSERT_EQ(pages.size(), c.title_page ? 3u : 2u);
    const std::string& body = pages[c.title_page ? 1 : 0];
    EXPECT_EQ(has(body, "(Draft) Tj"), !c.header_text.empty());
    if (!c.number.empty()) {
      EXPECT_TRUE(has(body, c.number));
      // The last five characters, "1) Tj", are swapped for the second page's, so "(Kay / NIGHT /
      // 1) Tj" becomes "(Kay / NIGHT / 2) Tj". Counting starts at the first body page whether or
      // not a title page comes before it.
      EXPECT_TRUE(has(pages.back(), c.number.substr(0, c.number.size() - 5) + "2) Tj"));
    }
    const std::size_t texts = count_of(body, "BT ");
    // One text object for the paragraph and one each for the header and the number: the second row
    // gives 1 + 1 + 1 = 3. A heading drawn for the entry "One" would break the count.
    EXPECT_EQ(texts, 1 + (c.header_text.empty() ? 0 : 1) + (c.number.empty() ? 0 : 1));
    if (c.title_page) {
      EXPECT_FALSE(has(pages[0], "(1) Tj"));
      EXPECT_FALSE(has(pages[0], "Draft"));
    }
  }
}

TEST(PdfWriter, ManuscriptTitlePage) {
  CompileSettings s;  // the manuscript preset: Courier, title page, numbers
  CompileJob job = job_of({entry("One", {para("Text.")})}, s);
  job.entries[0].word_count = 80'400;
  const auto pages = page_contents(pdf_of(job));
  ASSERT_EQ(pages.size(), 2u);
  // Courier at 12 points is 7.2 points a character, which gives the x values on a 612-point page.
  // The 18 characters of the word count take 129.6, so they start at 540 - 129.6 = 410.40 to end
  // at the right margin; "NIGHT" takes 36 and is centred from 306 - 18 = 288. The 80,400 words are
  // shown rounded.
  EXPECT_EQ(pages[0],
            "BT /F1 12.00 Tf 72.00 708.00 Td (Ann) Tj ET\n"
            "BT /F1 12.00 Tf 410.40 708.00 Td (About 80,000 words) Tj ET\n"
            "BT /F1 12.00 Tf 288.00 435.60 Td (NIGHT) Tj ET\n"
            "BT /F1 12.00 Tf 284.40 411.60 Td (by Ann) Tj ET\n");
  EXPECT_TRUE(has(pages[1], "(Ann / NIGHT / 1) Tj"));
}

TEST(PdfWriter, LongTitlesBreakAndLongHeadersAreCut) {
  CompileSettings s;
  s.preset = "ebook";
  s.font_family = "Georgia";
  // Thirty groups at 10.8 points come to about 1000 points, more than twice the 468 of the text
  // width, so the header has to be cut.
  for (int i = 0; i < 30; ++i) s.header_text += "WWW ";
  s.header_text += "end";
  CompileJob job = job_of({entry("One", {para("Text.")})}, s);
  job.title = "A Title Long Enough That It Cannot Possibly Stand On One Line Of The Page";
  const auto pages = page_contents(pdf_of(job));
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_GE(count_of(pages[0], "/F2 24.00 Tf"), 2u);
  // On the title page the font is set before the position, so x is the number right after the last
  // "Tf " ahead of each Td. An x below 72 would mean a centred line wider than the text area.
  for (std::size_t at = pages[0].find(" Td "); at != std::string::npos; at = pages[0].find(" Td ", at + 1)) {
    const double x = std::stod(pages[0].substr(pages[0].rfind("Tf ", at) + 3));
    EXPECT_GE(x, 72.0);
  }
  // The header is cut to the text width with an ellipsis (0x85).
  const std::size_t header = pages[1].find("(WWW");
  ASSERT_NE(header, std::string::npos);
  const std::string shown = pages[1].substr(header + 1, pages[1].find(") Tj", header) - header - 1);
  EXPECT_EQ(shown.back(), '\x85');
  const auto ws = static_cast<double>(std::count(shown.begin(), shown.end(), 'W'));
  const auto spaces = static_cast<double>(std::count(shown.begin(), shown.end(), ' '));
  // Times widths in thousandths of the size: 944 for W, 250 for a space, 1000 for the ellipsis, at
  // nine tenths of 12 points. Thirteen groups and the ellipsis take about 443 points; a fourteenth
  // would pass 468.
  EXPECT_LE((ws * 944 + spaces * 250 + 1000) * 0.9 * 12 / 1000, 468.0);
}

TEST(PdfWriter, HeaderPartsWithoutRoomForAWordAreLeftOut) {
  CompileSettings s;
  s.preset = "manuscript";
  s.page_size = "a5";
  s.page_numbers = true;
  s.title_page = false;
  s.header_text = "Unbreakablyverylongheaderwordthatcannotfitbesidetherunninghead";
  CompileJob job = job_of({entry("One", {para("Text.")})}, s);
  // The surname is a single 50-letter word that cannot be broken, so author and title both go and
  // the bare "(1)" is left of the usual manuscript head.
  job.author = "Ann Surnamethatislongenoughtofillthewholeroomofthehead";
  job.title = "Title";
  const auto pages = page_contents(pdf_of(job));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_FALSE(has(pages[0], "\x85")) << pages[0];
  EXPECT_FALSE(has(pages[0], "(Unbreak")) << pages[0];
  EXPECT_TRUE(has(pages[0], "(1) Tj")) << pages[0];
}

TEST(PdfWriter, EmptyManuscriptsAndPicturesLeaveBlankPages) {
  CompileSettings s;
  s.title_page = false;
  s.page_numbers = false;
  TextImage picture;
  const CompileJob job = job_of({entry("One", {para("   "), Block{ImageBlock{picture}}})}, s);
  const auto pages = page_contents(pdf_of(job));
  ASSERT_EQ(pages.size(), 1u);
  // Page numbers have to be off for this, since a number would be drawn even on a page without
  // text.
  EXPECT_TRUE(pages[0].empty()) << pages[0];
  s.title_page = true;
  EXPECT_EQ(page_contents(pdf_of(job_of({entry("One", {para(" ")})}, s))).size(), 2u);
}

TEST(PdfWriter, TextWithinWindows1252UsesTheStandardFonts) {
  CompileSettings s;
  s.title_page = false;
  s.font_family = "Georgia";
  // Windows-1252 has no combining accent, so this text stays in the standard fonts only if the e
  // and its accent are composed to 0xE9 before the fonts are chosen. The soft hyphen is dropped,
  // which leaves "coop".
  const std::string pdf = pdf_of(job_of({entry("One", {para("\xE2\x80\x9C" "Caf" "e\xCC\x81" "\xE2\x80\x9D \xE2\x82\xAC"
                                                            "5 \xE2\x80\x94 co\xC2\xADop")})},
                                        s));
  EXPECT_TRUE(has(pdf, "/BaseFont /Times-Roman /Encoding /WinAnsiEncoding"));
  EXPECT_FALSE(has(pdf, "/FontFile2"));
  EXPECT_TRUE(has(pdf, "(\x93" "Caf\xE9\x94 \x80" "5 \x97 coop) Tj"));
}

TEST(PdfWriter, OtherScriptsEmbedFontSubsets) {
  CompileSettings s;
  s.title_page = false;
  s.font_family = "Georgia";
  s.alignment = "justify";
  const std::string polish = "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85 ja\xC5\xBA\xC5\x84";
  const std::string greek = "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC";
  // Makes the paragraph longer than one line, since the last line of a justified paragraph is not
  // stretched.
  const std::string long_line = "words that run on and on until the line is full and more words follow after them";
  CompileJob job = job_of({entry("One", {para(polish + " " + greek + " " + long_line),
                                         para({marked("\xE4\xB8\xAD\xE6\x96\x87", {MarkKind::Bold})})})},
                          s);
  const std::string pdf = pdf_of(job);
  EXPECT_FALSE(has(pdf, "/Type1"));
  EXPECT_TRUE(has(pdf, "/Subtype /Type0 /BaseFont /"));
  EXPECT_TRUE(has(pdf, "+LiberationSerif /Encoding /Identity-H"));
  EXPECT_TRUE(has(pdf, "/Subtype /CIDFontType2"));
  EXPECT_TRUE(has(pdf, "+DroidSansFallback"));  // the Chinese, in bold
  // One file for Liberation Serif, which serves both Polish and Greek, and one for the Chinese
  // fallback.
  EXPECT_EQ(count_of(pdf, "/FontFile2 "), 2u);
  EXPECT_EQ(count_of(pdf, "/ToUnicode "), 2u);
  // Justified lines stretch in their show operators, not with Tw.
  EXPECT_TRUE(has(pdf, "] TJ "));
  // PDF applies Tw only to the single-byte code 32, so it would do nothing for these two-byte
  // codes.
  EXPECT_FALSE(has(pdf, " Tw "));
  // Codes are four hex digits, numbered by first use, so the first character drawn is 0001.
  EXPECT_TRUE(has(pdf, "BT 72.00 708.00 Td /F1 12.00 Tf [<0001"));
}

}  // namespace
}  // namespace wrenmoor
