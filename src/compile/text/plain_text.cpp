/*
 * Builds the whole manuscript as one string: an optional title block, then the manuscript items in
 * order, with a visitor writing the content blocks. Blocks that leave text end it with a blank
 * line of their own, so no writer has to look at what came before. The surplus line feeds this
 * leaves at the end are cut by finish_text_output(), which therefore has to run last.
 */
#include "compile/text/plain_text.h"

#include <fmt/format.h>

#include "compile/items.h"
#include "compile/text/quote_paragraphs.h"
#include "compile/text/text_output.h"

namespace wrenmoor {

namespace {

struct PlainBlock {
  std::string& out;

  void operator()(const Paragraph& p) const { line_pair(p.spans); }
  void operator()(const Heading& h) const { line_pair(h.spans); }
  void operator()(const BlockQuote& q) const {
    for (const auto& paragraph : split_quote_paragraphs(q.spans)) {
      out += "    ";
      append_span_texts(out, paragraph);
      out += '\n';
    }
    out += '\n';
  }
  void operator()(const ListOrdered& list) const {
    // Numbers count from 1 again in each list block.
    std::size_t number = 1;
    for (const ListItem& item : list.items) {
      fmt::format_to(std::back_inserter(out), "{}. ", number++);
      append_span_texts(out, item.spans);
      out += '\n';
    }
    out += '\n';
  }
  void operator()(const ListUnordered& list) const {
    for (const ListItem& item : list.items) {
      out += "- ";
      append_span_texts(out, item.spans);
      out += '\n';
    }
    out += '\n';
  }
  void operator()(const CodeBlock& c) const {
    out += c.text;
    out += "\n\n";
  }
  void operator()(const Divider&) const { out += "----\n\n"; }
  // A picture leaves nothing behind, not even a blank line.
  void operator()(const ImageBlock&) const {}

  void line_pair(const std::vector<Span>& spans) const {
    append_span_texts(out, spans);
    out += "\n\n";
  }
};

}  // namespace

std::string write_plain_text(const CompileJob& job) {
  const CompileSettings& s = job.settings;
  std::string out;
  if (s.title_page) {
    out += job.title;
    out += '\n';
    if (auto author = printed_author(job)) fmt::format_to(std::back_inserter(out), "by {}\n", *author);
    out += "\n\n\n";
  }
  for (const ManuscriptItem& item : build_manuscript_items(job)) {
    if (const auto* title = std::get_if<EntryTitle>(&item)) {
      // After a paragraph's own two line feeds these make three blank lines.
      if (title->page_break) out += "\n\n";
      if (title->show) {
        out += title->text;
        out += "\n\n";
      }
    } else if (std::holds_alternative<SceneBreak>(item)) {
      out += s.separator;
      out += "\n\n";
    } else {
      // The two other kinds were ruled out above; std::get would throw on a further one.
      std::visit(PlainBlock{out}, *std::get<ContentBlock>(item).block);
    }
  }
  finish_text_output(out);
  return out;
}

}  // namespace wrenmoor
