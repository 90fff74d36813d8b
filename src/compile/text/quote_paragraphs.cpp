/*
 * Cuts spans at their line feeds into paragraphs, giving each piece the marks of the span it came
 * from.
 */
#include "compile/text/quote_paragraphs.h"

#include <string_view>

namespace wrenmoor {

std::vector<std::vector<Span>> split_quote_paragraphs(const std::vector<Span>& spans) {
  // One paragraph is there from the start, so back() is valid even when the first span is a
  // picture.
  std::vector<std::vector<Span>> paragraphs(1);
  for (const Span& span : spans) {
    if (span.image) {
      paragraphs.back().push_back(span);
      continue;
    }
    const std::string_view text = span.text;
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = text.find('\n', start);
      const std::string_view piece = text.substr(start, end == std::string_view::npos ? end : end - start);
      if (!piece.empty()) paragraphs.back().push_back(Span{std::string(piece), span.marks, std::nullopt});
      if (end == std::string_view::npos) break;
      paragraphs.emplace_back();
      start = end + 1;
    }
  }
  return paragraphs;
}

}  // namespace wrenmoor
