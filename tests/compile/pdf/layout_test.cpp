#include "compile/pdf/layout.h"

#include <set>

#include <gtest/gtest.h>

#include "compile/pdf/encoding.h"
#include "compile/pdf/page.h"
#include "compile/pdf/printable_text.h"

namespace wrenmoor {
namespace {

PdfBlock block_of(std::vector<PdfRun> runs, PdfFonts& fonts, double size = 12) {
  PdfBlock block;
  block.size = size;
  block.line_height = 1.15 * size;
  block.runs = std::move(runs);
  paragraph_items(block, fonts);
  return block;
}

std::string text_of(const PdfLine& line) {
  std::string out;
  for (const Fragment& f : line.fragments) out += f.codes;
  return out;
}

// Each line's text, a "|" after lines that end a paragraph or forced break.
std::vector<std::string> lines_of(const std::vector<PdfLine>& lines) {
  std::vector<std::string> out;
  for (const PdfLine& line : lines) out.push_back(text_of(line) + (line.last ? "|" : ""));
  return out;
}

TEST(PdfText, FamiliesEncodingAndStrings) {
  for (const auto& [name, family] : std::vector<std::pair<std::string, FontFamily>>{
           {"Courier New", FontFamily::Courier}, {"Georgia", FontFamily::Times}, {"Segoe UI", FontFamily::Helvetica},
           {"Sans Mono", FontFamily::Courier}, {"ARIAL", FontFamily::Helvetica}, {"", FontFamily::Times}}) {
    EXPECT_EQ(font_family_index(name), family) << name;
  }
  EXPECT_EQ(to_win_ansi("\xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D\r\n\t\xCE\xB1\x01\xC3\xA9"),
            "\x80 \x93q\x94 ??\xE9");
  EXPECT_EQ(pdf_string("a(b)\\c"), "(a\\(b\\)\\\\c)");
  EXPECT_EQ(pdf_text_string("Don\xE2\x80\x99t"), "<FEFF0044006F006E20190074>");
  EXPECT_EQ(pdf_text_string("\xF0\x9F\x98\x80\n"), "<FEFFD83DDE00>");
  EXPECT_EQ(pdf_text_string("\r\n"), "()");
  // Decomposed accents compose; soft hyphens, zero-width spaces and joiners go.
  EXPECT_EQ(printable_text("Cafe\xCC\x81 co\xC2\xADop\xE2\x80\x8B x\xE2\x80\x8D"), "Caf\xC3\xA9 coop x");
}

TEST(PdfText, StandardWidths) {
  struct Case {
    FontFamily family;
    RunStyle style;
    unsigned char byte;
    float width;
  };
  RunStyle bold, code, sans;
  bold.bold = true;
  code.code = true;
  sans.sans = true;
  const Case cases[] = {
      {FontFamily::Times, {}, 'a', 444},          {FontFamily::Times, bold, 'a', 444 * 1.06f},
      {FontFamily::Helvetica, bold, ' ', 297.46f}, {FontFamily::Times, {}, '\'', 180},
      {FontFamily::Helvetica, {}, 0x92, 191},      {FontFamily::Times, {}, 0x93, 444},
      {FontFamily::Times, {}, 0xE9, 444},         {FontFamily::Times, {}, 0xC6, 1.3f * 722},
      {FontFamily::Times, {}, 0xA0, 250},         {FontFamily::Times, {}, 0x80, 556},
      {FontFamily::Courier, {}, 'W', 600},        {FontFamily::Courier, sans, 'i', 222},
      {FontFamily::Times, code, 'i', 600},        {FontFamily::Helvetica, {}, 0xFE, 556},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(glyph_width(c.family, c.style, c.byte), c.width) << int(c.byte);
}

TEST(PdfLayout, BreakingLines) {
  PdfFonts fonts(FontFamily::Courier);  // 7.2 points a character at 12 pt
  struct Case {
    std::string text;
    double width;
    double first_indent;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"aa bb cc", 36, 0, {"aa bb", "cc|"}},
      {"  aa   bb  ", 100, 0, {"aa bb|"}},              // spaces collapse and vanish at the ends
      {"xx aa\xC2\xA0" "bb", 40, 0, {"xx", "aa\xA0" "bb|"}},  // a no-break space keeps its words together
      {"aa\tbb", 100, 0, {"aa bb|"}},
      {"aa\r\nbb\n\ncc\n", 100, 0, {"aa|", "bb|", "|", "cc|"}},
      {"abcdefghij", 36, 0, {"abcde", "fghij|"}},        // a word longer than the line
      {"xx abcdefghij", 36, 0, {"xx", "abcde", "fghij|"}},
      {"aa bb", 100, 90, {"aa", "bb|"}},                 // the first line at least 30 % of the width
      {"", 100, 0, {"|"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PdfBlock block = block_of({{printable_text(c.text), {}}}, fonts);
    block.first_indent = c.first_indent;
    EXPECT_EQ(lines_of(break_lines(block, fonts, c.width)), c.lines);
  }
}

TEST(PdfLayout, WordsAcrossRunsAndCodeSpaces) {
  PdfFonts fonts(FontFamily::Times);
  RunStyle bold;
  bold.bold = true;
  const PdfBlock block = block_of({{"Hel", {}}, {"lo wor", bold}, {"ld", {}}}, fonts);
  const auto lines = break_lines(block, fonts, 400);
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].fragments.size(), 3u);
  EXPECT_EQ(lines[0].fragments[1].codes, "lo wor");
  // "Hel" and "ld" regular, "lo wor" bold (6 % wider).
  EXPECT_NEAR(line_width(lines[0], 12), (1444 + 2583 * 1.06 + 778) * 0.012, 1e-6);

  // Code keeps its indent and its runs of spaces.
  RunStyle code;
  code.code = true;
  PdfBlock listing;
  listing.size = 10;
  listing.keep_spaces = true;
  listing.runs = {{"if (x)\n    y  = 1;", code}};
  paragraph_items(listing, fonts);
  EXPECT_EQ(lines_of(break_lines(listing, fonts, 400)), (std::vector<std::string>{"if (x)|", "    y  = 1;|"}));
}

TEST(PdfLayout, EmitLineAndJustification) {
  PdfFonts fonts(FontFamily::Times);
  Pages pages({612, 792, 72, 72, 72, 72});
  pages.new_page();
  PdfBlock block = block_of({{"Hello world", {}}}, fonts);
  emit_line(pages, fonts, break_lines(block, fonts, 468)[0], block, true, 72, 72);
  EXPECT_EQ(pages.current(), "BT 72.00 708.00 Td /F1 12.00 Tf (Hello world) Tj ET\n");
  EXPECT_NEAR(pages.cursor(), 720 - 13.8, 1e-9);

  PdfBlock justified = block_of({{"one two three four five six seven eight\nnine ten", {}}}, fonts);
  justified.align = Align::Justify;
  const auto lines = break_lines(justified, fonts, 100);
  ASSERT_GE(lines.size(), 3u);
  std::string& page = pages.current();
  page.clear();
  for (const PdfLine& line : lines) emit_line(pages, fonts, line, justified, false, 72, 440);
  std::size_t stretched = 0;
  for (std::size_t at = page.find(" Tw "); at != std::string::npos; at = page.find(" Tw ", at + 1)) ++stretched;
  // Every line but the last before each forced break: a Tw and a 0 Tw.
  EXPECT_EQ(stretched, 2 * (lines.size() - 2));
  EXPECT_NE(page.find("(nine ten) Tj ET"), std::string::npos);
  EXPECT_EQ(page.find("Tw /F1 12.00 Tf (nine"), std::string::npos);

  PdfBlock marked = block_of({{"under", {false, false, true, false, false, false}}}, fonts);
  page.clear();
  emit_line(pages, fonts, break_lines(marked, fonts, 400)[0], marked, false, 72, 72);
  EXPECT_NE(page.find("ET\n72.00 "), std::string::npos);
  EXPECT_NE(page.find(" 0.6 re f\n"), std::string::npos);
}

}  // namespace
}  // namespace wrenmoor

