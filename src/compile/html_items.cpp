/*
 * Renders manuscript items, marked text, the title page and the style sheet as HTML. `html_item`
 * writes titles and scene breaks itself and hands other blocks to a visitor, whose text blocks
 * share one routine for spans and their marks. Everything is appended to the caller's string, with
 * text and link targets escaped on the way. Class names written here are matched by rules in the
 * style sheet at the end, so the two must change together.
 */
#include "compile/html_items.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "base/ascii.h"
#include "compile/html_escape.h"
#include "compile/text/quote_paragraphs.h"
#include "json/utf8.h"
#include "json/write.h"
#include "project/model/word_count.h"
#include "artwork/svg.h"
#include "quotes/marks.h"
#include "quotes/styles.h"
#include "scene_breaks/designs.h"

namespace wrenmoor {

namespace {

// "Block Quote 2" gives "block-quote-2"; each other character, however many
// bytes it takes ("é"), gives one hyphen.
std::string style_slug(std::string_view style) {
  // The result holds only lower-case ASCII letters, digits and hyphens, so it can go into a class
  // attribute unescaped. Different styles can share a slug: "a b" and "a-b" both give "a-b".
  std::string slug;
  slug.reserve(style.size());
  for (std::size_t i = 0; i < style.size();) {
    const char32_t c = next_code_point(style, i).value_or(U'-');
    if (c < 0x80 && std::isalnum(static_cast<unsigned char>(c))) {
      slug += ascii_lower(static_cast<char>(c));
    } else {
      slug += '-';
    }
  }
  return slug;
}

bool is_one_of(const std::optional<std::string>& value, std::initializer_list<std::string_view> choices) {
  // An absent value matches none of the choices.
  return value && std::find(choices.begin(), choices.end(), *value) != choices.end();
}

// `when_blank` is written as markup, which lets a caller pass a character reference; the separator
// itself is escaped.
void append_separator(std::string& out, std::string_view separator, std::string_view when_blank) {
  out += "<p class=\"separator\">";
  if (trim_white_space(separator).empty()) {
    out += when_blank;
  } else {
    append_html_escaped(out, separator);
  }
  out += "</p>\n";
}

// Visitor over the blocks. It holds references to the settings and the output, so it must not
// outlive the call that makes it.
struct HtmlBlock {
  const CompileSettings& s;
  std::string& out;
  Fragments fragments;

  void operator()(const Paragraph& p) const { element("p", p.attrs, p.spans); }
  void operator()(const Heading& h) const {
    // HTML has only h1 to h6, so level 0 becomes h1 and level 9 becomes h6.
    const int level = std::clamp<int>(h.level, 1, 6);
    element(fmt::format("h{}", level), h.attrs, h.spans);
  }
  void operator()(const BlockQuote& q) const {
    const auto paragraphs = split_quote_paragraphs(q.spans);
    if (s.quote_designs) {
      const QuoteStyle& style = quote_style(q.design);
      std::string align;
      // Only these three words reach the attribute. A centred quote is not among them and gets no
      // inline alignment, which leaves it to the design's own rules.
      if (is_one_of(q.attrs.align, {"left", "right", "justify"})) {
        align = fmt::format(" style=\"text-align: {}\"", *q.attrs.align);
      }
      fmt::format_to(std::back_inserter(out), "<blockquote class=\"quote quote-{}\"{}>\n<span class=\"quote-mark\">",
                     style.id, align);
      out += drawing_svg(quote_mark(style.mark));
      out += "</span>\n";
      for (const auto& paragraph : paragraphs) {
        const std::size_t before = out.size();
        out += "<p>";
        const std::size_t text_at = out.size();
        append_html_inline(out, paragraph, s.keep_formatting, fragments);
        // Emptiness is judged by what was written, not by the spans, so unmarked text made up of
        // dropped characters counts too. The opening tag is then taken back and a line break put
        // in, because an empty paragraph would have no height.
        if (out.size() == text_at) {
          out.resize(before);
          out += "<p><br />";
        }
        out += "</p>\n";
      }
      out += "</blockquote>\n";
      return;
    }
    // Without designs the quote's class and alignment are repeated on each paragraph, since the
    // `p` rules would otherwise set their own indent and alignment.
    const std::string attributes = html_paragraph_attributes(q.attrs);
    out += "<blockquote>";
    for (const auto& paragraph : paragraphs) {
      out += "<p";
      out += attributes;
      out += '>';
      append_html_inline(out, paragraph, s.keep_formatting, fragments);
      out += "</p>";
    }
    out += "</blockquote>\n";
  }
  void operator()(const ListOrdered& list) const { items("ol", list.items); }
  void operator()(const ListUnordered& list) const { items("ul", list.items); }
  void operator()(const CodeBlock& c) const {
    out += "<pre><code>";
    append_html_escaped(out, c.text);
    out += "</code></pre>\n";
  }
  // A blank separator falls back to "* * *" here, so a divider remains visible.
  void operator()(const Divider& d) const {
    if (s.scene_break_designs) {
      out += "<div class=\"scene-break\" role=\"separator\">";
      out += drawing_svg(scene_break_design(d.design));
      out += "</div>\n";
    } else {
      append_separator(out, s.separator, "* * *");
    }
  }
  void operator()(const ImageBlock&) const {}

