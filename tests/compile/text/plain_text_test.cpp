/*
 * Checks the plain text writer against stored files and short literal strings, and the splitter
 * that cuts quotes into paragraphs. One worked example goes through both the plain text and the
 * Markdown writer, so the two stored results describe the same job. Smaller jobs then cover the
 * author line, output without text, and the space between chapters.
 */
#include "compile/text/plain_text.h"

#include <gtest/gtest.h>

#include "../../storage/archive/temp_dir.h"
#include "../compile_fixture.h"
#include "compile/text/markdown.h"
#include "compile/text/quote_paragraphs.h"

namespace wrenmoor {
namespace {

using namespace compile_test;

// The path starts at a directory fixed when the tests are built, so the result does not depend on
// where they are run.
std::string golden(const std::string& name) {
  return testing::read_text(std::filesystem::path(WRENMOOR_TEST_FIXTURES) / "compile" / name);
}

// The worked example: a titled folder with two scenes below it.
CompileJob worked_example() {
  CompileSettings s;
  s.uppercase_titles = false;
  s.page_break_before_chapters = false;
  std::vector<CompileEntry> entries;
  entries.push_back(entry("Part One", {}, 0, false));
  // "1. Rose" is a paragraph that merely looks like a list item; the real ordered list is in Scene
  // 2, so a writer that confuses the two shows up in the stored files.
  entries.push_back(entry("Scene 1",
                          {para({text("It was "), marked("late", {MarkKind::Bold, MarkKind::Italic}), text(" now.")}),
                           para("1. Rose")},
                          1));
  entries.push_back(entry("Scene 2", {quote({text("Go.")}), ListOrdered{list_items({"a", "b"})}}, 1));
  return job_of(std::move(entries), s);
}

TEST(PlainText, GoldenFiles) {
  EXPECT_EQ(write_plain_text(worked_example()), golden("worked_example.txt"));
  EXPECT_EQ(write_markdown(worked_example()), golden("worked_example.md"));

  CompileSettings s;
  s.separator = "* * *";
  std::vector<CompileEntry> entries;
  entries.push_back(entry("Chapter", {}, 0, false));
  entries.push_back(entry("s1",
                          {para("A line\r\nand CR LF, and a lone CR\rhere."), para("   "), quote({text("a\n\nb")}),
                           ListUnordered{list_items({"one", "two"})}},
                          1));
  entries.push_back(entry("s2", {Divider{"hedera"}, CodeBlock{"code\n  kept\n\n\n"}}, 1));
  CompileJob job = job_of(std::move(entries), s);
  job.author = "";
  const std::string out = write_plain_text(job);
  EXPECT_EQ(out, golden("every_block.txt"));
  // Not covered by the comparison above: a stored file that itself held carriage returns would
  // match output that kept them.
  EXPECT_EQ(out.find('\r'), std::string::npos);
}

TEST(PlainText, TitlePageAuthorAndEmptyOutput) {
  CompileSettings s;
  s.title_page = false;
  s.document_titles = false;
  // An image block writes nothing here, yet the output still ends with a line feed.
  EXPECT_EQ(write_plain_text(job_of({entry("Pictures", {ImageBlock{}})}, s)), "\n");

  CompileJob spaces = job_of({entry("One", {para("x")})});
  spaces.author = "  ";
  // The author is written as given: "by", one space, then the two spaces of the name. Only the
  // missing value further down removes the line.
  EXPECT_EQ(write_plain_text(spaces), "Night\nby   \n\n\n\nx\n");
  spaces.author.reset();
  EXPECT_EQ(write_plain_text(spaces), "Night\n\n\n\nx\n");

  // A page break is two empty lines; an empty separator an empty line.
  s.separator = "";
  s.page_break_before_chapters = true;
  const std::string two_chapters = write_plain_text(job_of({entry("A", {para("a")}), entry("B", {para("b")})}, s));
  EXPECT_EQ(two_chapters, "a\n\n\n\nb\n");
  // The empty separator now stands where the page break stood, and both ways put four line feeds
  // between a and b.
  s.page_break_before_chapters = false;
  EXPECT_EQ(write_plain_text(job_of({entry("A", {para("a")}), entry("B", {para("b")})}, s)), "a\n\n\n\nb\n");
}

TEST(QuoteParagraphs, CutAtLineFeeds) {
  // Two line feeds, one at the end of the first span and one at the start of the second, make
  // three paragraphs with an empty one between them. The bold mark stays with "b", and the empty
  // last span leaves nothing behind.
  const auto paragraphs = split_quote_paragraphs({text("a\n"), marked("\nb", {MarkKind::Bold}), text("")});
  ASSERT_EQ(paragraphs.size(), 3u);
  EXPECT_EQ(paragraphs[0], (std::vector<Span>{text("a")}));
  EXPECT_TRUE(paragraphs[1].empty());
  EXPECT_EQ(paragraphs[2], (std::vector<Span>{marked("b", {MarkKind::Bold})}));
  // Even an empty quote yields one empty paragraph, so a caller has at least one to write.
  EXPECT_EQ(split_quote_paragraphs({}).size(), 1u);
  Span picture{"x\ny", {}, TextImage{}};
  // A span that carries an image is not cut, although its text holds a line feed.
  EXPECT_EQ(split_quote_paragraphs({picture}), (std::vector<std::vector<Span>>{{picture}}));
}

}  // namespace
}  // namespace wrenmoor
