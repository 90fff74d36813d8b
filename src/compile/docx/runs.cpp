/*
 * Turns text into Word runs, escaping it and changing line feeds into breaks.
 * append_docx_mark_runs works out the properties of each span and passes them to
 * append_docx_text_runs, which writes the run; docx_text_runs is the same for callers who want a
 * string. Properties are XML and go in unescaped.
 */
#include "compile/docx/runs.h"

#include <fmt/format.h>

#include "compile/docx/units.h"
#include "compile/html_escape.h"
#include "compile/items.h"

namespace wrenmoor {

void append_docx_text_runs(std::string& out, std::string_view text, std::string_view properties) {
  out += "<w:r>";
  if (!properties.empty()) {
    out += "<w:rPr>";
    out += properties;
    out += "</w:rPr>";
  }
  // The escaper turns every carriage return (or CR LF pair) into one line
  // feed, so cutting after it breaks lines however they were written.
  const std::string escaped = html_escape(text);
  // A view into `escaped`, which must outlive the loop.
  std::string_view rest = escaped;
  // Each line gets its own w:t, with a break between two: "a\nb" gives two texts and one break.
  // Empty text still gives one empty w:t.
  while (true) {
    const std::size_t end = rest.find('\n');
    out += "<w:t xml:space=\"preserve\">";
    out += rest.substr(0, end);
    out += "</w:t>";
    if (end == std::string_view::npos) break;
    out += "<w:br/>";
    rest.remove_prefix(end + 1);
  }
  out += "</w:r>";
}

std::string docx_text_runs(std::string_view text, std::string_view properties) {
  std::string out;
  append_docx_text_runs(out, text, properties);
  return out;
}

// Word counts half-points, so 10.5 becomes 21. szCs sets the same size for complex scripts.
std::string docx_size_properties(float points) {
  const std::int64_t half_points = docx_round(points * 2.0f);
  return fmt::format("<w:sz w:val=\"{}\"/><w:szCs w:val=\"{}\"/>", half_points, half_points);
}

void append_docx_mark_runs(std::string& out, const std::vector<Span>& spans, const DocxRunStyle& style, bool keep) {
  const std::string size = style.size ? docx_size_properties(*style.size) : std::string();
  std::string properties;
  for (const Span& span : spans) {
    if (span.text.empty()) continue;
    // Without `keep` the span's marks are dropped, but the bold, italic and sans of `style` still
    // apply.
    const bool marked = keep && !span.marks.empty();
    const auto mark = [&](MarkKind kind) { return marked && span_has_mark(span, kind); };
    properties.clear();
    // Code wins over the sans font, as a run can have only one w:rFonts. The order of the steps
    // below is the schema's: fonts, bold, italic, strike, size, underline.
    if (mark(MarkKind::CodeSpan)) {
      properties += "<w:rFonts w:ascii=\"Courier New\" w:hAnsi=\"Courier New\" w:cs=\"Courier New\"/>";
    } else if (style.sans) {
      properties += "<w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:cs=\"Arial\"/>";
    }
    if (style.bold || mark(MarkKind::Bold)) properties += "<w:b/>";
    if (style.italic || mark(MarkKind::Italic)) properties += "<w:i/>";
    if (mark(MarkKind::Strikethrough)) properties += "<w:strike/>";
    properties += size;
    if (mark(MarkKind::Underline)) properties += "<w:u w:val=\"single\"/>";
    append_docx_text_runs(out, span.text, properties);
  }
}

}  // namespace wrenmoor
