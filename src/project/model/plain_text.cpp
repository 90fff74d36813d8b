/*
 * Splits plain text into paragraph blocks, flattens blocks back to text and counts their words.
 * Two visitors carry the second and third task, and they must agree on where a block ends: each
 * line feed PlainTextAppender adds is matched by a break_word in WordCountVisitor. The two
 * conversions are not inverses: "a\n\nb" becomes two paragraphs, which flatten to "a\nb\n".
 */
#include "project/model/plain_text.h"

#include "project/model/word_count.h"

namespace wrenmoor {

std::vector<Block> text_to_blocks(std::string_view text) {
  std::vector<Block> blocks;
  const auto add = [&](std::string_view piece) {
    Paragraph p;
    p.spans.push_back(Span{std::string(piece), {}, {}});
    blocks.emplace_back(std::move(p));
  };
  std::size_t start = 0;
  // Pairs are taken from the left without overlap: in "a\n\n\nb" the match at 1 moves start to 3,
  // so the second piece is "\nb".
  for (;;) {
    const std::size_t found = text.find("\n\n", start);
    if (found == std::string_view::npos) break;
    add(text.substr(start, found - start));
    start = found + 2;
  }
  // The rest after the last pair is added even when empty, so an empty text yields one empty
  // paragraph.
  add(text.substr(start));
  return blocks;
}

namespace {

void append_spans(std::string& out, const std::vector<Span>& spans) {
  // Spans join with nothing between them, as formatting can change within a word; the line feed
  // closes the paragraph or item.
  for (const Span& s : spans) out += s.text;
  out.push_back('\n');
}

struct PlainTextAppender {
  std::string& out;
  void operator()(const Paragraph& b) const { append_spans(out, b.spans); }
  void operator()(const Heading& b) const { append_spans(out, b.spans); }
  void operator()(const BlockQuote& b) const { append_spans(out, b.spans); }
  void operator()(const ListOrdered& b) const {
    for (const ListItem& item : b.items) append_spans(out, item.spans);
  }
  void operator()(const ListUnordered& b) const {
    for (const ListItem& item : b.items) append_spans(out, item.spans);
  }
  void operator()(const CodeBlock& b) const {
    out += b.text;
    out.push_back('\n');
  }
  void operator()(const Divider&) const { out.push_back('\n'); }
  void operator()(const ImageBlock&) const {}
};

}  // namespace

void append_plain_text(std::string& out, const std::vector<Block>& blocks) {
  for (const Block& block : blocks) std::visit(PlainTextAppender{out}, block);
}

std::string blocks_to_plain_text(const std::vector<Block>& blocks) {
  std::string out;
  append_plain_text(out, blocks);
  return out;
}

namespace {

// Counts the words of the plain text without building it: every line feed
// the plain text would hold separates words.
struct WordCountVisitor {
  WordCounter& counter;
  void spans(const std::vector<Span>& list) const {
    // The break comes after the last span, not after each one, so a word split by formatting, such
    // as "wr" and "en", counts once.
    for (const Span& s : list) counter.feed(s.text);
    counter.break_word();
  }
  void operator()(const Paragraph& b) const { spans(b.spans); }
  void operator()(const Heading& b) const { spans(b.spans); }
  void operator()(const BlockQuote& b) const { spans(b.spans); }
  void operator()(const ListOrdered& b) const {
    for (const ListItem& item : b.items) spans(item.spans);
  }
  void operator()(const ListUnordered& b) const {
    for (const ListItem& item : b.items) spans(item.spans);
  }
  void operator()(const CodeBlock& b) const {
    counter.feed(b.text);
    counter.break_word();
  }
  void operator()(const Divider&) const { counter.break_word(); }
  void operator()(const ImageBlock&) const {}
};

}  // namespace

std::uint32_t content_word_count(const RichDoc& content) {
  WordCounter counter;
  for (const Block& block : content.blocks) std::visit(WordCountVisitor{counter}, block);
  return counter.words();
}

}  // namespace wrenmoor
