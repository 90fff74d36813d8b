/*
 * Checks how the opening text of a document is cut down to a card excerpt of at most 400
 * characters. The first test builds RichDoc values by hand and passes them to card_excerpt, so it
 * needs no project. The second stores documents in a SampleProject, asks card_excerpts for them by
 * id and feeds the result to write_card_excerpts to check the JSON.
 */
#include "organization/card_excerpts.h"

#include <gtest/gtest.h>

#include "json/write.h"
#include "sample.h"

namespace wrenmoor::testing {
namespace {

Span span(std::string text) { return Span{std::move(text), {}, {}}; }
Block para(std::string text) { return Paragraph{{}, {span(std::move(text))}}; }
RichDoc doc(std::vector<Block> blocks) { return RichDoc{std::move(blocks)}; }
std::string repeat(std::string_view piece, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += piece;
  return out;
}

TEST(CardExcerpt, StartOfTheTextByBlocks) {
  // One short of the limit, so whatever follows decides the last place: the line break takes it in
  // one case and leaves nothing for "zz", the emoji takes it in another and leaves nothing for
  // "b".
  const std::string a399 = repeat("a", 399);
  const struct {
    const char* name;
    RichDoc content;
    std::string expected;
  } cases[] = {
      {"empty text", doc({}), ""},
      {"only blank blocks", doc({para(""), para(" \t\u00a0"), Divider{"stars"}}), ""},
      {"blank blocks left out", doc({para("  "), para("One"), para("\u3000"), para("Two")}), "One\nTwo"},
      {"spans joined without separators", doc({Paragraph{{}, {span("Bo"), span("ld")}}}), "Bold"},
      {"list items joined, code block as is",
       doc({ListUnordered{{ListItem{{span("a")}}, ListItem{{span("b")}}}}, CodeBlock{"x = 1;\ny = 2;"},
            Heading{2, {}, {span("H")}}}),
       "ab\nx = 1;\ny = 2;\nH"},
      {"shorter than the limit", doc({para("Short")}), "Short"},
      {"exactly the limit", doc({para(repeat("b", 400))}), repeat("b", 400)},
      {"longer than the limit", doc({para(repeat("c", 1000))}), repeat("c", 400)},
      {"the line break counts", doc({para(a399), para("zz")}), a399 + "\n"},
      {"multi-byte characters count once", doc({para(repeat("\u00e9", 500))}), repeat("\u00e9", 400)},
      // A character outside the basic plane (a surrogate pair in the page) is one character, never split.
      {"astral character whole", doc({para(a399 + "\U0001F600" + "b")}), a399 + "\U0001F600"},
      {"later blocks dropped", doc({para(repeat("d", 400)), para("never")}), repeat("d", 400)},
  };
  for (const auto& c : cases) EXPECT_EQ(card_excerpt(c.content), c.expected) << c.name;
}

TEST(CardExcerpts, InTheOrderAskedWithUnknownIdsLeftOut) {
  SampleProject sample;
  const Uuid first = sample.add("First", sample.manuscript, "Once upon\n\na time");
  const Uuid second = sample.add("Second", sample.manuscript, "");
  const Uuid nobody = Uuid::new_v4();
  // The ids are asked in the reverse of their creation order, so the expected order can come only
  // from the request. The unknown id leaves no gap, while the document without text keeps an entry
  // with an empty excerpt.
  const auto excerpts = card_excerpts(sample.project, {second, nobody, first});
  ASSERT_EQ(excerpts, (std::vector<CardExcerpt>{{second, ""}, {first, "Once upon\na time"}}));

  std::string out;
  json::Writer w(out);
  write_card_excerpts(w, excerpts);
  EXPECT_EQ(out, "{\"" + second.to_string() + "\":\"\",\"" + first.to_string() + "\":\"Once upon\\na time\"}");
}

}  // namespace
}  // namespace wrenmoor::testing
