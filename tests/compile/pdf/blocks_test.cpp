/*
 * Builds one compile job with paragraphs and classic quotes in several alignments, turns it into
 * PDF blocks and compares the alignments in document order.
 */
#include "compile/pdf/blocks.h"

#include <gtest/gtest.h>

#include "../compile_fixture.h"

namespace wrenmoor {
namespace {

using namespace compile_test;

// The alignment is read from the block's own attribute text (under the
// address sanitizer, a view of a copy of it stopped the compile).
TEST(PdfBlocks, AlignmentOfParagraphsAndStyledQuotes) {
  CompileSettings s;
  s.title_page = false;
  s.quote_designs = true;
  const CompileJob job = job_of({entry("One", {para({text("r")}, attrs(std::nullopt, "right")),
                                               para({text("j")}, attrs(std::nullopt, "justify")),
                                               para({text("c")}, attrs(std::nullopt, "center")),
                                               para({text("plain")}),
                                               quote({text("qr")}, "classic", attrs(std::nullopt, "right")),
                                               quote({text("ql")}, "classic", attrs(std::nullopt, "left")),
                                               quote({text("qd")}, "classic")})},
                                s);
  std::vector<Align> aligns;
  for (const PdfBlock& block : pdf_blocks(job, build_manuscript_items(job), FontFamily::Times)) {
    // The check for empty runs must come first, since front() needs an element. The limit of five
    // is the length of "plain", the longest of the seven texts.
    if (!block.runs.empty() && block.runs.front().text.size() <= 5) aligns.push_back(block.align);
  }
  // Without an alignment of their own, the paragraph "plain" falls to Left but the quote "qd" to
  // Center.
  EXPECT_EQ(aligns, (std::vector<Align>{Align::Right, Align::Justify, Align::Center, Align::Left, Align::Right,
                                        Align::Left, Align::Center}));
}

}  // namespace
}  // namespace wrenmoor
