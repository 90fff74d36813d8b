#pragma once
// The state of one Word document while its body is written: the body's
// XML, the pictures it uses (each drawing once, at the largest width asked
// for), and the page break and first-line indent carried to the next
// paragraph.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "artwork/drawing.h"

namespace wrenmoor {

struct DocxPicture {
  const Drawing* drawing;  // from a compiled catalogue, which lives for the process
  float width_pt;          // the largest width at which the document places it
};

struct DocxBuilder {
  std::string body;                 // one paragraph or table per line
  std::vector<DocxPicture> images;  // in first-use order: image i is "rId{10 + i}"
  int placed = 0;                   // pictures placed so far
  bool page_break_pending = false;  // the next paragraph starts a page
  bool no_indent = true;            // the next plain paragraph has no first-line indent
};

struct DocxParagraph {
  std::optional<std::int64_t> first_line;  // twips
  std::optional<std::int64_t> left;        // twips
  std::optional<std::int64_t> spacing;     // twips before and after
  std::string runs;
  std::string_view style = "Normal";
  std::optional<std::string_view> align;   // "right", "center", "justify", else left
  bool page_break_before = false;
};

// The paragraph's "w:jc" value.
std::string_view docx_alignment(std::string_view align);

// Appends the paragraph and a line feed to the body, taking a pending page
// break.
void docx_paragraph(DocxBuilder& builder, DocxParagraph p);

// The run of an inline picture of the drawing, `width` × `height` points,
// registered with the builder; faded pictures are drawn at 35 % opacity.
std::string docx_drawing_run(DocxBuilder& builder, const Drawing& drawing, float width, float height,
                             std::string_view description, bool faded);

// The relationship id of image i.
inline int docx_image_relationship(std::size_t i) { return 10 + static_cast<int>(i); }

}  // namespace wrenmoor
