/*
 * Tests the HTML side of compiling in layers: character escaping, single manuscript items, inline
 * spans, the style sheet, and finally a whole page that joins them. Two small helpers run one item
 * or one block through the same settings clean-up before rendering, so the expected strings show
 * effective values. Long results are compared in pieces, cut at the first line end or at the style
 * element.
 */
#include "compile/web_page.h"

#include <gtest/gtest.h>

#include "artwork/svg.h"
#include "compile/html_escape.h"
#include "compile/html_items.h"
#include "compile_fixture.h"
#include "quotes/marks.h"
#include "quotes/styles.h"
#include "scene_breaks/designs.h"

namespace wrenmoor {
namespace {

using namespace compile_test;

TEST(HtmlEscape, MarkupAndForbiddenCharacters) {
  EXPECT_EQ(html_escape("<a & 'b' \"c\">"), "&lt;a &amp; &#39;b&#39; &quot;c&quot;&gt;");
  // The explicit length carries the text past its inner NUL, where a plain C string would stop.
  // The 17 also takes in the closing NUL; both disappear, as does the escape character, while tab
  // and line feed stay.
  EXPECT_EQ(html_escape(std::string("nul\0esc\x1b tab\tlf\n", 17)), "nulesc tab\tlf\n");
  EXPECT_EQ(html_escape("cr\r\nlf and\rcr"), "cr\nlf and\ncr");
  // U+FFFE, U+FFFF, U+0085, U+FDD0 and U+10FFFF are left out; U+00A0 and U+FFFD stay.
  EXPECT_EQ(html_escape("a\xEF\xBF\xBE\xEF\xBF\xBF\xC2\x85\xEF\xB7\x90\xF4\x8F\xBF\xBF" "b\xC2\xA0\xEF\xBF\xBD"),
            "ab\xC2\xA0\xEF\xBF\xBD");
  // A lead byte without its continuation byte becomes one replacement character, and the "(" after
  // it is read afresh instead of being swallowed.
  EXPECT_EQ(html_escape("bad \xC3( utf"), "bad \xEF\xBF\xBD( utf");
  EXPECT_EQ(html_escape("ñandú 日本"), "ñandú 日本");
}

// The renderer appends to a string instead of returning one, so each call starts with an empty
// one.
std::string item_html(const ManuscriptItem& item, CompileSettings s = {}) {
  std::string out;
  html_item(item, sanitize_compile_settings(s), out);
  return out;
}

// The content item holds a pointer to the block, not a copy. A temporary block passed in lives
// until the calling expression ends, which covers the rendering.
std::string block_html(const Block& block, CompileSettings s = {}) { return item_html(ContentBlock{&block}, s); }

TEST(HtmlItems, TitlesBreaksAndBlocks) {
  // The flags stand for a printed title, a chapter and a page break, and the number is the heading
  // level. A hidden title still leaves a bare div when its page break is set, and nothing at all
  // without it.
  EXPECT_EQ(item_html(EntryTitle{"Part <1>", true, true, true, 1}), "<h1 class=\"chapter-title page-break\">Part &lt;1&gt;</h1>\n");
  EXPECT_EQ(item_html(EntryTitle{"Scene", true, false, false, 3}), "<h3 class=\"section-title\">Scene</h3>\n");
  EXPECT_EQ(item_html(EntryTitle{"Hidden", false, true, true, 1}), "<div class=\"page-break\"></div>\n");
  EXPECT_EQ(item_html(EntryTitle{"Hidden", false, true, false, 1}), "");
  CompileSettings blank;
  blank.separator = " ";
  // A blank separator is written as a no-break space, so the paragraph keeps its height. A divider
  // block ignores that setting and writes its own "* * *".
  EXPECT_EQ(item_html(SceneBreak{}, blank), "<p class=\"separator\">&#160;</p>\n");
  EXPECT_EQ(block_html(Divider{}, blank), "<p class=\"separator\">* * *</p>\n");
  EXPECT_EQ(item_html(SceneBreak{}), "<p class=\"separator\">#</p>\n");

  // Heading levels 0 and 8 are held to h1 and h6. A caption is centred unless the paragraph says
  // otherwise: an explicit "left" removes the whole style attribute. Style names turn into class
  // names in lower case with hyphens, so "Block Quote 2" gives wm-block-quote-2. The line feed in
  // a quote starts a new p element.
  const struct {
    Block block;
    const char* html;
  } cases[] = {
      {Heading{0, {}, {text("h")}}, "<h1>h</h1>\n"},
      {Heading{8, {}, {text("h")}}, "<h6>h</h6>\n"},
      {para({text("Caption")}, attrs("caption")),
       "<p class=\"wm-caption\" style=\"text-align: center; text-indent: 0\">Caption</p>\n"},
      {para({text("Left")}, attrs("caption", "left")), "<p class=\"wm-caption\">Left</p>\n"},
      {para({text("v")}, attrs("Block Quote 2", "right")),
       "<p class=\"wm-block-quote-2\" style=\"text-align: right; text-indent: 0\">v</p>\n"},
      {quote({text("one\ntwo")}), "<blockquote><p>one</p><p>two</p></blockquote>\n"},
      {ListOrdered{list_items({"a", "b"})}, "<ol>\n<li>a</li>\n<li>b</li>\n</ol>\n"},
      {ListUnordered{list_items({"a"})}, "<ul>\n<li>a</li>\n</ul>\n"},
      {CodeBlock{"if a < b\n  go()"}, "<pre><code>if a &lt; b\n  go()</code></pre>\n"},
      {ImageBlock{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(block_html(c.block), c.html) << c.html;
}

TEST(HtmlItems, DesignsAndQuoteStyles) {
  CompileSettings designs;
  designs.scene_break_designs = true;
  designs.quote_designs = true;
  const std::string line = block_html(Divider{"no-such-design"}, designs);
  // An unknown design name falls back to "line". The check with "hedera" below shows that a known
  // name does not take that path.
  EXPECT_EQ(line, "<div class=\"scene-break\" role=\"separator\">" + drawing_svg(scene_break_design("line")) + "</div>\n");
  EXPECT_NE(line.find("viewBox=\"0 0 2810 33\""), std::string::npos);
  EXPECT_NE(block_html(Divider{"hedera"}, designs), line);

  // The line feed after "Said." opens a second, empty paragraph, which gets a br so that it keeps
  // its line. Centring adds no style attribute to a pull quote, while right alignment does add one
  // to the modern quote below.
  const std::string pull = block_html(quote({text("Said.\n")}, "pull", attrs(std::nullopt, "center")), designs);
  EXPECT_EQ(pull, "<blockquote class=\"quote quote-pull\">\n<span class=\"quote-mark\">" +
                      drawing_svg(quote_mark("open")) + "</span>\n<p>Said.</p>\n<p><br /></p>\n</blockquote>\n");
  const std::string modern = block_html(quote({text("x")}, "modern", attrs(std::nullopt, "right")), designs);
  EXPECT_EQ(modern.substr(0, modern.find('\n')), "<blockquote class=\"quote quote-modern\" style=\"text-align: right\">");
  EXPECT_NE(modern.find(drawing_svg(quote_mark("close"))), std::string::npos);
  // Style names are case-sensitive: "Pull" is unknown and becomes classic. The 40 characters are
  // exactly the opening tag.
  EXPECT_EQ(block_html(quote({text("x")}, "Pull"), designs).substr(0, 40), "<blockquote class=\"quote quote-classic\">");

  // The quote rules come last in the sheet, and only with quote designs switched on; the default
  // settings below leave them out.
  const std::string sheet = html_style_sheet(sanitize_compile_settings(designs), false);
  EXPECT_TRUE(sheet.ends_with(quote_styles_css_rules()));
  EXPECT_EQ(sheet.find("/*"), std::string::npos);
  EXPECT_EQ(html_style_sheet(sanitize_compile_settings({}), false).find("quote-pull"), std::string::npos);
}

TEST(HtmlItems, InlineMarksAndSafeLinks) {
  const std::vector<Span> spans = {linked("all", "https://e.org/?a=1&b=2", {MarkKind::Bold, MarkKind::Italic}),
                                   marked(" c", {MarkKind::CodeSpan, MarkKind::Strikethrough, MarkKind::Underline}),
                                   linked(" bad", "JavaScript:alert(1)", {MarkKind::Bold}),
                                   linked(" data", "data:text/html,x"), linked(" note", "#n1"), text("")};
  // The link encloses the marks, whatever their number, and the marks nest in a fixed order: u
  // outside s outside code. A refused scheme costs a span its link but not its marks, so " bad"
  // stays bold, and "JavaScript" is recognised in mixed case.
  EXPECT_EQ(html_inline(spans, true),
            "<a href=\"https://e.org/?a=1&amp;b=2\"><strong><em>all</em></strong></a>"
            "<u><s><code> c</code></s></u><strong> bad</strong> data<a href=\"#n1\"> note</a>");
  // Unlike the Markdown writer, this one drops links together with the marks.
  EXPECT_EQ(html_inline(spans, false), "all c bad data note");
  // A book has no anchors for in-document references.
  EXPECT_EQ(html_inline({linked("note", "#n1"), linked(" web", "http://x")}, true, Fragments::Dropped),
            "note<a href=\"http://x\"> web</a>");
}

TEST(HtmlStyleSheet, FontsAndNumbers) {
  CompileSettings s;
  s.font_family = "Arial Narrow";
  s.line_spacing = 1.5f;
  s.paragraph_spacing = 6.0f;
  s.alignment = "justify";
  s.chapter_title_size = 18.0f;
  // The spacing of 1.5 does not reach the sheet unchanged: it is scaled and written with two
  // decimals as 1.72. Lengths go through a shorter form, so 6.0 is written as 6pt.
  const std::string sheet = html_style_sheet(sanitize_compile_settings(s), false);
  EXPECT_EQ(sheet.substr(0, sheet.find('\n')),
            "body { font-family: \"Arial Narrow\", Helvetica, Arial, sans-serif; font-size: 12pt; line-height: 1.72; "
            "color: #1d1b18; background: #fdfcf9; margin: 0; }");
  EXPECT_NE(sheet.find("p { margin: 0pt 0 6pt; text-indent: 0.5in; text-align: justify; hyphens: auto; }\n"),
            std::string::npos);
  EXPECT_NE(sheet.find(".chapter-title { text-align: center; margin: 2em 0 1.5em; font-size: 18pt; }\n"),
            std::string::npos);
  EXPECT_EQ(css_font_family(""), "Georgia, \"Times New Roman\", serif");
  EXPECT_EQ(css_font_family("Courier New"), "\"Courier New\", \"Courier New\", Courier, monospace");
  // Quotes, semicolons, braces, slashes and angle brackets are taken out of a font name, so it can
  // end neither the CSS string nor the style element. The letters left over form one odd name,
  // followed by the serif fallbacks.
  EXPECT_EQ(css_font_family("x\";}</style><script>"), "\"xstylescript\", Georgia, \"Times New Roman\", serif");
  // For a book the body rule leaves out font size and colours and sets side margins of 4%.
  const std::string epub = html_style_sheet(sanitize_compile_settings({}), true);
  EXPECT_EQ(epub.substr(0, epub.find('\n')),
            "body { font-family: \"Courier New\", \"Courier New\", Courier, monospace; line-height: 2.30; margin: 0 4%; }");
  EXPECT_EQ(shortest_number(12.0f), "12");
  EXPECT_EQ(shortest_number(0.5f), "0.5");
}

TEST(WebPage, WholePage) {
  CompileJob job = job_of({entry("One", {para("Text.")})});
  job.title = "<Ann & 'Bo'>";
  const std::string page = write_web_page(job);
  // The sheet itself is skipped here, since its text is tested above; the next check picks up at
  // the closing style tag.
  EXPECT_EQ(page.substr(0, page.find("<style>")),
            "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\" />\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\" />\n"
            "<meta name=\"generator\" content=\"Wrenmoor\" />\n<meta name=\"author\" content=\"Ann\" />\n"
            "<title>&lt;Ann &amp; &#39;Bo&#39;&gt;</title>\n");
  EXPECT_NE(page.find("</style>\n</head>\n<body>\n<main>\n<section class=\"title-page\">\n"
                      "<h1 class=\"book-title\">&lt;Ann &amp; &#39;Bo&#39;&gt;</h1>\n<p class=\"book-author\">by Ann</p>\n"
                      "</section>\n<p>Text.</p>\n</main>\n</body>\n</html>\n"),
            std::string::npos);

  // A title of spaces counts as none in the title element, and an empty author removes the meta
  // element instead of leaving it with no content.
  job.title = "  ";
  job.author = "";
  job.settings.title_page = false;
  const std::string untitled = write_web_page(job);
  EXPECT_NE(untitled.find("<title>Untitled</title>"), std::string::npos);
  EXPECT_EQ(untitled.find("name=\"author\""), std::string::npos);
}

}  // namespace
}  // namespace wrenmoor
