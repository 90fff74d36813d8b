#pragma once
// The blocks placed on pages (the second pass of the layout): a heading
// keeps with the first two lines of what follows, a paragraph's first two
// lines (or its only one) never stay alone at a page's foot, and the rest
// flows line by line.
#include <vector>

#include "compile/pdf/fonts.h"
#include "compile/pdf/layout.h"
#include "compile/pdf/page.h"

namespace wrenmoor {

void paginate(Pages& pages, PdfFonts& fonts, const std::vector<PdfBlock>& blocks);

}  // namespace wrenmoor
