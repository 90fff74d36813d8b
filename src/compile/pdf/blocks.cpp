#include "compile/pdf/blocks.h"

#include <variant>

#include <fmt/format.h>

#include "compile/paged.h"
#include "compile/pdf/printable_text.h"
#include "project/model/word_count.h"
#include "scene_breaks/designs.h"

namespace wrenmoor {

namespace {

std::vector<PdfRun> one_run(std::string_view text, RunStyle style = {}) { return {{printable_text(text), style}}; }

std::vector<PdfRun> printable(std::vector<PdfRun> runs) {
  for (PdfRun& run : runs) run.text = printable_text(run.text);
  return runs;
}

Align paragraph_align(const Paragraph& p, const CompileSettings& s) {
  const std::string_view align = view_or_empty(p.attrs.align);
  if (align == "right") return Align::Right;
  if (align == "justify") return Align::Justify;
  if (align == "center" || is_centring_style(p.attrs)) return Align::Center;
  return s.alignment == "justify" ? Align::Justify : Align::Left;
}

Align quote_align(const BlockQuote& q) {
  const std::string_view align = view_or_empty(q.attrs.align);
  if (align == "justify") return Align::Justify;
  if (align == "right") return Align::Right;
  if (align == "left") return Align::Left;
  return Align::Center;
}

struct BlockMaker {
  const CompileSettings& s;
  FontFamily family;
  std::vector<PdfBlock>& out;
  bool pending_break;
  bool after_break = true;

  double body_size() const { return s.font_size; }
  double body_line() const { return 1.15 * s.font_size * s.line_spacing; }
  bool courier() const { return family == FontFamily::Courier; }

  PdfBlock block(double size) const {
    PdfBlock b;
    b.size = size;
    b.line_height = 1.15 * size * s.line_spacing;
    b.space_after = s.paragraph_spacing;
    return b;
  }
  void push(PdfBlock b) {
    b.page_break = pending_break;
    pending_break = false;
    out.push_back(std::move(b));
  }

  void operator()(const EntryTitle& title) {
    if (title.page_break) pending_break = true;
    after_break = true;
    if (!title.show) return;
    double size = courier() ? body_size() : body_size() * title_scale(title.level);
    if (title.chapter && s.chapter_title_size > 0) size = s.chapter_title_size;
    PdfBlock b = block(size);
    RunStyle style;
    style.bold = !courier();
    b.runs = one_run(title.text, style);
    b.keep_with_next = true;
    if (title.chapter) {
      b.align = Align::Center;
      const PageDimensions page = page_dimensions(s.page_size);
      const double usable = page.height_pt - 2.0 * s.margin * 72.0;
      b.space_before = pending_break ? usable / 4 : body_line();
      b.space_after = body_line();
    } else {
      b.space_before = body_line();
      b.space_after = body_line() / 4;
    }
    push(std::move(b));
  }
  void operator()(const SceneBreak&) {
    PdfBlock b = block(body_size());
    b.runs = one_run(s.separator);
    b.align = Align::Center;
    push(std::move(b));
    after_break = true;
  }
  void operator()(const ContentBlock& content) { std::visit(*this, *content.block); }

  void operator()(const Paragraph& p) {
    PdfBlock b = block(body_size());
    b.runs = printable(spans_to_runs(p.spans, s.keep_formatting, {}));
    b.align = paragraph_align(p, s);
    if ((b.align == Align::Left || b.align == Align::Justify) && !after_break) b.first_indent = s.first_line_indent * 72.0;
    b.space_before = s.paragraph_spacing_before;
    push(std::move(b));
    after_break = false;
  }
  void operator()(const Heading& h) {
    PdfBlock b = block(courier() ? body_size() : body_size() * title_scale(h.level + 1));
    RunStyle bold;
    bold.bold = true;
    b.runs = printable(spans_to_runs(h.spans, s.keep_formatting, bold));
    b.keep_with_next = true;
    b.space_before = body_line() / 2;
    push(std::move(b));
    after_break = true;
  }
  void operator()(const BlockQuote& q) {
    after_break = true;
    if (!s.quote_designs) {
      PdfBlock b = block(body_size());
      RunStyle italic;
      italic.italic = true;
      b.runs = printable(spans_to_runs(q.spans, s.keep_formatting, italic));
      b.left_indent = 36;
      push(std::move(b));
      return;
    }
    const QuoteStyle& style = quote_style(q.design);
    PdfBlock b = block(body_size() * style.text_scale);
    RunStyle forced;
    forced.bold = style.bold;
    forced.italic = style.italic;
    forced.sans = style.sans;
    b.runs = printable(spans_to_runs(q.spans, s.keep_formatting, forced));
    b.quote = &style;
    b.align = quote_align(q);
    b.space_before = 0.8 * body_line();
    b.space_after = b.space_before + s.paragraph_spacing;
    push(std::move(b));
  }
  void operator()(const ListOrdered& list) { items(list.items, true); }
  void operator()(const ListUnordered& list) { items(list.items, false); }
  void items(const std::vector<ListItem>& list, bool numbered) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      PdfBlock b = block(body_size());
      b.runs = one_run(numbered ? fmt::format("{}. ", i + 1) : std::string("\xE2\x80\xA2 "));
      for (PdfRun& run : printable(spans_to_runs(list[i].spans, s.keep_formatting, {}))) b.runs.push_back(std::move(run));
      b.left_indent = 18;
      push(std::move(b));
    }
    after_break = true;
  }
  void operator()(const CodeBlock& code) {
    PdfBlock b = block(0.9 * body_size());
    RunStyle style;
    style.code = true;
    b.runs = one_run(code.text, style);
    b.line_height = 1.2 * b.size;
    b.left_indent = 18;
    b.keep_spaces = true;
    push(std::move(b));
    after_break = true;
  }
  void operator()(const Divider& d) {
    PdfBlock b = block(body_size());
    b.align = Align::Center;
    if (s.scene_break_designs) {
      b.design = &scene_break_design(d.design);
      b.space_before = b.line_height / 2;
      b.space_after = s.paragraph_spacing + b.line_height / 2;
    } else {
      b.runs = one_run(trim_white_space(s.separator).empty() ? std::string_view("* * *") : s.separator);
    }
    push(std::move(b));
    after_break = true;
  }
  void operator()(const ImageBlock&) {}
};

}  // namespace

double title_scale(int level) {
  switch (level) {
    case 1: return 1.5;
    case 2: return 1.3;
    case 3: return 1.15;
    default: return 1.05;
  }
}

std::vector<PdfBlock> pdf_blocks(const CompileJob& job, const std::vector<ManuscriptItem>& items, FontFamily family) {
  std::vector<PdfBlock> blocks;
  BlockMaker maker{job.settings, family, blocks, job.settings.title_page};
  for (const ManuscriptItem& item : items) std::visit(maker, item);
  return blocks;
}

}  // namespace wrenmoor
