#pragma once
// The manuscript's items as PDF blocks (the first pass of the layout): the
// size, spacing, alignment and style of every title, scene break and
// content block, with its text as runs.
#include <vector>

#include "compile/items.h"
#include "compile/pdf/encoding.h"
#include "compile/pdf/layout.h"

namespace wrenmoor {

std::vector<PdfBlock> pdf_blocks(const CompileJob& job, const std::vector<ManuscriptItem>& items, FontFamily family);

// The size factor of a title of this level (1: 1.5, 2: 1.3, 3: 1.15, else 1.05).
double title_scale(int level);

}  // namespace wrenmoor
