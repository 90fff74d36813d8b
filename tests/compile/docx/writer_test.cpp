#include "compile/docx/writer.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <map>
#include <regex>

#include "compile/docx/picture.h"
#include "compile/docx/runs.h"
#include "../compile_fixture.h"
#include "scene_breaks/designs.h"
#include "storage/zip/reader.h"

namespace wrenmoor {
namespace {

using namespace compile_test;

struct Package {
  std::vector<std::string> names;
  std::map<std::string, std::string> parts;
  const std::string& operator[](const std::string& name) const { return parts.at(name); }
  bool has(const std::string& name) const { return parts.contains(name); }
};

Package package_of(const CompileJob& job) {
  auto bytes = write_docx(job);
  EXPECT_TRUE(bytes) << bytes.error().text();
  Package package;
  if (!bytes) return package;
  auto reader = zip::Reader::open_memory(std::string_view(*bytes));
  EXPECT_TRUE(reader);
  package.names = reader->names();
  for (const std::string& name : package.names) {
    auto data = reader->read(std::string_view(name));
    EXPECT_TRUE(data) << name;
    package.parts[name] = data ? *data : std::string();
    if (name.ends_with(".xml") || name.ends_with(".rels")) {
      pugi::xml_document xml;
      EXPECT_TRUE(xml.load_string(package.parts[name].c_str())) << name << " is not well-formed";
    }
  }
  return package;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// The body's paragraphs, one per line.
std::vector<std::string> body_lines(const Package& p) {
  std::string body = p["word/document.xml"];
  body = body.substr(body.find("<w:body>\n") + 9);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < body.size();) {
    const std::size_t end = body.find('\n', at);
    if (end == std::string::npos || body.compare(at, 10, "<w:sectPr>") == 0) break;
    lines.push_back(body.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

std::string first_line_indent(const std::string& paragraph) {
  static const std::regex indent("w:firstLine=\"(\\d+)\"");
  std::smatch m;
  return std::regex_search(paragraph, m, indent) ? m[1].str() : "-";
}

TEST(Docx, PackageEntriesTitlePageAndSection) {
  CompileSettings s;  // the manuscript preset, title page on
  s.page_size = "a4";
  s.margin_left = 1.5f;
  CompileJob job = job_of({entry("One", {para("Hello & <world>")})}, s);
  job.entries[0].word_count = 1499;
  job.author = "Ann Marie Smith";
  const Package p = package_of(job);
  EXPECT_EQ(p.names, (std::vector<std::string>{"[Content_Types].xml", "_rels/.rels", "word/_rels/document.xml.rels",
                                               "word/document.xml", "word/styles.xml", "word/header1.xml",
                                               "docProps/core.xml"}));
  EXPECT_EQ(p["_rels/.rels"].size(), 444u);
  const auto lines = body_lines(p);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0],
            "<w:p><w:pPr><w:pStyle w:val=\"Normal\"/><w:ind w:firstLine=\"0\"/><w:jc w:val=\"right\"/></w:pPr><w:r>"
            "<w:t xml:space=\"preserve\">About 1,000 words</w:t></w:r></w:p>");
  EXPECT_TRUE(has(lines[1], "<w:pStyle w:val=\"Title\"/></w:pPr><w:r><w:t xml:space=\"preserve\">NIGHT</w:t>"));
  EXPECT_TRUE(has(lines[2], "<w:jc w:val=\"center\"/></w:pPr><w:r><w:t xml:space=\"preserve\">by Ann Marie Smith"));
  EXPECT_TRUE(has(lines[3], "<w:pStyle w:val=\"Normal\"/><w:pageBreakBefore/><w:ind w:firstLine=\"0\"/>"));
  EXPECT_TRUE(has(lines[3], "Hello &amp; &lt;world&gt;"));
  EXPECT_TRUE(has(p["word/document.xml"],
                  "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId2\"/><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
                  "<w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" w:left=\"2160\" w:header=\"720\" "
                  "w:footer=\"720\" w:gutter=\"0\"/><w:titlePg/></w:sectPr></w:body></w:document>\n"));
  EXPECT_TRUE(has(p["word/header1.xml"], "<w:t xml:space=\"preserve\">Smith / NIGHT / </w:t></w:r><w:r><w:fldChar"));
  EXPECT_TRUE(has(p["docProps/core.xml"], "<dc:title>Night</dc:title><dc:creator>Ann Marie Smith</dc:creator>"));

  s.preset = "ebook";
  const Package other = package_of(job_of({entry("One", {para("Hello")})}, s));
  EXPECT_FALSE(has(other["word/document.xml"], "About"));
}

TEST(Docx, HeaderAndFooterMatrix) {
  struct Case {
    bool page_numbers;
    std::string preset;
    std::string header_text;
    bool header, header_page, footer;
  };
  const Case cases[] = {
      {true, "manuscript", "", true, true, false},   {true, "manuscript", "Draft", true, true, false},
      {true, "ebook", "", false, false, true},        {true, "ebook", "Draft", true, false, true},
      {false, "manuscript", "Draft", true, false, false}, {false, "ebook", "", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preset + " " + c.header_text + (c.page_numbers ? " numbered" : ""));
    CompileSettings s;
    s.page_numbers = c.page_numbers;
    s.preset = c.preset;
    s.header_text = c.header_text;
    s.title_page = false;
    const Package p = package_of(job_of({entry("One", {para("x")})}, s));
    EXPECT_EQ(p.has("word/header1.xml"), c.header);
    EXPECT_EQ(p.has("word/footer1.xml"), c.footer);
    EXPECT_EQ(has(p["word/_rels/document.xml.rels"], "Target=\"header1.xml\""), c.header);
    EXPECT_EQ(has(p["[Content_Types].xml"], "/word/footer1.xml"), c.footer);
    EXPECT_EQ(has(p["word/document.xml"], "r:id=\"rId3\""), c.footer);
    if (c.header) {
      EXPECT_EQ(has(p["word/header1.xml"], " PAGE "), c.header_page);
      EXPECT_EQ(has(p["word/header1.xml"], "<w:jc w:val=\"left\"/></w:pPr><w:r><w:t xml:space=\"preserve\">Draft"),
                !c.header_text.empty());
    }
    if (c.footer) {
      EXPECT_TRUE(has(p["word/footer1.xml"], "<w:jc w:val=\"center\"/></w:pPr><w:r><w:fldChar"));
    }
    EXPECT_FALSE(has(p["word/document.xml"], "<w:titlePg/>"));
  }
}

TEST(Docx, FirstLineIndentsAndAlignment) {
  CompileSettings s;
  s.title_page = false;
  s.document_titles = true;
  const CompileJob job = job_of(
      {entry("One", {para("first"), para("second"), ImageBlock{}, para("third"), Heading{1, {}, {text("h")}},
                     para("after heading"), para({text("centred")}, attrs(std::nullopt, "center")),
                     para({text("right")}, attrs(std::nullopt, "right")), para({text("caption")}, attrs("caption")),
                     para({text("justified")}, attrs(std::nullopt, "justify")), Block{Divider{}}, para("after divider")})},
      s);
  const auto lines = body_lines(package_of(job));
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_TRUE(has(lines[0], "<w:pStyle w:val=\"Heading2\"/><w:jc w:val=\"center\"/>"));
  const std::vector<std::string> indents = {"0", "720", "720", "-", "0", "0", "0", "0", "720", "0", "0"};
  for (std::size_t i = 0; i < indents.size(); ++i) EXPECT_EQ(first_line_indent(lines[i + 1]), indents[i]) << i;
  EXPECT_TRUE(has(lines[4], "<w:pStyle w:val=\"Heading2\"/>"));
  EXPECT_TRUE(has(lines[6], "<w:jc w:val=\"center\"/>"));
  EXPECT_TRUE(has(lines[7], "<w:jc w:val=\"right\"/>"));
  EXPECT_TRUE(has(lines[8], "<w:jc w:val=\"center\"/>"));
  EXPECT_TRUE(has(lines[9], "<w:jc w:val=\"both\"/>"));
  EXPECT_TRUE(has(lines[10], "<w:t xml:space=\"preserve\">#</w:t>"));
}

TEST(Docx, ListsCodeAndPlainQuotes) {
  CompileSettings s;
  s.title_page = false;
  const CompileJob job = job_of({entry("One", {ListOrdered{list_items({"a", "b"})}, ListOrdered{list_items({"c"})},
                                               ListUnordered{list_items({"d"})}, CodeBlock{"x\ny\n"},
                                               CodeBlock{"p\r\nq"}, CodeBlock{""},
                                               quote({text("line one\nline two")})})},
                                s);
  const auto lines = body_lines(package_of(job));
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_TRUE(has(lines[0], "<w:ind w:left=\"720\" w:firstLine=\"0\"/></w:pPr><w:r><w:t xml:space=\"preserve\">1. "));
  EXPECT_TRUE(has(lines[1], ">2. </w:t>"));
  EXPECT_TRUE(has(lines[2], ">1. </w:t></w:r><w:r><w:t xml:space=\"preserve\">c</w:t>"));
  EXPECT_TRUE(has(lines[3], ">\xE2\x80\xA2 </w:t>"));
  const std::vector<std::string> code = {"x", "y", "p", "q"};
  for (std::size_t i = 0; i < code.size(); ++i) {
    EXPECT_EQ(lines[4 + i], "<w:p><w:pPr><w:pStyle w:val=\"Code\"/></w:pPr><w:r><w:t xml:space=\"preserve\">" +
                                code[i] + "</w:t></w:r></w:p>");
  }
  EXPECT_EQ(lines[8],
            "<w:p><w:pPr><w:pStyle w:val=\"Quote\"/></w:pPr><w:r><w:t xml:space=\"preserve\">line one</w:t><w:br/>"
            "<w:t xml:space=\"preserve\">line two</w:t></w:r></w:p>");
}

TEST(Docx, RunPropertiesInSchemaOrder) {
  std::string runs;
  append_docx_mark_runs(runs,
                        {marked("all", {MarkKind::Underline, MarkKind::Strikethrough, MarkKind::Italic,
                                        MarkKind::Bold, MarkKind::CodeSpan}),
                         marked("dropped", {MarkKind::Bold}), text("")},
                        DocxRunStyle{15.0f, false, false, true}, true);
  EXPECT_EQ(runs.substr(0, runs.find("</w:rPr>")),
            "<w:r><w:rPr><w:rFonts w:ascii=\"Courier New\" w:hAnsi=\"Courier New\" w:cs=\"Courier New\"/><w:b/><w:i/>"
            "<w:strike/><w:sz w:val=\"30\"/><w:szCs w:val=\"30\"/><w:u w:val=\"single\"/>");
  EXPECT_TRUE(has(runs, "<w:rPr><w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:cs=\"Arial\"/><w:b/><w:sz"));
  EXPECT_EQ(count(runs, "<w:r>"), 2u);
  std::string plain;
  append_docx_mark_runs(plain, {marked("kept off", {MarkKind::Bold})}, {}, false);
  EXPECT_EQ(plain, "<w:r><w:t xml:space=\"preserve\">kept off</w:t></w:r>");
}

TEST(Docx, StylesFromTheSettings) {
  CompileSettings s;
  s.font_size = 12;
  s.line_spacing = 2;
  s.paragraph_spacing = 6;
  s.alignment = "justify";
  const std::string styles = package_of(job_of({entry("One", {para("x")})}, s))["word/styles.xml"];
  EXPECT_TRUE(has(styles, "<w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/><w:lang w:val=\"en\"/>"));
  EXPECT_TRUE(has(styles, "<w:pPr><w:widowControl/><w:spacing w:before=\"0\" w:after=\"120\" w:line=\"480\" w:lineRule=\"auto\"/>"));
  EXPECT_TRUE(has(styles, "<w:qFormat/><w:pPr><w:jc w:val=\"both\"/></w:pPr></w:style>"));
  for (const auto& [id, size] : std::vector<std::pair<std::string, std::string>>{
           {"Heading1", "36"}, {"Heading2", "31"}, {"Heading3", "28"}, {"Heading4", "24"}, {"Title", "48"}}) {
    const std::size_t at = styles.find("w:styleId=\"" + id + "\"");
    ASSERT_NE(at, std::string::npos) << id;
    EXPECT_EQ(styles.substr(styles.find("<w:sz w:val=\"", at) + 13, size.size() + 1), size + "\"") << id;
  }
  EXPECT_TRUE(has(styles, "<w:spacing w:before=\"480\" w:after=\"240\"/>"));
  // The indent before the alignment, as the schema orders them.
  EXPECT_TRUE(has(styles, "<w:ind w:firstLine=\"0\"/><w:jc w:val=\"center\"/></w:pPr><w:rPr><w:b/><w:sz w:val=\"48\"/>"));
}

TEST(Docx, ADesignUsedThreeTimesIsOnePicture) {
  CompileSettings s;
  s.title_page = false;
  s.scene_break_designs = true;
  const CompileJob job = job_of({entry("One", {para("a"), Block{Divider{"line"}}, para("b"), Block{Divider{""}},
                                               Block{Divider{"no-such"}}, Block{Divider{"hedera"}}})},
                                s);
  const Package p = package_of(job);
  EXPECT_EQ(p.names.back(), "word/media/hedera.png");
  EXPECT_EQ(p.names[p.names.size() - 2], "word/media/line.png");
  EXPECT_EQ(p["word/media/line.png"].substr(0, 8), "\x89PNG\r\n\x1a\n");
  const std::string rels = p["word/_rels/document.xml.rels"];
  EXPECT_EQ(count(rels, "relationships/image"), 2u);
  EXPECT_TRUE(has(rels, "<Relationship Id=\"rId10\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                        "relationships/image\" Target=\"media/line.png\"/>"));
  const std::string document = p["word/document.xml"];
  EXPECT_EQ(count(document, "r:embed=\"rId10\""), 3u);
  for (const char* id : {"<wp:docPr id=\"1\" name=\"Scene break 1\"", "<wp:docPr id=\"3\" name=\"Scene break 3\"",
                         "<wp:docPr id=\"4\"", "r:embed=\"rId11\""}) {
    EXPECT_TRUE(has(document, id)) << id;
  }
  // 12 pt to the em: the line's 2810 units are 84.3 points, 1,070,610 EMU.
  EXPECT_TRUE(has(document, "<wp:extent cx=\"1070610\" cy=\"12573\"/>"));
  EXPECT_TRUE(has(document, "<w:spacing w:before=\"288\" w:after=\"288\" w:line=\"240\" w:lineRule=\"auto\"/>"));
}

TEST(Docx, StyledQuoteTables) {
  CompileSettings s;
  s.title_page = false;
  s.quote_designs = true;
  const CompileJob job = job_of({entry("One", {quote({text("Pulled")}, "pull"), quote({text("Lit")}, "spotlight"),
                                               quote({text("Plain")}, "Classic")})},
                                s);
  const std::string document = package_of(job)["word/document.xml"];
  const std::size_t spot = document.rfind("<w:tbl>", document.find("Lit"));
  const std::string pull = document.substr(0, spot);
  EXPECT_EQ(count(pull, "<w:tc>"), 1u);
  EXPECT_TRUE(has(pull, "<w:jc w:val=\"center\"/><w:rPr><w:sz w:val=\"2\"/></w:rPr></w:pPr><w:r><w:drawing>"));
  EXPECT_TRUE(has(pull, "<a:alphaModFix amt=\"35000\"/>"));
  EXPECT_TRUE(has(pull, "<w:pBdr><w:bottom w:val=\"double\""));
  EXPECT_TRUE(has(pull, "<w:b/><w:sz w:val=\"29\"/><w:szCs w:val=\"29\"/></w:rPr><w:t xml:space=\"preserve\">Pulled"));
  const std::string spotlight = document.substr(spot, document.find("</w:tbl>", spot) - spot);
  EXPECT_EQ(count(spotlight, "<w:tc>"), 2u);
  EXPECT_TRUE(has(spotlight, "<w:right w:val=\"nil\"/></w:tcBorders><w:shd w:val=\"clear\" w:color=\"auto\" "
                             "w:fill=\"E6E6E6\"/>"));
  EXPECT_TRUE(has(spotlight, "<w:vAlign w:val=\"center\"/>"));
  // Another letter case is the classic style: its bar and bottom rule.
  const std::string plain = document.substr(document.rfind("<w:tbl>", document.find("Plain")));
  EXPECT_TRUE(has(plain, "<w:left w:val=\"single\" w:sz=\"29\" w:space=\"0\" w:color=\"000000\"/>"));
  EXPECT_TRUE(has(plain, "w:fill=\"F0F0F0\""));
  EXPECT_TRUE(has(plain, "<w:pBdr><w:bottom w:val=\"single\""));
}

// A styled quote's text keeps its own alignment ("justify" is Word's "both").
TEST(Docx, StyledQuoteAlignment) {
  CompileSettings s;
  s.title_page = false;
  s.quote_designs = true;
  for (const auto& [align, jc] : {std::pair{"right", "right"}, {"justify", "both"}, {"left", "left"}}) {
    const CompileJob job = job_of({entry("One", {quote({text("Aligned")}, "classic", attrs(std::nullopt, align))})}, s);
    const std::string document = package_of(job)["word/document.xml"];
    const std::size_t text = document.find("Aligned");
    ASSERT_NE(text, std::string::npos);
    const std::size_t paragraph = document.rfind("<w:p>", text);
    EXPECT_TRUE(has(document.substr(paragraph, text - paragraph), fmt::format("<w:jc w:val=\"{}\"/>", jc))) << align;
  }
}

TEST(Docx, RasterisedDrawings) {
  const Drawing& line = scene_break_design("line");
  const auto png = rasterize_drawing(line, 700);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->substr(0, 8), "\x89PNG\r\n\x1a\n");
  // Width and height in the IHDR chunk: 700 × ceil(33 × 700 / 2810) = 9.
  EXPECT_EQ(png->substr(16, 8), std::string("\0\0\x02\xbc\0\0\0\x09", 8));
  Drawing broken = line;
  broken.parts.push_back({"M1 1", std::nullopt, 0});
  EXPECT_FALSE(rasterize_drawing(broken, 700));
  EXPECT_FALSE(rasterize_drawing(line, 40000));
}

}  // namespace
}  // namespace wrenmoor
