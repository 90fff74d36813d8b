#pragma once
// A block quote's text cut into paragraphs at its line feeds; shared by the
// text, web page, EPUB and Word writers.
#include <vector>

#include "project/model/rich_text.h"

namespace wrenmoor {

// At least one paragraph; an empty piece between two line feeds is an empty
// paragraph. A span with a picture stays whole.
std::vector<std::vector<Span>> split_quote_paragraphs(const std::vector<Span>& spans);

}  // namespace wrenmoor
