#pragma once
// The eight styles of a block quote: their geometry for the writers that draw
// quote boxes themselves (PDF, Word) and the style sheet for those that write
// HTML (Web Page, EPUB). Lengths are in em of the quote's own font size.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace wrenmoor {

enum class QuoteMarkPlace : std::uint8_t {
  TopLeft = 0,      // near the top-left corner, after the bar
  TopCenter = 1,    // centred above the text
  MiddleLeft = 2,   // at the left edge, centred vertically
  BottomRight = 3,  // near the bottom-right corner
};

enum class QuoteRule : std::uint8_t {
  None = 0,
  BottomRule = 1,       // a thin horizontal line near the bottom
  ShortDoubleRule = 2,  // two short horizontal lines centred near the bottom
  SideRule = 3,         // a thin vertical line inside the left padding
};

struct QuoteStyle {
  std::string_view id;
  std::string_view mark;              // id of the glyph in the quote marks
  std::optional<float> background;    // grey level of the fill (0 black, 1 white); none: no fill
  std::array<float, 4> padding;       // top, right, bottom, left
  std::array<float, 4> radius;        // top-left, top-right, bottom-right, bottom-left
  float bar;                          // solid bar in the text colour along the left edge; 0: none
  float text_scale;                   // quote font size over the body font size
  bool double_border;
  bool bold;
  bool italic;
  bool sans;
  float mark_scale;                   // glyph size over the quote font size
  QuoteMarkPlace mark_place;
  bool mark_faded;                    // light grey instead of the text colour
  QuoteRule rule;
};

// The grey levels are the style sheet's 12 % and 20 % see-through grey over
// white paper. The first row is also the fallback.
inline constexpr std::array<QuoteStyle, 8> QUOTE_BOX_STYLES = {{
    {"classic", "open", 0.94f, {1.7f, 3, 1.7f, 3}, {0.6f, 0.6f, 0.6f, 0.6f}, 0.3f, 1, false, false, true, false, 1,
     QuoteMarkPlace::TopLeft, false, QuoteRule::BottomRule},
    {"editorial", "open", std::nullopt, {1.3f, 3, 1.3f, 3}, {0, 0, 0, 0}, 0, 1, false, false, false, false, 1,
     QuoteMarkPlace::MiddleLeft, false, QuoteRule::None},
    {"pull", "open", std::nullopt, {2.5f, 2.5f, 2, 2.5f}, {0.6f, 0.6f, 0.6f, 0.6f}, 0, 1.2f, false, true, false,
     false, 1.4f, QuoteMarkPlace::TopCenter, true, QuoteRule::ShortDoubleRule},
    {"ornamental", "leaf", 0.94f, {2.6f, 3, 1.3f, 3}, {3, 0.6f, 3, 0.6f}, 0, 1, false, false, true, false, 1,
     QuoteMarkPlace::TopCenter, false, QuoteRule::None},
    {"framed", "open", 0.94f, {1.5f, 3, 1.5f, 3}, {0.6f, 0.6f, 0.6f, 0.6f}, 0, 1, true, false, false, false, 1,
     QuoteMarkPlace::TopLeft, false, QuoteRule::None},
    {"spotlight", "disc", 0.9f, {1.5f, 2, 1.5f, 4.4f}, {3, 0.6f, 0.6f, 3}, 0, 1, false, true, false, false, 1,
     QuoteMarkPlace::MiddleLeft, false, QuoteRule::None},
    {"minimal", "open", std::nullopt, {1.3f, 3, 1.3f, 4}, {0.6f, 0.6f, 0.6f, 0.6f}, 0, 1, false, false, false,
     false, 1, QuoteMarkPlace::MiddleLeft, false, QuoteRule::SideRule},
    {"modern", "close", 0.9f, {1.3f, 3, 1.3f, 3}, {0, 1.6f, 0.6f, 0}, 0.7f, 1, false, true, false, true, 1.2f,
     QuoteMarkPlace::BottomRight, true, QuoteRule::None},
}};

// The row whose id equals a block quote's design exactly; anything else (the
// empty text, another letter case) is "classic".
const QuoteStyle& quote_style(std::string_view design);

// The quote style sheet as compiled in (data/quote-styles.css, which the page
// uses too), its leading comment included.
extern const std::string_view QUOTE_STYLES_CSS;

// Its rules alone, everything after the leading comment: what the HTML
// writers append to their style sheets.
std::string_view quote_styles_css_rules();

}  // namespace wrenmoor