namespace wrenmoor {
namespace {

// The text of a line as drawn left to right, each glyph read back through
// the embedded fonts' character order (codes are given per face in order of
// first use, so a text set twice gives the same codes).
std::string drawn_codes(const std::vector<Fragment>& fragments) {
  std::string out;
  for (const Fragment& f : fragments) out += f.codes;
  return out;
}

TEST(PdfBidi, RightToLeftIsDrawnRightToLeftAndStartsAtTheRight) {
  PdfFonts fonts = PdfFonts::embedding(FontFamily::Times);
  ASSERT_TRUE(fonts.embedded());
  // Alef, bet, gimel: set alone each gives its code; the word drawn reads
  // gimel, bet, alef from the left.
  const std::string alef = "\xD7\x90", bet = "\xD7\x91", gimel = "\xD7\x92";
  const std::string a = drawn_codes(fonts.set(alef, {})), b = drawn_codes(fonts.set(bet, {})),
                    g = drawn_codes(fonts.set(gimel, {}));
  EXPECT_EQ(drawn_codes(fonts.set(alef + bet + gimel, {})), g + b + a);
  // Two words: the first in reading order is drawn rightmost; Latin and
  // digits inside stay left to right.
  const std::string space = drawn_codes(fonts.set(" ", {}));
  EXPECT_EQ(drawn_codes(fonts.set(alef + " " + bet, {})), b + space + a);
  const std::string one = drawn_codes(fonts.set("1", {})), two = drawn_codes(fonts.set("2", {}));
  EXPECT_EQ(drawn_codes(fonts.set(alef + " 12", {})), one + two + space + a);

  PdfBlock block = block_of({{alef + bet + " " + gimel, {}}}, fonts);
  EXPECT_TRUE(block.rtl);
  Pages pages({300, 200, 20, 20, 20, 20});
  const std::vector<PdfLine> lines = break_lines(block, fonts, 260);
  ASSERT_EQ(lines.size(), 1u);
  emit_line(pages, fonts, lines[0], block, true, 20, 20);
  const double x = std::stod(pages.current().substr(3));
  EXPECT_NEAR(x + line_width(lines[0], block.size), 280.0, 0.01);

  // A word wider than the line is cut in reading order: the first line
  // holds its first letters.
  PdfBlock word = block_of({{alef + bet + gimel, {}}}, fonts);
  const double two_letters = line_width(break_lines(block_of({{alef + bet, {}}}, fonts), fonts, 260)[0], 12) + 0.01;
  const std::vector<PdfLine> cut = break_lines(word, fonts, two_letters);
  ASSERT_EQ(cut.size(), 2u);
  EXPECT_EQ(drawn_codes(cut[0].fragments), b + a);
  EXPECT_EQ(drawn_codes(cut[1].fragments), g);
}

TEST(PdfBidi, ArabicLettersJoin) {
  PdfFonts fonts = PdfFonts::embedding(FontFamily::Times);
  ASSERT_TRUE(fonts.embedded());
  // Beh alone, and three behs: initial, medial and final forms, three
  // glyphs that differ from each other and from the isolated one.
  const std::string beh = "\xD8\xA8";
  const std::string alone = drawn_codes(fonts.set(beh, {}));
  const std::string joined = drawn_codes(fonts.set(beh + beh + beh, {}));
  ASSERT_EQ(joined.size(), 3 * alone.size());
  std::set<std::string> forms;
  for (std::size_t i = 0; i < joined.size(); i += alone.size()) forms.insert(joined.substr(i, alone.size()));
  EXPECT_EQ(forms.size(), 3u);
  EXPECT_FALSE(forms.contains(alone));

  // A zero-width non-joiner between two behs keeps both apart, as if alone.
  const std::string apart = drawn_codes(fonts.set(printable_text(beh + "\xE2\x80\x8C" + beh), {}));
  std::size_t isolated = 0;
  for (std::size_t i = 0; i + alone.size() <= apart.size(); i += alone.size()) {
    isolated += apart.compare(i, alone.size(), alone) == 0 ? 1 : 0;
  }
  EXPECT_EQ(isolated, 2u);
}

}  // namespace
}  // namespace wrenmoor
