#pragma once
// A styled block quote on the PDF's pages: a rounded box with its fill,
// frame, bar, rule and quote mark, the quote's lines inside the padding. A
// box taller than the room left is split into slices, one per page, each a
// whole box; no slice holds a lone line.
#include <array>
#include <string>

#include "compile/pdf/fonts.h"
#include "compile/pdf/layout.h"
#include "compile/pdf/page.h"

namespace wrenmoor {

// Places the block (which carries a quote style) at the cursor, moving it.
void place_quote_block(Pages& pages, PdfFonts& fonts, const PdfBlock& block);

// The path of a box with its top-left corner at (x, top), radii top-left,
// top-right, bottom-right and bottom-left shrunk together until adjacent
// ones do not overlap.
std::string rounded_rect_path(double x, double top, double w, double h, std::array<double, 4> radii);

}  // namespace wrenmoor
