/*
 * Turns a compile job into the bytes of a Word package. The title page and then the manuscript
 * items are appended as XML to one builder, whose page-break and no-indent flags carry layout
 * decisions from one block to the next, so items must be visited in manuscript order. Header and
 * footer come next, because the section properties, content types and relationships all depend on
 * which of them exist. Pictures are drawn last, from the list the builder gathered while the body
 * was written. The first failure ends the work and is returned in place of the bytes.
 */
#include "compile/docx/writer.h"

#include <algorithm>
#include <variant>

#include <fmt/format.h>

#include "compile/docx/builder.h"
#include "compile/docx/parts.h"
#include "compile/docx/picture.h"
#include "compile/docx/quote_table.h"
#include "compile/docx/runs.h"
#include "compile/docx/units.h"
#include "compile/items.h"
#include "compile/paged.h"
#include "project/model/word_count.h"
#include "scene_breaks/designs.h"
#include "storage/zip/writer.h"

namespace wrenmoor {

namespace {

struct PageTwips {
  int width;
  int height;
};

// A4 is 210 mm wide: 210 / 25.4 * 1440 = 11905.5, stored as 11906. Any name other than "a4" and
// "a5", in just that lower-case spelling, gives 8.5 by 11 inches: 8.5 * 1440 = 12240 and 11 * 1440
// = 15840.
PageTwips page_twips(std::string_view page_size) {
  if (page_size == "a4") return {11906, 16838};
  if (page_size == "a5") return {8391, 11906};
  return {12240, 15840};
}

// The lines of a code block: a carriage return before a line feed is
// dropped, and a final line feed ends the last line without starting one.
std::vector<std::string_view> code_lines(std::string_view text) {
  // "a\r\nb\n" gives "a" and "b"; "a\n\nb" keeps its empty middle line; an empty text gives no
  // lines at all. The views point into `text`, which must outlive them.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // Without a further line feed `end` is npos, and substr takes all that is left. A carriage
    // return at the very end of such a line is kept.
    std::string_view line = text.substr(0, end);
    if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

DocxParagraph paragraph(std::string runs, std::string_view style = "Normal") {
  DocxParagraph p;
  p.runs = std::move(runs);
  p.style = style;
  return p;
}

// Visitor for the manuscript items and for the blocks inside them. `b.no_indent` tells the next
// ordinary paragraph to start flush left: titles, breaks, headings, quotes, lists and code set it,
// and an ordinary paragraph reads it and then clears it. The methods are const but change the
// builder through the reference.
struct BodyWriter {
  DocxBuilder& b;
  const CompileSettings& s;

  void centred(std::string runs, std::optional<std::int64_t> spacing = std::nullopt) const {
    DocxParagraph p = paragraph(std::move(runs));
    p.first_line = 0;
    p.spacing = spacing;
    p.align = "center";
    docx_paragraph(b, std::move(p));
  }

  void operator()(const EntryTitle& title) const {
    // Both flags are set before the early return, so a title that is not shown still passes its
    // page break and flush-left start on to what follows.
    if (title.page_break) b.page_break_pending = true;
    b.no_indent = true;
    if (!title.show) return;
    // A size of 0 or less gives an empty property string, so the run carries no size of its own.
    const std::string size = title.chapter && s.chapter_title_size > 0 ? docx_size_properties(s.chapter_title_size)
                                                                       : std::string();
    // Levels outside 1 to 4 are clamped: level 0 uses "Heading1" and level 6 uses "Heading4".
    static constexpr std::string_view kStyles[] = {"Heading1", "Heading2", "Heading3", "Heading4"};
    DocxParagraph p = paragraph(docx_text_runs(title.text, size), kStyles[std::clamp(title.level, 1, 4) - 1]);
    if (title.chapter) p.align = "center";
    docx_paragraph(b, std::move(p));
  }
  void operator()(const SceneBreak&) const {
    b.no_indent = true;
    centred(docx_text_runs(s.separator));
  }
  // The wrapped block is itself a variant, so the same visitor is applied again to choose the
  // overload for it.
  void operator()(const ContentBlock& content) const { std::visit(*this, *content.block); }

  void operator()(const Paragraph& p) const {
    const bool centring = is_centring_style(p.attrs);
    std::optional<std::string_view> align;
    if (p.attrs.align) {
      align = *p.attrs.align;
    } else if (centring) {
      align = "center";
    }
    // An explicit alignment wins over a centring style, yet such a style stays unindented even
    // when aligned left. Other paragraphs are indented only when no flush start is pending and the
    // alignment is absent, left or justify.
    const bool indented = !centring && !b.no_indent && (!align || *align == "left" || *align == "justify");
    std::string runs;
    append_docx_mark_runs(runs, p.spans, {}, s.keep_formatting);
    DocxParagraph paragraph_xml = paragraph(std::move(runs));
    // The setting is in inches, 1440 twips each: 0.5 gives 720.
    paragraph_xml.first_line = indented ? docx_round(s.first_line_indent * 1440.0f) : 0;
    paragraph_xml.align = align;
    docx_paragraph(b, std::move(paragraph_xml));
    // Only the first paragraph after a title or break stays flush; the one after it is indented
    // again.
    b.no_indent = false;
  }
  void operator()(const Heading& h) const {
    b.no_indent = true;
    // Headings within the text sit one step below the top entry title, so level 1 becomes
    // "Heading2". Every level other than 1 and 2 ends up as "Heading4".
    const std::string_view style = h.level == 1 ? "Heading2" : h.level == 2 ? "Heading3" : "Heading4";
    std::string runs;
    append_docx_mark_runs(runs, h.spans, {}, s.keep_formatting);
    DocxParagraph p = paragraph(std::move(runs), style);
    if (h.attrs.align) p.align = *h.attrs.align;
    docx_paragraph(b, std::move(p));
  }
  void operator()(const BlockQuote& q) const {
    b.no_indent = true;
    if (s.quote_designs) {
      append_docx_quote_table(b, q, s);
      return;
    }
    std::string runs;
    append_docx_mark_runs(runs, q.spans, {}, s.keep_formatting);
    docx_paragraph(b, paragraph(std::move(runs), "Quote"));
  }
  void operator()(const ListOrdered& list) const { items(list.items, true); }
  void operator()(const ListUnordered& list) const { items(list.items, false); }
  void items(const std::vector<ListItem>& list, bool numbered) const {
    b.no_indent = true;
    for (std::size_t i = 0; i < list.size(); ++i) {
      // The number or bullet is typed as text in a run of its own instead of using Word's list
      // numbering. Index 0 gives "1. ", and each list starts again from 1.
      std::string runs = docx_text_runs(numbered ? fmt::format("{}. ", i + 1) : std::string("\xE2\x80\xA2 "));
      append_docx_mark_runs(runs, list[i].spans, {}, s.keep_formatting);
      DocxParagraph p = paragraph(std::move(runs));
      p.first_line = 0;
      // 720 twips is half an inch.
      p.left = 720;
      docx_paragraph(b, std::move(p));
    }
  }
  void operator()(const CodeBlock& code) const {
    b.no_indent = true;
    for (const std::string_view line : code_lines(code.text)) {
      docx_paragraph(b, paragraph(docx_text_runs(line), "Code"));
    }
  }
  void operator()(const Divider& d) const {
    b.no_indent = true;
    if (!s.scene_break_designs) {
      // A blank separator would leave the divider invisible, so "* * *" stands in. A `SceneBreak`
      // has no such fallback: its blank separator gives an empty centred line.
      centred(docx_text_runs(trim_white_space(s.separator).empty() ? std::string_view("* * *") : s.separator));
      return;
    }
    const Drawing& design = scene_break_design(d.design);
    // Points per design unit, the smaller of two limits. At 12 points the first is 12 / 400 =
    // 0.03, which draws a design 5,000 units wide at 150 points; the second keeps a wide design
    // within the text width.
    const float scale = std::min(s.font_size / 400.0f, docx_text_width(s) / design.w);
    // The spacing is 0.6 of the font size times the line spacing, in twips: 12 * 1.5 * 0.6 * 20 =
    // 216.
    centred(docx_drawing_run(b, design, design.w * scale, design.h * scale, "Scene break", false),
            docx_round(s.font_size * s.line_spacing * 0.6f * 20.0f));
  }
  void operator()(const ImageBlock&) const {}
};

void write_title_page(DocxBuilder& b, const CompileJob& job) {
  const CompileSettings& s = job.settings;
  if (s.preset == "manuscript") {
    DocxParagraph words =
        paragraph(docx_text_runs(fmt::format("About {} words", about_word_count(manuscript_word_total(job)))));
    words.first_line = 0;
    words.align = "right";
    docx_paragraph(b, std::move(words));
  }
  docx_paragraph(b, paragraph(docx_text_runs(s.uppercase_titles ? to_upper_text(job.title) : job.title), "Title"));
  if (const auto author = printed_author(job)) {
    DocxParagraph by = paragraph(docx_text_runs(fmt::format("by {}", *author)));
    by.first_line = 0;
    by.align = "center";
    docx_paragraph(b, std::move(by));
  }
  // Left pending for the body, so that the first thing written there starts on a new page.
  b.page_break_pending = true;
}

struct HeaderFooter {
  std::optional<std::string> header;  // the part's XML
  std::optional<std::string> footer;
};

HeaderFooter header_and_footer(const CompileJob& job) {
  const CompileSettings& s = job.settings;
  // In the manuscript preset the page number belongs to the header, so the footer is built only
  // for other presets and the number never appears in both.
  const bool manuscript_head = s.page_numbers && s.preset == "manuscript";
  HeaderFooter parts;
  if (manuscript_head || !s.header_text.empty()) {
    std::string body;
    // The user's header text and the manuscript head may both be present; each is its own
    // paragraph, with the user's text first.
    if (!s.header_text.empty()) {
      body = fmt::format("<w:p><w:pPr><w:jc w:val=\"left\"/></w:pPr>{}</w:p>", docx_text_runs(s.header_text));
    }
    if (manuscript_head) {
      std::string head;
      // The head reads like "Surname / THE RIVER / ". Without a surname it starts with the title,
      // so no stray slash leads it.
      if (const std::string_view surname = author_surname(job); !surname.empty()) head = fmt::format("{} / ", surname);
      head += fmt::format("{} / ", to_upper_text(job.title));
      body += docx_page_number_paragraph("right", head);
    }
    parts.header = docx_part_xml("hdr", body);
  }
  if (s.page_numbers && !manuscript_head) {
    parts.footer = docx_part_xml("ftr", docx_page_number_paragraph("center", std::nullopt));
  }
  return parts;
}

// The schema fixes the order of these children: header and footer references, page size, margins,
// then `titlePg`. The ids must be the ones the document relationships give the two parts, and a
// reference may be written only when its part is in the package.
std::string section_properties(const CompileSettings& s, const HeaderFooter& parts) {
  std::string out = "<w:sectPr>";
  if (parts.header) out += "<w:headerReference w:type=\"default\" r:id=\"rId2\"/>";
  if (parts.footer) out += "<w:footerReference w:type=\"default\" r:id=\"rId3\"/>";
  const PageTwips page = page_twips(s.page_size);
  const std::int64_t margin = docx_round(s.margin * 1440.0f);
  fmt::format_to(std::back_inserter(out),
                 "<w:pgSz w:w=\"{0}\" w:h=\"{1}\"/><w:pgMar w:top=\"{2}\" w:right=\"{2}\" w:bottom=\"{2}\" "
                 "w:left=\"{3}\" w:header=\"720\" w:footer=\"720\" w:gutter=\"0\"/>",
                 page.width, page.height, margin, docx_round(s.margin_left * 1440.0f));
  // Gives the first page a header and footer of its own. None is declared for it, so the title
  // page shows neither.
  if (s.title_page) out += "<w:titlePg/>";
  out += "</w:sectPr>";
  return out;
}

}  // namespace

AppResult<std::string> write_docx(const CompileJob& job) {
  const CompileSettings& s = job.settings;
  DocxBuilder builder;
  if (s.title_page) write_title_page(builder, job);
  const BodyWriter body{builder, s};
  for (const ManuscriptItem& item : build_manuscript_items(job)) std::visit(body, item);

  const HeaderFooter parts = header_and_footer(job);
  std::string document = fmt::format(
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document xmlns:w=\"{}\" xmlns:r=\"{}\" "
      "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
      "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>\n",
      kWordMainNamespace, kRelationshipsNamespace);
  document += builder.body;
  document += section_properties(s, parts);
  document += "</w:body></w:document>\n";
  // The body now lives on in `document`. Swapping with a temporary gives the buffer back before
  // compression starts, which clear() need not do.
  std::string().swap(builder.body);

  zip::Writer archive = zip::Writer::in_memory();
  const zip::MemberOptions deflated;
  const auto add = [&](std::string_view name, std::string_view bytes) { return archive.add(name, bytes, deflated); };
  // From here each step runs only if the one before succeeded, so `done` still holds the first
  // failure when it is tested after the chain.
  AppResult<void> done = add("[Content_Types].xml", docx_content_types(parts.header.has_value(), parts.footer.has_value()));
  if (done) done = add("_rels/.rels", kDocxPackageRelationships);
  if (done) {
    done = add("word/_rels/document.xml.rels",
               docx_document_relationships(parts.header.has_value(), parts.footer.has_value(), builder.images));
  }
  if (done) done = add("word/document.xml", document);
  if (done) done = add("word/styles.xml", docx_styles(s));
  if (done && parts.header) done = add("word/header1.xml", *parts.header);
  if (done && parts.footer) done = add("word/footer1.xml", *parts.footer);
  if (done) done = add("docProps/core.xml", docx_core_properties(job, compile_stamp_now()));
  if (!done) return std::unexpected(done.error());
  for (const DocxPicture& picture : builder.images) {
    // 600 dots per inch of the largest width the document asks for.
    const int pixels = static_cast<int>(std::max<std::int64_t>(1, docx_round(picture.width_pt * 600.0f / 72.0f)));
    const auto png = rasterize_drawing(*picture.drawing, pixels);
    if (!png) return std::unexpected(AppError::other(fmt::format("cannot draw {}", picture.drawing->id)));
    // The name comes from the drawing's id, so it must match the target in the relationships, and
    // a drawing may be listed only once.
    if (auto added = add(fmt::format("word/media/{}.png", picture.drawing->id), *png); !added) {
      return std::unexpected(added.error());
    }
  }
  if (auto finished = archive.finish(); !finished) return std::unexpected(finished.error());
  return archive.take_bytes();
}

}  // namespace wrenmoor