  void element(std::string_view tag, const ParaAttrs& attrs, const std::vector<Span>& spans) const {
    out += '<';
    out += tag;
    out += html_paragraph_attributes(attrs);
    out += '>';
    append_html_inline(out, spans, s.keep_formatting, fragments);
    out += "</";
    out += tag;
    out += ">\n";
  }
  void items(std::string_view tag, const std::vector<ListItem>& list) const {
    fmt::format_to(std::back_inserter(out), "<{}>\n", tag);
    for (const ListItem& item : list) {
      out += "<li>";
      append_html_inline(out, item.spans, s.keep_formatting, fragments);
      out += "</li>\n";
    }
    fmt::format_to(std::back_inserter(out), "</{}>\n", tag);
  }
};

// The order of the tests matters: "DejaVu Sans Mono" contains both "mono" and "sans" and must be
// monospace. An unknown or empty name gets the serif stack.
std::string_view fallback_stack(std::string_view cleaned) {
  const std::string lower = ascii_lowercase(cleaned);
  const auto has = [&](std::string_view part) { return lower.find(part) != std::string::npos; };
  if (has("courier") || has("mono")) return "\"Courier New\", Courier, monospace";
  if (has("arial") || has("helvetica") || has("sans")) return "Helvetica, Arial, sans-serif";
  return "Georgia, \"Times New Roman\", serif";
}

}  // namespace

void append_html_inline(std::string& out, const std::vector<Span>& spans, bool keep, Fragments fragments) {
  for (const Span& span : spans) {
    // Skipping empty spans avoids pairs of tags with nothing between them.
    if (span.text.empty()) continue;
    if (!keep || span.marks.empty()) {
      append_html_escaped(out, span.text);
      continue;
    }
    // Outermost first: the link, then bold, italic, underline, strike, code.
    struct Wrap {
      MarkKind kind;
      std::string_view tag;
    };
    static constexpr Wrap kWraps[] = {{MarkKind::Bold, "strong"}, {MarkKind::Italic, "em"},
                                      {MarkKind::Underline, "u"}, {MarkKind::Strikethrough, "s"},
                                      {MarkKind::CodeSpan, "code"}};
    // The first link mark wins, as HTML does not allow a link inside a link.
    const Mark* link = nullptr;
    for (const Mark& m : span.marks) {
      if (m.kind == MarkKind::Link) {
        link = &m;
        break;
      }
    }
    // When no target comes back, the text and its other marks are still written, just without the
    // link.
    const auto target = link ? safe_link_target(link->text, fragments) : std::nullopt;
    if (target) {
      out += "<a href=\"";
      append_html_escaped(out, *target);
      out += "\">";
    }
    for (const Wrap& wrap : kWraps) {
      if (span_has_mark(span, wrap.kind)) fmt::format_to(std::back_inserter(out), "<{}>", wrap.tag);
    }
    append_html_escaped(out, span.text);
    // Closing in reverse keeps the tags nested, which XHTML demands: bold and italic give
    // "<strong><em>x</em></strong>".
    for (auto it = std::rbegin(kWraps); it != std::rend(kWraps); ++it) {
      if (span_has_mark(span, it->kind)) fmt::format_to(std::back_inserter(out), "</{}>", it->tag);
    }
    if (target) out += "</a>";
  }
}

std::string html_inline(const std::vector<Span>& spans, bool keep, Fragments fragments) {
  std::string out;
  append_html_inline(out, spans, keep, fragments);
  return out;
}

// Each attribute begins with a space, so the result can follow a tag name directly; with nothing
// to say it is empty.
std::string html_paragraph_attributes(const ParaAttrs& attrs) {
  std::string out;
  if (attrs.style) fmt::format_to(std::back_inserter(out), " class=\"wm-{}\"", style_slug(*attrs.style));
  std::string_view align;
  // An explicit "left" writes no style, but it does keep the second branch from centring a title
  // or caption. The inline style also sets the indent to 0, which would otherwise shift a centred
  // line off the middle.
  if (is_one_of(attrs.align, {"right", "justify", "center"})) {
    align = *attrs.align;
  } else if (!attrs.align && is_one_of(attrs.style, {"title", "subtitle", "centered", "caption"})) {
    align = "center";
  }
  if (!align.empty()) fmt::format_to(std::back_inserter(out), " style=\"text-align: {}; text-indent: 0\"", align);
  return out;
}

std::string html_title_page(const CompileJob& job) {
  std::string out = "<section class=\"title-page\">\n<h1 class=\"book-title\">";
  append_html_escaped(out, job.title);
  out += "</h1>\n";
  if (auto author = printed_author(job)) {
    out += "<p class=\"book-author\">by ";
    append_html_escaped(out, *author);
    out += "</p>\n";
  }
  out += "</section>\n";
  return out;
}

void html_item(const ManuscriptItem& item, const CompileSettings& settings, std::string& out, Fragments fragments) {
  if (const auto* title = std::get_if<EntryTitle>(&item)) {
    // A hidden title can still start a page; an empty element carries the break because there is
    // no heading to put it on.
    if (!title->show) {
      if (title->page_break) out += "<div class=\"page-break\"></div>\n";
      return;
    }
    // The level goes into the tag name as it stands, so it must already be from 1 to 6.
    fmt::format_to(std::back_inserter(out), "<h{} class=\"{}{}\">", title->level,
                   title->chapter ? "chapter-title" : "section-title", title->page_break ? " page-break" : "");
    append_html_escaped(out, title->text);
    fmt::format_to(std::back_inserter(out), "</h{}>\n", title->level);
  } else if (std::holds_alternative<SceneBreak>(item)) {
    // A no-break space keeps the blank paragraph one line high. It is written as a number because
    // XHTML does not define the name "nbsp".
    append_separator(out, settings.separator, "&#160;");
  } else {
    std::visit(HtmlBlock{settings, out, fragments}, *std::get<ContentBlock>(item).block);
  }
}

std::string css_font_family(std::string_view font_family) {
  // The cleaned name is placed between double quotes below, so it must not contain one. "Arial"
  // gives "Arial" in quotes followed by the sans-serif stack; a name with nothing left gives the
  // stack alone.
  const std::string cleaned = safe_font_name(font_family);
  const std::string_view stack = fallback_stack(cleaned);
  if (cleaned.empty()) return std::string(stack);
  return fmt::format("\"{}\", {}", cleaned, stack);
}

std::string shortest_number(float value) {
  std::string out;
  json::append_f32(out, value);
  // 12.0 becomes "12", while 1.5 stays "1.5".
  if (out.ends_with(".0")) out.resize(out.size() - 2);
  return out;
}

std::string html_style_sheet(const CompileSettings& s, bool epub) {
  const std::string family = css_font_family(s.font_family);
  // A spacing of 2 gives 2 * 1.15, written as "2.30".
  const std::string line_height = fmt::format("{:.2f}", s.line_spacing * 1.15f);
  std::string out;
  // In a book the font size and colours are left to the reading system; a web page sets them
  // itself and limits the width of its text. Braces are doubled in the strings that go through fmt
  // and single in those appended directly.
  if (epub) {
    fmt::format_to(std::back_inserter(out), "body {{ font-family: {}; line-height: {}; margin: 0 4%; }}\n", family,
                   line_height);
  } else {
    fmt::format_to(std::back_inserter(out),
                   "body {{ font-family: {}; font-size: {}pt; line-height: {}; color: #1d1b18; background: #fdfcf9; "
                   "margin: 0; }}\n"
                   "main {{ max-width: 40em; margin: 0 auto; padding: 3em 1.5em 6em; }}\n",
                   family, shortest_number(s.font_size), line_height);
  }
  // Each extra is either empty or a space and complete declarations, so it fits in before the
  // closing brace.
  const std::string paragraph_extra = s.alignment == "justify" ? " text-align: justify; hyphens: auto;" : "";
  const std::string chapter_extra =
      s.chapter_title_size > 0.0f ? fmt::format(" font-size: {}pt;", shortest_number(s.chapter_title_size)) : "";
  fmt::format_to(std::back_inserter(out), "p {{ margin: {}pt 0 {}pt; text-indent: {}in;{} }}\n",
                 shortest_number(s.paragraph_spacing_before), shortest_number(s.paragraph_spacing),
                 shortest_number(s.first_line_indent), paragraph_extra);
  out += "h1, h2, h3, h4, h5, h6 { line-height: 1.3; font-weight: bold; }\n";
  fmt::format_to(std::back_inserter(out), ".chapter-title {{ text-align: center; margin: 2em 0 1.5em;{} }}\n",
                 chapter_extra);
  // Selectors such as "h1 + p" are more specific than the plain "p" rule, so they take away its
  // indent after headings, separators, designs and quotes.
  out +=
      ".section-title { margin: 1.5em 0 0.8em; }\n"
      "h1 + p, h2 + p, h3 + p, h4 + p, h5 + p, h6 + p, .separator + p, .scene-break + p, blockquote + p { "
      "text-indent: 0; }\n"
      ".separator { text-align: center; text-indent: 0; margin: 1em 0; }\n"
      ".scene-break { text-align: center; text-indent: 0; line-height: 1; margin: 1.2em 0; page-break-after: avoid; "
      "break-after: avoid; }\n"
      ".scene-break svg { max-width: 100%; vertical-align: middle; }\n"
      ".page-break { page-break-before: always; break-before: page; }\n"
      ".title-page { text-align: center; margin: 30vh 0 4em; page-break-after: always; break-after: page; }\n"
      ".book-title { font-size: 2em; margin-bottom: 0.5em; }\n"
      ".book-author { text-indent: 0; text-align: center; font-style: italic; }\n"
      "blockquote { margin: 1em 2em; font-style: italic; }\n"
      "blockquote p { text-indent: 0; }\n"
      "pre { white-space: pre-wrap; font-family: \"Courier New\", monospace; font-size: 0.9em; }\n"
      ".wm-title, .wm-subtitle { text-align: center; text-indent: 0; }\n"
      ".wm-verse { text-indent: 0; margin-left: 2em; }\n"
      ".wm-caption, .wm-attribution { text-align: right; text-indent: 0; font-style: italic; }\n";
  // Placed last so that, at equal specificity, the designs' rules win over the plain quote rules
  // above.
  if (s.quote_designs) out += quote_styles_css_rules();
  return out;
}

}  // namespace wrenmoor
