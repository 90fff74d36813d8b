/*
 * Tests word counting, trimming and the conversion between plain text and blocks. White space is
 * defined by Unicode code points, and the same tables cover malformed UTF-8, which has to be kept
 * as text. Text is split into paragraphs at pairs of newlines, and blocks are flattened back into
 * lines on which the content word count can be checked.
 */
#include <gtest/gtest.h>

#include "project/model/plain_text.h"
#include "project/model/word_count.h"

namespace wrenmoor {
namespace {

// Makes a span with text alone, without marks or a picture.
Span text_span(std::string t) { return Span{std::move(t), {}, {}}; }

TEST(WordCount, CountsRunsOfNonWhiteSpace) {
  struct Case {
    std::string_view text;
    std::uint32_t words;
  };
  // Words are runs between white space, so punctuation and dashes do not split them: "a", an em
  // dash and "b" are one word. Seven letters with six different separators give 7. Malformed bytes
  // count as word characters.
  const Case cases[] = {
      {"", 0},
      {"   \t\n ", 0},
      {"one", 1},
      {"  two   words  ", 2},
      {"a\u00A0b", 2},           // no-break space
      {"a\u3000b", 2},           // ideographic space
      {"a\u200Bb", 1},           // zero-width space is not white space
      {"a\u2014b", 1},           // em dash
      {"a\u0085b\u1680c\u2028d\u2029e\u202Ff\u205Fg", 7},
      {"a\u2000b\u200Ac", 3},
      {"a\u2009\u200A b", 2},    // mixed run separates once
      {"x\x0By\x0Cz\rw", 4},
      {"caf\u00E9, na\u00EFve!", 2},
      {"\xFF\xFE bad", 2},        // malformed bytes belong to a word
      {"a\xE2\x80", 1},          // truncated sequence at the end
  };
  for (const auto& c : cases) EXPECT_EQ(count_words(c.text), c.words) << c.text;
}

TEST(WordCount, EveryWhiteSpaceCodePoint) {
  const char32_t spaces[] = {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x2001, 0x2002, 0x2003,
                             0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F,
                             0x3000};
  int count = 0;
  // The scan covers the whole Basic Multilingual Plane and a little beyond. Exactly 25 hits,
  // together with the 25 listed values all being accepted, prove that nothing else in that range
  // counts as white space.
  for (char32_t c = 0; c < 0x11000; ++c) count += is_white_space(c) ? 1 : 0;
  EXPECT_EQ(count, 25);
  for (char32_t c : spaces) EXPECT_TRUE(is_white_space(c)) << static_cast<unsigned>(c);
}

TEST(WordCount, TrimsUnicodeWhiteSpace) {
  EXPECT_EQ(trim_white_space("  Title \t"), "Title");
  EXPECT_EQ(trim_white_space("\u3000Kap\u00EDtulo\u00A0"), "Kap\u00EDtulo");
  EXPECT_EQ(trim_white_space("   "), "");
  EXPECT_EQ(trim_white_space("a b"), "a b");
  // Broken UTF-8 at either end is kept as text; the end is read backwards.
  EXPECT_EQ(trim_white_space(" a \xE2\x80"), "a \xE2\x80");
  EXPECT_EQ(trim_white_space("\x80 a\u2028\u00A0 "), "\x80 a");
  EXPECT_EQ(trim_white_space("\xE2\x80\xA8x\xE2\x80\xA8"), "x");
}

TEST(PlainText, TextToBlocksSplitsAtBlankLines) {
  struct Case {
    std::string_view text;
    std::vector<std::string> pieces;
  };
  // Newline pairs are consumed from the left. Three newlines therefore leave one at the start of
  // the second piece, and four leave an empty piece in between. Text with CRLF line ends has no
  // two adjacent newlines and stays whole.
  const Case cases[] = {
      {"", {""}},
      {"one\n\ntwo", {"one", "two"}},
      {"one\n\n\ntwo", {"one", "\ntwo"}},
      {"one\n\n\n\ntwo", {"one", "", "two"}},
      {"one\r\n\r\ntwo", {"one\r\n\r\ntwo"}},
      {"end\n\n", {"end", ""}},
      {"line\nbreak", {"line\nbreak"}},
  };
  for (const auto& c : cases) {
    const auto blocks = text_to_blocks(c.text);
    ASSERT_EQ(blocks.size(), c.pieces.size()) << c.text;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      const auto& p = std::get<Paragraph>(blocks[i]);
      ASSERT_EQ(p.spans.size(), 1u);
      EXPECT_EQ(p.spans[0].text, c.pieces[i]);
      EXPECT_EQ(p.attrs, ParaAttrs{});
    }
  }
  // Empty text still gives one empty paragraph, which flattens to a single newline and counts no
  // words.
  const RichDoc empty{text_to_blocks("")};
  EXPECT_EQ(blocks_to_plain_text(empty.blocks), "\n");
  EXPECT_EQ(content_word_count(empty), 0u);
}

TEST(PlainText, FlattensEveryBlockKind) {
  Heading h;
  h.spans = {text_span("Title")};
  Paragraph p;
  p.spans = {text_span("word, "), text_span("second")};
  Span picture;
  picture.image = TextImage{};
  Paragraph joined;
  joined.spans = {text_span("one"), text_span("word"), picture};
  ListUnordered list;
  list.items = {ListItem{{text_span("first")}}, ListItem{{text_span("second")}}};
  // The divider, the picture and the empty list add one bare newline between them. Spans are
  // joined without a space, so "one" and "word" become one word. The count is 1 for the title, 2
  // for the paragraph, 1 for the joined spans, 3 for "x = 1", 2 for the list and 1 for the quote,
  // 10 in total.
  const std::vector<Block> blocks = {h,          p,         Divider{}, ImageBlock{}, ListOrdered{}, joined,
                                     CodeBlock{"x = 1"}, list, BlockQuote{"", {}, {text_span("q")}}};
  EXPECT_EQ(blocks_to_plain_text(blocks), "Title\nword, second\n\noneword\nx = 1\nfirst\nsecond\nq\n");
  EXPECT_EQ(content_word_count(RichDoc{blocks}), 10u);
  EXPECT_EQ(blocks_to_plain_text({}), "");
}

}  // namespace
}  // namespace wrenmoor
