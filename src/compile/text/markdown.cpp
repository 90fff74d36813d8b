#include "compile/text/markdown.h"

#include <algorithm>

#include <fmt/format.h>
#include <unicode/uchar.h>

#include "compile/items.h"
#include "compile/links.h"
#include "compile/text/quote_paragraphs.h"
#include "compile/text/text_output.h"
#include "json/utf8.h"
#include "project/model/word_count.h"

namespace wrenmoor {

namespace {

bool needs_backslash(char c) {
  switch (c) {
    case '*': case '<': case '>': case '[': case '\\': case ']': case '_': case '`': case '~': return true;
    default: return false;
  }
}

// The byte where the text's leading (or trailing) Unicode white space ends.
std::size_t lead_end(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t next = i;
    const auto c = next_code_point(text, next);
    if (!c || !is_white_space(*c)) break;
    i = next;
  }
  return i;
}

const Mark* first_link(const Span& span) {
  for (const Mark& m : span.marks)
    if (m.kind == MarkKind::Link) return &m;
  return nullptr;
}

// A link destination CommonMark reads back whole: the characters that end
// or split one are percent-encoded.
void append_destination(std::string& out, std::string_view target) {
  for (const char c : target) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F || c == '<' || c == '>' || c == '(' || c == ')' || c == '\\') {
      fmt::format_to(std::back_inserter(out), "%{:02X}", u);
    } else {
      out += c;
    }
  }
}

void append_code_core(std::string& out, std::string_view core) {
  out += '`';
  for (const char c : core) out += c == '`' ? '\'' : (c == '\n' || c == '\r') ? ' ' : c;
  out += '`';
}

// How a character beside an emphasis delimiter counts in CommonMark's
// flanking rules. Readers differ on symbols (older ones take only P* and
// ASCII punctuation as punctuation), so a symbol counts as punctuation
// inside the marked text and as a letter outside it: the delimiters are
// used only where every reader takes them.
enum class Side { Space, Punctuation, Other };

bool ascii_punctuation(char32_t c) {
  return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
}

Side outside(std::optional<char32_t> c) {
  if (!c || is_white_space(*c)) return Side::Space;
  if (ascii_punctuation(*c) || u_ispunct(static_cast<UChar32>(*c))) return Side::Punctuation;
  return Side::Other;
}

bool maybe_punctuation(std::optional<char32_t> c) {
  if (!c) return false;
  if (ascii_punctuation(*c) || u_ispunct(static_cast<UChar32>(*c))) return true;
  const auto category = U_GET_GC_MASK(static_cast<UChar32>(*c));
  return (category & (U_GC_SM_MASK | U_GC_SC_MASK | U_GC_SK_MASK | U_GC_SO_MASK)) != 0;
}

std::optional<char32_t> first_char(std::string_view text) {
  std::size_t i = 0;
  return text.empty() ? std::nullopt : next_code_point(text, i);
}

std::optional<char32_t> last_char(std::string_view text) {
  std::size_t start = text.size();
  while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) --start;
  if (start == 0) return std::nullopt;
  std::size_t i = start - 1;
  return next_code_point(text, i);
}

bool writes_markup(const Span& span, bool keep) {
  return keep && (span_has_mark(span, MarkKind::Bold) || span_has_mark(span, MarkKind::Italic) ||
                  span_has_mark(span, MarkKind::Strikethrough) || span_has_mark(span, MarkKind::CodeSpan));
}

// What comes right after span `i` in the output: the next span that writes
// anything begins with white space, markup or a link (all punctuation), or
// its escaped text.
Side side_after(const std::vector<Span>& spans, std::size_t i, bool keep) {
  for (std::size_t j = i + 1; j < spans.size(); ++j) {
    const Span& next = spans[j];
    if (next.text.empty()) continue;
    const auto c = first_char(next.text);
    if (c && is_white_space(*c)) return Side::Space;
    if (writes_markup(next, keep) || first_link(next)) return Side::Punctuation;
    if (c && *c < 0x80 && needs_backslash(static_cast<char>(*c))) return Side::Punctuation;
    return outside(c);
  }
  return Side::Space;
}

