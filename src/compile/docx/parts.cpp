/*
 * Builds the XML of the package parts that surround the document body, each function returning one
 * finished part or fragment as a string. The parts refer to each other by name and id: the
 * relationships point at the files whose types docx_content_types declares, and the image ids must
 * equal those docx_drawing_run wrote into the body. So the body has to be complete before
 * docx_document_relationships sees the picture list, and the header and footer flags must be the
 * same in both functions that take them.
 */
#include "compile/docx/parts.h"

#include <fmt/format.h>

#include "compile/docx/runs.h"
#include "compile/docx/units.h"
#include "compile/html_escape.h"

namespace wrenmoor {

namespace {

// kDocxPackageRelationships spells this line out again, because adjacent strings join at compile
// time only when they are literals.
constexpr std::string_view kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

}  // namespace

// Targets are relative to the package root. They have to match the part names that
// docx_content_types overrides, or Word finds no main document.
const std::string_view kDocxPackageRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "officeDocument\" Target=\"word/document.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
    "core-properties\" Target=\"docProps/core.xml\"/>"
    "</Relationships>\n";

// Settings become document defaults, and the named styles override only what differs from them.
// Headings, for instance, set their space before and after but no line value, so they keep the
// line spacing of the settings.
std::string docx_styles(const CompileSettings& s) {
  // Word measures font sizes in half-points, spacing in twips (20 to a point) and automatic line
  // height in 240ths of a line. A 12 point font gives 24, a spacing of 6 points gives 120, and a
  // line spacing of 1.5 gives 360.
  const std::int64_t size = docx_round(s.font_size * 2.0f);
  const std::int64_t after = docx_round(s.paragraph_spacing * 20.0f);
  const std::int64_t before = docx_round(s.paragraph_spacing_before * 20.0f);
  const std::int64_t line = docx_round(s.line_spacing * 240.0f);
  // Headings keep at least 12 points below them, even when the settings ask for no space between
  // paragraphs.
  const std::int64_t heading_after = std::max<std::int64_t>(after, 240);
  // The family name comes from the settings and lands in attributes, where a bare quote or
  // ampersand would break the XML.
  const std::string font = html_escape(s.font_family);
  std::string out(kXmlDeclaration);
  // Widow control keeps a paragraph's first two lines together, so the
  // headings' keep-with-next holds them with two lines, not one.
  fmt::format_to(std::back_inserter(out),
                 "<w:styles xmlns:w=\"{0}\"><w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"{1}\" "
                 "w:hAnsi=\"{1}\" w:cs=\"{1}\" w:eastAsia=\"{1}\"/><w:sz w:val=\"{2}\"/><w:szCs w:val=\"{2}\"/>"
                 "<w:lang w:val=\"{3}\"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr><w:widowControl/><w:spacing w:before=\"{4}\" "
                 "w:after=\"{5}\" w:line=\"{6}\" w:lineRule=\"auto\"/></w:pPr></w:pPrDefault></w:docDefaults>",
                 kWordMainNamespace, font, size, html_escape(s.language), before, after, line);
  // Only justified text needs an entry, as Word aligns left by default. The other styles are based
  // on Normal and inherit it; Title sets its own centring.
  fmt::format_to(std::back_inserter(out),
                 "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
                 "<w:qFormat/>{}</w:style>",
                 s.alignment == "justify" ? "<w:pPr><w:jc w:val=\"both\"/></w:pPr>" : "");
  // The space before is in twips; the scale multiplies the body size.
  struct HeadingRow {
    int level;
    int before;
    float scale;
  };
  for (const HeadingRow& h : {HeadingRow{1, 480, 1.5f}, HeadingRow{2, 360, 1.3f}, HeadingRow{3, 240, 1.15f},
                              HeadingRow{4, 240, 1.0f}}) {
    // `size` is already in half-points, so it is not doubled again: a 12 point body gives 24, and
    // a level 1 heading 1.5 × 24 = 36, which is 18 points.
    const std::int64_t heading_size = docx_round(h.scale * static_cast<float>(size));
    fmt::format_to(std::back_inserter(out),
                   "<w:style w:type=\"paragraph\" w:styleId=\"Heading{0}\"><w:name w:val=\"heading {0}\"/>"
                   "<w:basedOn w:val=\"Normal\"/><w:next w:val=\"Normal\"/><w:qFormat/><w:pPr><w:keepNext/>"
                   "<w:spacing w:before=\"{1}\" w:after=\"{2}\"/><w:ind w:firstLine=\"0\"/></w:pPr><w:rPr><w:b/>"
                   "<w:sz w:val=\"{3}\"/><w:szCs w:val=\"{3}\"/></w:rPr></w:style>",
                   h.level, h.before, heading_after, heading_size);
  }
  // The indent stands before the alignment, as the schema orders them.
  fmt::format_to(std::back_inserter(out),
                 "<w:style w:type=\"paragraph\" w:styleId=\"Title\"><w:name w:val=\"Title\"/><w:basedOn "
                 "w:val=\"Normal\"/><w:qFormat/><w:pPr><w:spacing w:before=\"4320\" w:after=\"480\"/><w:ind "
                 "w:firstLine=\"0\"/><w:jc w:val=\"center\"/></w:pPr><w:rPr><w:b/><w:sz w:val=\"{0}\"/><w:szCs "
                 "w:val=\"{0}\"/></w:rPr></w:style>",
                 2 * size);
  // Quote is indented by 720 twips, half an inch, on both sides. Code returns to single line
  // height and drops the space after, so its lines stand close together; the space before still
  // comes from the defaults.
  out +=
      "<w:style w:type=\"paragraph\" w:styleId=\"Quote\"><w:name w:val=\"Quote\"/><w:basedOn w:val=\"Normal\"/>"
      "<w:pPr><w:ind w:left=\"720\" w:right=\"720\" w:firstLine=\"0\"/></w:pPr><w:rPr><w:i/></w:rPr></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Code\"><w:name w:val=\"Code\"/><w:basedOn w:val=\"Normal\"/>"
      "<w:pPr><w:spacing w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/><w:ind w:firstLine=\"0\"/></w:pPr>"
      "<w:rPr><w:rFonts w:ascii=\"Courier New\" w:hAnsi=\"Courier New\" w:cs=\"Courier New\"/></w:rPr></w:style>"
      "</w:styles>\n";
  return out;
}

// The body goes in as finished XML. Only the prefixes w and r are bound here, so a body with a
// picture run, which uses wp, a and pic, would need to declare those itself.
std::string docx_part_xml(std::string_view tag, std::string_view body) {
  return fmt::format("{}<w:{} xmlns:w=\"{}\" xmlns:r=\"{}\">{}</w:{}>\n", kXmlDeclaration, tag, kWordMainNamespace,
                     kRelationshipsNamespace, body, tag);
}

// A field is a fixed sequence of runs: begin, instruction, separate, result, end. The "1" is the
// stored result, shown until Word works out the page number. `align` is written as it stands, so
// it must be a w:jc value such as "both", not "justify"; the text is escaped by docx_text_runs.
std::string docx_page_number_paragraph(std::string_view align, std::optional<std::string_view> text) {
  return fmt::format(
      "<w:p><w:pPr><w:jc w:val=\"{}\"/></w:pPr>{}<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText "
      "xml:space=\"preserve\"> PAGE </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r>"
      "<w:t>1</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>",
      align, text ? docx_text_runs(*text) : std::string());
}

// Ids 1 to 3 belong to the styles, header and footer, and a part left out leaves its number
// unused. The images start at 10 and so can't collide with them.
std::string docx_document_relationships(bool header, bool footer, const std::vector<DocxPicture>& images) {
  std::string out(kXmlDeclaration);
  out +=
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
      "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
      "Target=\"styles.xml\"/>";
  if (header) {
    out +=
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "header\" Target=\"header1.xml\"/>";
  }
  if (footer) {
    out +=
        "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "footer\" Target=\"footer1.xml\"/>";
  }
  // The index gives the id, so the list must keep the order in which the body was written: the
  // third picture, index 2, is "rId12". The file name comes from the drawing's id, which
  // docx_drawing_run enters only once.
  for (std::size_t i = 0; i < images.size(); ++i) {
    fmt::format_to(std::back_inserter(out),
                   "<Relationship Id=\"rId{}\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                   "relationships/image\" Target=\"media/{}.png\"/>",
                   docx_image_relationship(i), images[i].drawing->id);
  }
  out += "</Relationships>\n";
  return out;
}

// Defaults go by file extension and overrides by part name. The "png" default covers the pictures,
// so the list of images isn't needed here; without its override, a header would count as plain
// XML.
std::string docx_content_types(bool header, bool footer) {
  std::string out(kXmlDeclaration);
  out +=
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
      "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
      "ContentType=\"application/xml\"/><Default Extension=\"png\" ContentType=\"image/png\"/><Override "
      "PartName=\"/word/document.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/><Override "
      "PartName=\"/word/styles.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>";
  if (header) {
    out +=
        "<Override PartName=\"/word/header1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/>";
  }
  if (footer) {
    out +=
        "<Override PartName=\"/word/footer1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml\"/>";
  }
  out +=
      "<Override PartName=\"/docProps/core.xml\" "
      "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/></Types>\n";
  return out;
}

// The one stamp serves as both creation and modification time. A job without an author gets an
// empty dc:creator element.
std::string docx_core_properties(const CompileJob& job, std::string_view stamp) {
  const auto author = printed_author(job);
  return fmt::format(
      "{0}<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
      "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><dc:title>{1}</dc:title><dc:creator>{3}</dc:creator>"
      "<dcterms:created xsi:type=\"dcterms:W3CDTF\">{2}</dcterms:created><dcterms:modified "
      "xsi:type=\"dcterms:W3CDTF\">{2}</dcterms:modified></cp:coreProperties>\n",
      kXmlDeclaration, html_escape(job.title), stamp, author ? html_escape(*author) : std::string());
}

}  // namespace wrenmoor
