#include "quotes/styles.h"

#include "artwork/quote_styles_css.h"

namespace wrenmoor {

constexpr std::string_view QUOTE_STYLES_CSS = QUOTE_STYLES_CSS_TEXT;

const QuoteStyle& quote_style(std::string_view design) {
  for (const QuoteStyle& style : QUOTE_BOX_STYLES) {
    if (style.id == design) return style;
  }
  return QUOTE_BOX_STYLES.front();
}

std::string_view quote_styles_css_rules() {
  std::string_view rules = QUOTE_STYLES_CSS;
  if (rules.starts_with("/*")) {
    const std::size_t end = rules.find("*/");
    rules.remove_prefix(end == std::string_view::npos ? rules.size() : end + 2);
  }
  while (!rules.empty() && (rules.front() == '\n' || rules.front() == ' ')) rules.remove_prefix(1);
  return rules;
}

}  // namespace wrenmoor