void append_inline(std::string& out, const std::vector<Span>& spans, bool keep) {
  std::string piece;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const Span& span = spans[i];
    const std::string_view text = span.text;
    if (text.empty()) continue;
    const std::size_t core_begin = lead_end(text);
    if (core_begin == text.size()) {
      out += text;
      continue;
    }
    const std::string_view trimmed = trim_white_space(text);
    const std::size_t core_end = static_cast<std::size_t>(trimmed.data() - text.data()) + trimmed.size();
    const bool marked = keep && !span.marks.empty();
    piece.clear();
    if (marked && span_has_mark(span, MarkKind::CodeSpan)) {
      append_code_core(piece, trimmed);
    } else {
      append_markdown_escaped(piece, trimmed);
    }
    const bool strike = marked && span_has_mark(span, MarkKind::Strikethrough);
    const bool italic = marked && span_has_mark(span, MarkKind::Italic);
    const bool bold = marked && span_has_mark(span, MarkKind::Bold);
    out += text.substr(0, core_begin);
    const Mark* link = first_link(span);
    const auto target = link ? safe_link_target(link->text) : std::nullopt;
    if (strike || italic || bold) {
      // The outermost delimiter run must open after the character before
      // it and close before the one after it, or CommonMark reads literal
      // asterisks; inline HTML says the same where it would not.
      const std::string_view inner = strike ? std::string_view("~") : std::string_view(piece);
      const Side before = target ? Side::Punctuation : outside(last_char(out));
      const Side after = target                   ? Side::Punctuation
                         : core_end < text.size() ? Side::Space
                                                  : side_after(spans, i, keep);
      const bool opens = !maybe_punctuation(first_char(inner)) || before != Side::Other;
      const bool closes = !maybe_punctuation(last_char(inner)) || after != Side::Other;
      if (opens && closes) {
        if (strike) piece = "~~" + piece + "~~";
        if (italic) piece = "*" + piece + "*";
        if (bold) piece = "**" + piece + "**";
      } else {
        if (strike) piece = "<del>" + piece + "</del>";
        if (italic) piece = "<em>" + piece + "</em>";
        if (bold) piece = "<strong>" + piece + "</strong>";
      }
    }
    if (target) {
      out += '[';
      out += piece;
      out += "](";
      append_destination(out, *target);
      out += ')';
    } else {
      out += piece;
    }
    out += text.substr(core_end);
  }
}

// Inline text whose own line feeds become hard breaks ("\" at the end of a
// line), each following line guarded and indented by `indent`, so that a
// line break never starts a heading, a list or a new paragraph.
void append_lines(std::string& out, std::string_view inline_text, std::string_view indent) {
  while (!inline_text.empty() && (inline_text.front() == '\n' || inline_text.front() == '\r')) inline_text.remove_prefix(1);
  while (!inline_text.empty() && (inline_text.back() == '\n' || inline_text.back() == '\r')) inline_text.remove_suffix(1);
  std::size_t start = 0;
  for (bool first = true;; first = false) {
    const std::size_t end = inline_text.find('\n', start);
    std::string_view line = inline_text.substr(start, end == std::string_view::npos ? end : end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!first) {
      out += "\\\n";
      out += indent;
    }
    out += markdown_line_escape(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

// Titles stand on one line: their line breaks become spaces.
std::string one_line(std::string_view text) {
  std::string out(text);
  std::replace_if(out.begin(), out.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return out;
}

void append_heading(std::string& out, int level, std::string_view text) {
  out.append(static_cast<std::size_t>(std::clamp(level, 1, 6)), '#');
  out += ' ';
  // Number signs at the end would be read as the heading's closing marks.
  const std::size_t hashes = text.find_last_not_of('#') + 1;
  out += text.substr(0, hashes);
  if (hashes < text.size()) out += '\\';
  out += text.substr(hashes);
  out += "\n\n";
}

struct MarkdownBlock {
  std::string& out;
  bool keep;
  std::string& scratch;

  void operator()(const Paragraph& p) const {
    append_lines(out, inline_of(p.spans), "");
    out += "\n\n";
  }
  void operator()(const Heading& h) const {
    append_heading(out, h.level == 0 ? 1 : h.level, one_line(inline_of(h.spans)));
  }
  void operator()(const BlockQuote& q) const {
    bool first = true;
    for (const auto& paragraph : split_quote_paragraphs(q.spans)) {
      if (!first) out += "\n>\n";
      first = false;
      out += "> ";
      append_lines(out, inline_of(paragraph), "> ");
    }
    out += "\n\n";
  }
  void operator()(const ListOrdered& list) const {
    std::size_t number = 1;
    for (const ListItem& item : list.items) {
      const std::string marker = fmt::format("{}. ", number++);
      out += marker;
      append_lines(out, inline_of(item.spans), std::string(marker.size(), ' '));
      out += '\n';
    }
    out += '\n';
  }
  void operator()(const ListUnordered& list) const {
    for (const ListItem& item : list.items) {
      out += "- ";
      append_lines(out, inline_of(item.spans), "  ");
      out += '\n';
    }
    out += '\n';
  }
  void operator()(const CodeBlock& c) const {
    const std::string fence = markdown_fence(c.text);
    out += fence;
    out += '\n';
    out += c.text;
    if (c.text.empty() || c.text.back() != '\n') out += '\n';
    out += fence;
    out += "\n\n";
  }
  void operator()(const Divider&) const { out += "---\n\n"; }
  void operator()(const ImageBlock&) const {}

  const std::string& inline_of(const std::vector<Span>& spans) const {
    scratch.clear();
    append_inline(scratch, spans, keep);
    return scratch;
  }
};

}  // namespace

void append_markdown_escaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    if (needs_backslash(c)) out += '\\';
    out += c;
  }
}

std::string markdown_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  append_markdown_escaped(out, text);
  return out;
}

