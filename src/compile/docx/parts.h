#pragma once
// The fixed parts of a Word package around its document: the style sheet
// computed from the settings, the header and footer, the relationships,
// the content types and the core properties.
#include <string>
#include <string_view>
#include <vector>

#include "compile/docx/builder.h"
#include "compile/job.h"

namespace wrenmoor {

inline constexpr std::string_view kWordMainNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr std::string_view kRelationshipsNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// "_rels/.rels".
extern const std::string_view kDocxPackageRelationships;

// "word/styles.xml": defaults, Normal, four headings, Title, Quote and Code.
std::string docx_styles(const CompileSettings& settings);

// A header ("hdr") or footer ("ftr") part around its body.
std::string docx_part_xml(std::string_view tag, std::string_view body);

// A paragraph with the text (when given) and then a PAGE field.
std::string docx_page_number_paragraph(std::string_view align, std::optional<std::string_view> text);

// "word/_rels/document.xml.rels".
std::string docx_document_relationships(bool header, bool footer, const std::vector<DocxPicture>& images);

// "[Content_Types].xml".
std::string docx_content_types(bool header, bool footer);

// "docProps/core.xml"; `stamp` is the UTC time as "YYYY-MM-DDTHH:MM:SSZ".
std::string docx_core_properties(const CompileJob& job, std::string_view stamp);

}  // namespace wrenmoor
