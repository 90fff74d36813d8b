/*
 * Turns paragraphs and drawings into WordprocessingML while a DocxBuilder carries the state from
 * call to call. docx_drawing_run returns its run as text and touches only the picture list and the
 * counter; the caller puts that run into DocxParagraph::runs or a table cell, and the body grows
 * when that is written. The order of calls therefore fixes the picture numbers.
 */
#include "compile/docx/builder.h"

#include <algorithm>

#include <fmt/format.h>

#include "compile/docx/units.h"

namespace wrenmoor {

// Word calls justified text "both"; an unknown or empty name falls back to left.
std::string_view docx_alignment(std::string_view align) {
  if (align == "right") return "right";
  if (align == "center") return "center";
  if (align == "justify") return "both";
  return "left";
}

void docx_paragraph(DocxBuilder& builder, DocxParagraph p) {
  if (builder.page_break_pending) {
    p.page_break_before = true;
    builder.page_break_pending = false;
  }
  // The schema fixes the order inside w:pPr: style, page break, spacing, indent, alignment.
  // Swapping the steps below can make Word refuse the document.
  std::string& out = builder.body;
  fmt::format_to(std::back_inserter(out), "<w:p><w:pPr><w:pStyle w:val=\"{}\"/>", p.style);
  if (p.page_break_before) out += "<w:pageBreakBefore/>";
  if (p.spacing) {
    fmt::format_to(std::back_inserter(out), "<w:spacing w:before=\"{0}\" w:after=\"{0}\" w:line=\"240\" w:lineRule=\"auto\"/>",
                   *p.spacing);
  }
  if (p.left || p.first_line) {
    out += "<w:ind";
    if (p.left) fmt::format_to(std::back_inserter(out), " w:left=\"{}\"", *p.left);
    if (p.first_line) fmt::format_to(std::back_inserter(out), " w:firstLine=\"{}\"", *p.first_line);
    out += "/>";
  }
  if (p.align) fmt::format_to(std::back_inserter(out), "<w:jc w:val=\"{}\"/>", docx_alignment(*p.align));
  out += "</w:pPr>";
  out += p.runs;
  out += "</w:p>\n";
}

std::string docx_drawing_run(DocxBuilder& builder, const Drawing& drawing, float width, float height,
                             std::string_view description, bool faded) {
  auto found = std::find_if(builder.images.begin(), builder.images.end(),
                            [&](const DocxPicture& p) { return p.drawing->id == drawing.id; });
  if (found == builder.images.end()) {
    builder.images.push_back({&drawing, width});
    // push_back may move the vector's storage, so the iterator is taken afresh.
    found = builder.images.end() - 1;
  } else {
    found->width_pt = std::max(found->width_pt, width);
  }
  const int relationship = docx_image_relationship(static_cast<std::size_t>(found - builder.images.begin()));
  // Counts placements, not drawings: a drawing placed twice keeps one relationship but gets two
  // docPr ids.
  const int n = ++builder.placed;
  // A point is 12700 EMU, so a width of 72 points becomes 914400, which is one inch.
  const std::int64_t cx = docx_round(width * 12700.0f);
  const std::int64_t cy = docx_round(height * 12700.0f);
  return fmt::format(
      "<w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent cx=\"{0}\" cy=\"{1}\"/>"
      "<wp:docPr id=\"{2}\" name=\"{3} {2}\" descr=\"{3}\"/><wp:cNvGraphicFramePr><a:graphicFrameLocks "
      "noChangeAspect=\"1\"/></wp:cNvGraphicFramePr><a:graphic><a:graphicData "
      "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:nvPicPr><pic:cNvPr id=\"{2}\" "
      "name=\"{4}.png\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"rId{5}\">{6}</a:blip><a:stretch>"
      "<a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"{0}\" cy=\"{1}\"/>"
      "</a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic>"
      "</wp:inline></w:drawing></w:r>",
      cx, cy, n, description, drawing.id, relationship, faded ? "<a:alphaModFix amt=\"35000\"/>" : "");
}

}  // namespace wrenmoor