std::string markdown_line_escape(std::string_view text) {
  const std::size_t lead = lead_end(text);
  const std::string_view rest = text.substr(lead);
  if (rest.empty()) return std::string(text);
  // Spaces and tabs at the start would only be dropped by a reader, or,
  // four or more of them, turn the line into code.
  std::string out;
  for (const char c : text.substr(0, lead)) {
    if (c != ' ' && c != '\t') out += c;
  }
  if (rest.front() == '#' || rest.front() == '+' || rest.front() == '-' || rest.front() == '=' || rest.front() == '|') {
    out += '\\';
    out += rest;
    return out;
  }
  std::size_t digits = 0;
  while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
  const std::string_view after = rest.substr(digits);
  if (digits > 0 && after.size() >= 2 && (after[0] == '.' || after[0] == ')') && after[1] == ' ') {
    out += rest.substr(0, digits);
    out += '\\';
    out += after;
    return out;
  }
  out += rest;
  return out;
}

std::string markdown_inline(const std::vector<Span>& spans, bool keep) {
  std::string out;
  append_inline(out, spans, keep);
  return out;
}

std::string markdown_fence(std::string_view code) {
  std::size_t longest = 0;
  std::size_t run = 0;
  for (const char c : code) {
    run = c == '`' ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return std::string(std::max<std::size_t>(3, longest + 1), '`');
}

std::string write_markdown(const CompileJob& job) {
  const CompileSettings& s = job.settings;
  const int shift = s.title_page ? 1 : 0;
  std::string out;
  std::string scratch;
  if (s.title_page) {
    append_heading(out, 1, markdown_escape(one_line(job.title)));
    if (auto author = printed_author(job)) {
      out += "*by ";
      append_markdown_escaped(out, one_line(*author));
      out += "*\n\n";
    }
  }
  const MarkdownBlock block{out, s.keep_formatting, scratch};
  for (const ManuscriptItem& item : build_manuscript_items(job)) {
    if (const auto* title = std::get_if<EntryTitle>(&item)) {
      if (title->show) append_heading(out, std::min(title->level + shift, 6), markdown_escape(one_line(title->text)));
    } else if (std::holds_alternative<SceneBreak>(item)) {
      if (trim_white_space(s.separator).empty()) {
        out += "&nbsp;";
      } else {
        out += markdown_line_escape(markdown_escape(s.separator));
      }
      out += "\n\n";
    } else {
      std::visit(block, *std::get<ContentBlock>(item).block);
    }
  }
  finish_text_output(out);
  return out;
}

}  // namespace wrenmoor
