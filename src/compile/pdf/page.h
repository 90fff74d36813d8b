#pragma once
// The pages of a PDF as they fill: one content text per page, the cursor at
// the top of the next line, and what writes onto them (lines of blocks,
// placed text, drawings).
#include <string>
#include <vector>

#include "artwork/drawing.h"
#include "compile/pdf/fonts.h"
#include "compile/pdf/layout.h"

namespace wrenmoor {

struct PageGeometry {
  double width;
  double height;
  double top, bottom, left, right;  // margins
  double content_width() const { return width - left - right; }
};

class Pages {
 public:
  explicit Pages(PageGeometry geometry) : geometry_(geometry), cursor_(geometry.height - geometry.top) {}

  const PageGeometry& geometry() const { return geometry_; }
  bool empty() const { return pages_.empty(); }
  std::size_t count() const { return pages_.size(); }
  // The current page's content, starting the first page when there is none.
  std::string& current();
  std::vector<std::string>& contents() { return pages_; }
  // An empty page, the cursor at its top.
  void new_page();
  bool at_top() const;
  double cursor() const { return cursor_; }
  void lower(double by) { cursor_ -= by; }

 private:
  PageGeometry geometry_;
  std::vector<std::string> pages_;
  double cursor_;
};

// Writes one line of the block at the cursor between margins `left` and
// `right`, and lowers the cursor by the block's line height. The first line
// of a block takes its first-line indent; justified lines that do not end a
// paragraph are stretched at their word spaces.
void emit_line(Pages& pages, const PdfFonts& fonts, const PdfLine& line, const PdfBlock& block, bool first,
               double left, double right);

// Text in one line at a point: "BT /F{} {} Tf {} {} Td ... Tj ET".
void place_text(std::string& out, const PdfFonts& fonts, const std::vector<Fragment>& fragments, double size,
                double x, double y);

// The drawing with its top-left corner at (x, top), `width` points wide, in
// the current colour with round caps and joins.
void drawing_to_pdf(std::string& out, const Drawing& drawing, double x, double top, double width);

// The advance of fragments in points.
double fragments_width(const std::vector<Fragment>& fragments, double size);

}  // namespace wrenmoor
