#pragma once
// Word runs: text with its line breaks, and spans with the formatting the
// settings keep. Run properties follow the schema's order (fonts, weight,
// slant, strike-through, size, underline), which Word insists on.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "project/model/rich_text.h"

namespace wrenmoor {

// Run properties forced on a whole paragraph (a styled quote's).
struct DocxRunStyle {
  std::optional<float> size;  // points
  bool bold = false;
  bool italic = false;
  bool sans = false;
};

// Exactly one run: the text escaped, each line feed a "<w:br/>"; the
// properties (already XML) in its "<w:rPr>" when not empty.
void append_docx_text_runs(std::string& out, std::string_view text, std::string_view properties = {});
std::string docx_text_runs(std::string_view text, std::string_view properties = {});

// One run per span with text; pictures in spans are not written. With `keep`
// the spans' bold, italic, underline, strike-through and code marks count.
void append_docx_mark_runs(std::string& out, const std::vector<Span>& spans, const DocxRunStyle& style, bool keep);

// `<w:sz w:val="{}"/><w:szCs w:val="{}"/>` in half-points.
std::string docx_size_properties(float points);

}  // namespace wrenmoor
