#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "artwork/path.h"
#include "quotes/marks.h"
#include "quotes/styles.h"
#include "scene_breaks/designs.h"

namespace wrenmoor {
namespace {

TEST(QuoteMarks, TheFourGlyphsInOrder) {
  std::vector<std::string> ids;
  for (const Drawing& m : load_quote_marks()) ids.push_back(m.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"open", "close", "disc", "leaf"}));
  EXPECT_EQ(quote_mark("nothing").id, "open");
  EXPECT_EQ(quote_mark("Leaf").id, "open");

  const Drawing& disc = quote_mark("disc");
  EXPECT_EQ(std::pair(disc.w, disc.h), std::pair(735.0f, 735.0f));
  ASSERT_EQ(disc.parts.size(), 1u);
  EXPECT_TRUE(disc.parts[0].even_odd());
}

TEST(QuoteMarks, CloseIsOpenTurnedHalfATurn) {
  const Drawing& open = quote_mark("open");
  const Drawing& close = quote_mark("close");
  EXPECT_EQ(std::pair(close.w, close.h), std::pair(open.w, open.h));
  ASSERT_EQ(open.parts.size(), 1u);
  ASSERT_EQ(close.parts.size(), 1u);
  EXPECT_FALSE(close.parts[0].s);
  const auto a = parse_path(open.parts[0].d);
  const auto b = parse_path(close.parts[0].d);
  ASSERT_EQ(a.size(), b.size());
  ASSERT_GT(a.size(), 10u);
  const auto turn = [&](float x, float y) { return std::pair(open.w - x, open.h - y); };
  for (std::size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(a[i].index(), b[i].index());
    if (const auto* m = std::get_if<segment::MoveTo>(&a[i])) {
      const auto& n = std::get<segment::MoveTo>(b[i]);
      EXPECT_EQ(turn(m->x, m->y), std::pair(n.x, n.y));
    } else if (const auto* l = std::get_if<segment::LineTo>(&a[i])) {
      const auto& n = std::get<segment::LineTo>(b[i]);
      EXPECT_EQ(turn(l->x, l->y), std::pair(n.x, n.y));
    } else if (const auto* c = std::get_if<segment::CurveTo>(&a[i])) {
      const auto& n = std::get<segment::CurveTo>(b[i]);
      EXPECT_EQ(turn(c->x1, c->y1), std::pair(n.x1, n.y1));
      EXPECT_EQ(turn(c->x2, c->y2), std::pair(n.x2, n.y2));
      EXPECT_EQ(turn(c->x, c->y), std::pair(n.x, n.y));
    }
  }
}

TEST(QuoteMarks, LeafIsTheIvyLeafDesign) {
  const Drawing& leaf = quote_mark("leaf");
  const Drawing& hedera = scene_break_design("hedera");
  EXPECT_EQ(std::pair(leaf.w, leaf.h), std::pair(hedera.w, hedera.h));
  EXPECT_EQ(leaf.parts, hedera.parts);
}

TEST(QuoteStyles, LookupIsExactWithClassicAsTheFallback) {
  std::vector<std::string_view> ids;
  for (const QuoteStyle& style : QUOTE_BOX_STYLES) ids.push_back(style.id);
  EXPECT_EQ(ids, (std::vector<std::string_view>{"classic", "editorial", "pull", "ornamental", "framed", "spotlight",
                                                "minimal", "modern"}));
  for (const QuoteStyle& style : QUOTE_BOX_STYLES) {
    EXPECT_EQ(&quote_style(style.id), &style);
    EXPECT_EQ(quote_mark(style.mark).id, style.mark);  // every style's glyph exists
  }
  for (const char* other : {"", "Modern", "pull ", "fancy"}) EXPECT_EQ(quote_style(other).id, "classic") << other;
  EXPECT_EQ(quote_style("ornamental").mark, "leaf");
  EXPECT_EQ(quote_style("spotlight").mark, "disc");
  EXPECT_EQ(quote_style("modern").mark, "close");
}

TEST(QuoteStyles, StyleSheetCommentThenRulesForEveryStyle) {
  EXPECT_TRUE(QUOTE_STYLES_CSS.starts_with("/*"));
  const std::string_view rules = quote_styles_css_rules();
  EXPECT_TRUE(rules.starts_with("blockquote.quote {")) << rules.substr(0, 40);
  EXPECT_EQ(rules.find("/*"), std::string_view::npos);
  EXPECT_TRUE(QUOTE_STYLES_CSS.ends_with(rules));
  for (const QuoteStyle& style : QUOTE_BOX_STYLES) {
    EXPECT_NE(rules.find("blockquote.quote-" + std::string(style.id) + " {"), std::string_view::npos) << style.id;
  }
  // Two colours only: the text's own and a see-through grey.
  EXPECT_EQ(rules.find('#'), std::string_view::npos);
}

}  // namespace
}  // namespace wrenmoor
