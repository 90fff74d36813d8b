/*
 * Lays out a block quote as a Word table of one row, with one cell, or two when the mark stands to
 * the left of the text. append_docx_quote_table first turns the style's proportions into points,
 * then builds the mark and the text as XML, arranges them in QuoteCell values and only then writes
 * to the body. The mark is registered with the builder on the way, so its picture number follows
 * those placed before it. The helpers return XML and keep no state.
 */
#include "compile/docx/quote_table.h"

#include <algorithm>

#include <fmt/format.h>

#include "compile/docx/runs.h"
#include "compile/docx/units.h"
#include "compile/text/quote_paragraphs.h"
#include "quotes/marks.h"

namespace wrenmoor {

namespace {

// The size is in eighths of a point, so 4 draws a line of half a point.
struct Border {
  std::string_view kind;
  std::int64_t size;
  std::string_view color;
};

std::string side(std::string_view name, const Border& b) {
  return fmt::format("<w:{} w:val=\"{}\" w:sz=\"{}\" w:space=\"0\" w:color=\"{}\"/>", name, b.kind, b.size, b.color);
}

// Quotes without an alignment are centred, whereas docx_alignment falls back to left.
std::string text_alignment(const BlockQuote& quote) {
  const std::string_view align = view_or_empty(quote.attrs.align);
  if (align == "justify") return "both";
  if (align == "right" || align == "left") return std::string(align);
  return "center";
}

// The paragraph mark is set to one point, so that the picture and not an empty line of text
// decides the height. keepNext holds the picture to the paragraph after it.
std::string glyph_paragraph(std::int64_t before, std::int64_t after, std::string_view align, std::string_view run) {
  return fmt::format(
      "<w:p><w:pPr><w:keepNext/><w:spacing w:before=\"{}\" w:after=\"{}\" w:line=\"240\" w:lineRule=\"auto\"/>"
      "<w:ind w:firstLine=\"0\"/><w:jc w:val=\"{}\"/><w:rPr><w:sz w:val=\"2\"/></w:rPr></w:pPr>{}</w:p>",
      before, after, align, run);
}

// An empty paragraph whose bottom border is the rule; its exact line height sets the distance from
// the text above.
std::string rule_paragraph(std::string_view kind, std::int64_t line, std::int64_t indent) {
  return fmt::format(
      "<w:p><w:pPr><w:pBdr><w:bottom w:val=\"{0}\" w:sz=\"4\" w:space=\"0\" w:color=\"BFBFBF\"/></w:pBdr>"
      "<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"{1}\" w:lineRule=\"exact\"/><w:ind w:left=\"{2}\" "
      "w:right=\"{2}\" w:firstLine=\"0\"/></w:pPr></w:p>",
      kind, line, indent);
}

std::string spacer(bool page_break, std::int64_t line) {
  return fmt::format(
      "<w:p><w:pPr>{}<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"{}\" w:lineRule=\"exact\"/>"
      "<w:ind w:firstLine=\"0\"/></w:pPr></w:p>\n",
      page_break ? "<w:pageBreakBefore/>" : "", line);
}

}  // namespace

// Margins are in inches: a page 612 points wide with two margins of 1 leaves 612 - 144 = 468.
float docx_text_width(const CompileSettings& s) {
  return page_dimensions(s.page_size).width_pt - (s.margin + s.margin_left) * 72.0f;
}

std::string docx_quote_cell(const QuoteStyle& row, const QuoteCell& cell) {
  std::string shading;
  if (row.background) {
    // The background is a grey level from 0 to 1, used for all three channels: 0.8 gives 204 and
    // the fill "CCCCCC". The clamp keeps each channel at two hex digits.
    const auto level = static_cast<unsigned>(std::clamp<std::int64_t>(docx_round(*row.background * 255.0f), 0, 255));
    shading = fmt::format("<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"{0:02X}{0:02X}{0:02X}\"/>", level);
  }
  return fmt::format(
      "<w:tc><w:tcPr><w:tcW w:w=\"{}\" w:type=\"dxa\"/><w:tcBorders>{}</w:tcBorders>{}<w:tcMar><w:top w:w=\"{}\" "
      "w:type=\"dxa\"/><w:left w:w=\"{}\" w:type=\"dxa\"/><w:bottom w:w=\"{}\" w:type=\"dxa\"/><w:right w:w=\"{}\" "
      "w:type=\"dxa\"/></w:tcMar><w:vAlign w:val=\"{}\"/></w:tcPr>{}</w:tc>",
      twips(cell.width), cell.borders, shading, twips(cell.top), twips(cell.left), twips(cell.bottom),
      twips(cell.right), cell.centred_vertically ? "center" : "top", cell.content);
}

void append_docx_quote_table(DocxBuilder& builder, const BlockQuote& quote, const CompileSettings& s) {
  const QuoteStyle& row = quote_style(quote.design);
  // `v` is the quote's text size in points, and the style's paddings, bar and mark are multiples
  // of it. The paddings run top, right, bottom, left.
  const float v = s.font_size * row.text_scale;
  const float w = docx_text_width(s);
  const float p_top = row.padding[0] * v, p_right = row.padding[1] * v, p_bottom = row.padding[2] * v,
              p_left = row.padding[3] * v;

  const Drawing& glyph = quote_mark(row.mark);
  // The second bound shrinks a wide mark to the text column; the height follows from the same
  // factor.
  const float g = std::min(row.mark_scale * v / 400.0f, w / glyph.w);
  const float glyph_height = glyph.h * g;
  const std::string glyph_run =
      docx_drawing_run(builder, glyph, glyph.w * g, glyph_height, "Quotation mark", row.mark_faded);

  const std::string align = text_alignment(quote);
  DocxRunStyle style;
  // Without a size of its own, the text takes the one from the document's styles.
  if (row.text_scale != 1.0f) style.size = v;
  style.bold = row.bold;
  style.italic = row.italic;
  style.sans = row.sans;
  std::string text;
  for (const auto& paragraph : split_quote_paragraphs(quote.spans)) {
    fmt::format_to(std::back_inserter(text),
                   "<w:p><w:pPr><w:spacing w:before=\"0\" w:after=\"0\"/><w:ind w:firstLine=\"0\"/>"
                   "<w:jc w:val=\"{}\"/></w:pPr>",
                   align);
    append_docx_mark_runs(text, paragraph, style, s.keep_formatting);
    text += "</w:p>";
  }

  // The space under the text, reduced when a rule paragraph already fills part of it. Only the
  // layouts with the mark on top use it: the two-cell one takes p_bottom, and BottomRight sets its
  // own.
  float bottom = p_bottom;
  switch (row.rule) {
    case QuoteRule::BottomRule:
      text += rule_paragraph("single", twips(0.8f * v), 0);
      bottom = 0.8f * v;
      break;
    case QuoteRule::ShortDoubleRule:
      // With equal paddings the rule spans half the text and is centred: w = 468 and paddings of
      // 34 leave 400 for the text, and (234 - 34) / 2 = 100 goes on each side.
      text += rule_paragraph("double", twips(0.8f * v), twips(std::max(w * 0.5f - p_left, 0.0f) * 0.5f));
      bottom = v;
      break;
    case QuoteRule::None:
    case QuoteRule::SideRule: break;
  }

  const Border frame = row.double_border ? Border{"double", 4, "999999"} : Border{"single", 4, "BFBFBF"};
  // A bar replaces the left border. With bar 0.25 and v = 12 it is 3 points wide, written as 24
  // eighths.
  const Border left = row.bar > 0 ? Border{"single", docx_round(row.bar * v * 8.0f), "000000"} : frame;
  const std::string top_side = side("top", frame), left_side = side("left", left),
                    bottom_side = side("bottom", frame), right_side = side("right", frame);

  std::vector<QuoteCell> cells;
  if (row.mark_place == QuoteMarkPlace::MiddleLeft) {
    // The mark's cell takes w1 off the left padding, so the text starts p_left from the table's
    // edge either way. With v = 12, p_left = 48 and a side rule, w1 is 32.4 and the text cell
    // keeps a margin of 15.6.
    const float w1 = row.rule == QuoteRule::SideRule ? 2.7f * v : p_left;
    const std::string inner =
        row.rule == QuoteRule::SideRule ? side("left", Border{"single", 4, "BFBFBF"}) : "<w:left w:val=\"nil\"/>";
    cells.push_back({top_side + left_side + bottom_side + "<w:right w:val=\"nil\"/>",
                     glyph_paragraph(0, 0, "left", glyph_run), 0, 0, 0, v, w1, true});
    cells.push_back({top_side + inner + bottom_side + right_side, text, p_top, p_right, p_bottom, p_left - w1, w - w1,
                     true});
  } else {
    QuoteCell cell{top_side + left_side + bottom_side + right_side, {}, 0, p_right, bottom, p_left, w, false};
    switch (row.mark_place) {
      case QuoteMarkPlace::TopLeft:
        // The gap fills what the cell margin and the mark leave of p_top: with v = 12, p_top = 36
        // and a mark 18 high, 36 - 7.2 - 18 = 10.8 points. A taller mark pushes the text down
        // instead of giving a negative gap.
        cell.content = glyph_paragraph(0, twips(std::max(p_top - 0.6f * v - glyph_height, 0.0f)), "left", glyph_run);
        cell.content += text;
        cell.top = 0.6f * v;
        break;
      case QuoteMarkPlace::TopCenter:
        cell.content =
            glyph_paragraph(0, twips(std::max(p_top - 0.8f * v - glyph_height, 0.2f * v)), "center", glyph_run);
        cell.content += text;
        cell.top = 0.8f * v;
        break;
      case QuoteMarkPlace::BottomRight:
      // MiddleLeft took the branch above, so only BottomRight arrives here.
      case QuoteMarkPlace::MiddleLeft:
        cell.content = text + glyph_paragraph(0, 0, "right", glyph_run);
        cell.top = p_top;
        cell.bottom = 0.6f * v;
        break;
    }
    cells.push_back(std::move(cell));
  }

  const std::int64_t spacer_line = twips(s.font_size * s.line_spacing * 0.8f);
  std::string& out = builder.body;
  // A table has no page break property of its own, so the spacer before it carries the break. The
  // flag is cleared at once, or the next paragraph would start another page.
  out += spacer(builder.page_break_pending, spacer_line);
  builder.page_break_pending = false;
  fmt::format_to(std::back_inserter(out),
                 "<w:tbl><w:tblPr><w:tblW w:w=\"{}\" w:type=\"dxa\"/><w:jc w:val=\"center\"/><w:tblLayout "
                 "w:type=\"fixed\"/></w:tblPr><w:tblGrid>",
                 twips(w));
  // The layout is fixed, so the grid columns must agree with the widths docx_quote_cell writes.
  for (const QuoteCell& cell : cells) fmt::format_to(std::back_inserter(out), "<w:gridCol w:w=\"{}\"/>", twips(cell.width));
  out += "</w:tblGrid><w:tr><w:trPr><w:cantSplit/></w:trPr>";
  for (const QuoteCell& cell : cells) out += docx_quote_cell(row, cell);
  out += "</w:tr></w:tbl>\n";
  // Word joins tables that follow each other directly; this paragraph keeps the next one apart.
  out += spacer(false, spacer_line);
}

}  // namespace wrenmoor
