/*
 * Pins down the Markdown that the compile step writes, from single characters up to whole
 * documents. Escaping is tried by itself first, then spans with their marks and links, and last
 * the complete writer, fed with jobs from the shared fixture. The comparisons are exact, so a
 * changed blank line or backslash fails a test.
 */
#include "compile/text/markdown.h"

#include <gtest/gtest.h>

#include "../compile_fixture.h"

namespace wrenmoor {
namespace {

using namespace compile_test;

TEST(MarkdownEscaping, LinesAndCharacters) {
  EXPECT_EQ(markdown_escape("*<>[\\]_`~ #1."), "\\*\\<\\>\\[\\\\\\]\\_\\`\\~ #1.");
  const struct {
    const char* in;
    const char* out;
  } lines[] = {
      {"# x", "\\# x"},     {"+ x", "\\+ x"},   {"- x", "\\- x"},       {"= x", "\\= x"},
      {"| x", "\\| x"},     {"12. x", "12\\. x"}, {"3) x", "3\\) x"},   {"3.5 km", "3.5 km"},
      {"12.x", "12.x"},     {"  - x", "\\- x"}, {"      code?", "code?"}, {"\t# x", "\\# x"},
      {"", ""},             {"   ", "   "},     {"plain", "plain"},
  };
  // A marker that opens a line is escaped when white space follows it: "12. x" becomes "12\. x",
  // while "12.x" and "3.5 km" stay as they are. Leading white space goes, since a deep indent
  // would make a code block, but a line of nothing but spaces is kept.
  for (const auto& l : lines) EXPECT_EQ(markdown_line_escape(l.in), l.out) << l.in;
}

TEST(MarkdownInline, MarksLinksAndWhiteSpace) {
  // Spaces at the edge of a marked span move outside the delimiters, because "**word **" would not
  // close. Parentheses in an address become %28 and %29, so they cannot end the target early.
  const struct {
    std::vector<Span> spans;
    // False drops the marks but not the link: the bold "site" still comes out as a link, without
    // asterisks.
    bool keep;
    const char* out;
  } cases[] = {
      {{marked("word ", {MarkKind::Bold})}, true, "**word** "},
      {{marked(" both ", {MarkKind::Bold, MarkKind::Italic})}, true, " ***both*** "},
      {{marked("gone", {MarkKind::Strikethrough})}, true, "~~gone~~"},
      {{marked("a`b", {MarkKind::CodeSpan, MarkKind::Bold})}, true, "**`a'b`**"},
      {{marked("bold", {MarkKind::Bold})}, false, "bold"},
      {{marked("   ", {MarkKind::Bold})}, true, "   "},
      {{marked("u", {MarkKind::Underline})}, true, "u"},
      {{linked("site", "https://example.com/a_(b)", {MarkKind::Bold})}, false, "[site](https://example.com/a_%28b%29)"},
      {{linked("site", " HTTPS://x.org ")}, true, "[site](HTTPS://x.org)"},
      {{linked("mail", "mailto:a@b.c")}, true, "[mail](mailto:a@b.c)"},
      {{linked("here", "#part-2")}, true, "[here](#part-2)"},
      {{linked("click", "javascript:alert(1)")}, true, "click"},
      {{linked("click", "java\tscript:alert(1)")}, true, "click"},
      {{linked("rel", "chapter.html")}, true, "rel"},
      {{text("a_b"), text("")}, true, "a\\_b"},
      // Delimiters that would not open or close beside a letter become
      // inline HTML; where they would, they stay.
      {{text("a"), marked("(b)", {MarkKind::Bold}), text("c")}, true, "a<strong>(b)</strong>c"},
      {{marked("\u201cHello.\u201d", {MarkKind::Italic}), text("s")}, true, "<em>\u201cHello.\u201d</em>s"},
      {{text("x"), marked("(y)", {MarkKind::Bold, MarkKind::Italic, MarkKind::Strikethrough})}, true,
       "x<strong><em><del>(y)</del></em></strong>"},
      {{text("("), marked("(b)", {MarkKind::Bold}), text(")")}, true, "(**(b)**)"},
      {{text("a"), marked("b", {MarkKind::Bold}), text("c")}, true, "a**b**c"},
  };
  for (const auto& c : cases) EXPECT_EQ(markdown_inline(c.spans, c.keep), c.out) << c.out;
}

std::string md(std::vector<Block> blocks, CompileSettings s = {}) {
  // The settings are a copy, so the caller's stay unchanged. With a title page the title and
  // author would stand before the blocks under test.
  s.title_page = false;
  return write_markdown(job_of({entry("Only", std::move(blocks))}, s));
}

TEST(MarkdownWriter, Blocks) {
  // Heading levels are held to 1 to 6, so 0 gives one # and 9 gives six. A code fence is one
  // backtick longer than the longest run inside it: five inside, six outside. The second of two
  // adjacent ordered lists starts again at 1.
  const struct {
    std::vector<Block> blocks;
    const char* out;
  } cases[] = {
      {{Heading{0, {}, {text("h")}}, Heading{9, {}, {text("h")}}}, "# h\n\n###### h\n"},
      {{Heading{2, {}, {text("Chapter #")}}}, "## Chapter \\#\n"},
      {{quote({text("a\n\nb")})}, "> a\n>\n> \n>\n> b\n"},
      {{CodeBlock{"x\n"}}, "```\nx\n```\n"},
      {{CodeBlock{""}}, "```\n\n```\n"},
      {{CodeBlock{"```\ninside\n`````"}}, "``````\n```\ninside\n`````\n``````\n"},
      {{ListOrdered{list_items({"a", "b"})}, ListOrdered{list_items({"c"})}}, "1. a\n2. b\n\n1. c\n"},
      {{ListUnordered{list_items({"# not a heading", "two\n- lines"})}}, "- \\# not a heading\n- two\\\n  \\- lines\n"},
      {{para("first\n# second\n\n3. third\n")}, "first\\\n\\# second\\\n\\\n3\\. third\n"},
      {{para("12. x")}, "12\\. x\n"},
      {{Divider{"hedera"}, ImageBlock{}}, "---\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(md(c.blocks), c.out) << c.out;
}

TEST(MarkdownWriter, TitlesAndSeparators) {
  CompileSettings s;
  s.document_titles = true;
  s.uppercase_titles = false;
  std::vector<CompileEntry> entries;
  entries.push_back(entry("Part", {}, 0, false));
  entries.push_back(entry("Deep\nscene", {para("x")}, 3));
  const std::string titled = write_markdown(job_of(std::move(entries), s));
  // The book title takes #, so an entry's heading level is its depth plus two: depth 0 gives ##,
  // depth 3 gives #####. The line feed in the title becomes a space, as such a heading is a single
  // line.
  EXPECT_EQ(titled, "# Night\n\n*by Ann*\n\n## Part\n\n##### Deep scene\n\nx\n");

  s.document_titles = false;
  // Unescaped, "#" would be an empty heading and "* * *" a rule. The first pair spells out its
  // type because the element type of the list is deduced from it.
  for (const auto& [separator, written] : {std::pair{"#", "\\#"}, {"* * *", "\\* \\* \\*"}, {"  ", "&nbsp;"}}) {
    s.separator = separator;
    s.title_page = false;
    const std::string out = write_markdown(job_of({entry("a", {para("a")}, 1), entry("b", {para("b")}, 1)}, s));
    EXPECT_EQ(out, std::string("a\n\n") + written + "\n\nb\n") << separator;
  }
}

}  // namespace
}  // namespace wrenmoor
