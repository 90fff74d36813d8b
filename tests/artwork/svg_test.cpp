#include "artwork/svg.h"

#include <gtest/gtest.h>

#include "quotes/marks.h"
#include "scene_breaks/designs.h"

namespace wrenmoor {
namespace {

TEST(DrawingSvg, FilledStrokedAndEvenOddParts) {
  EXPECT_EQ(drawing_svg(scene_break_design("line")),
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 2810 33" style="width: 7.03em; height: 0.08em" )"
            R"(aria-hidden="true"><path d="M5 5L2805 5L2805 28L5 28Z" fill="currentColor"/></svg>)");
  EXPECT_EQ(drawing_svg(scene_break_design("steps")),
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 2240 190" style="width: 5.60em; height: 0.47em" )"
            R"(aria-hidden="true"><path d="M20 170L970 170L970 20L2220 20" fill="none" stroke="currentColor" )"
            R"(stroke-width="30" stroke-linecap="round" stroke-linejoin="round"/></svg>)");
  const std::string disc = drawing_svg(quote_mark("disc"));
  EXPECT_NE(disc.find(R"(fill="currentColor" fill-rule="evenodd"/>)"), std::string::npos) << disc;

  // Fractions keep their shortest form; 800 units are 2.00 em.
  const Drawing odd{"odd", 800, 12.5f, {{"M0 0L1 1", 11.5f, 0}}};
  const std::string svg = drawing_svg(odd);
  EXPECT_NE(svg.find(R"(viewBox="0 0 800 12.5" style="width: 2.00em; height: 0.03em")"), std::string::npos) << svg;
  EXPECT_NE(svg.find(R"(stroke-width="11.5")"), std::string::npos) << svg;
}

TEST(DrawingSvg, NoDrawingGivesALineBreak) {
  for (const Drawing& d : load_scene_break_designs()) EXPECT_EQ(drawing_svg(d).find('\n'), std::string::npos) << d.id;
  for (const Drawing& d : load_quote_marks()) EXPECT_EQ(drawing_svg(d).find('\n'), std::string::npos) << d.id;
}

}  // namespace
}  // namespace wrenmoor
