#pragma once
// The inline SVG of a drawing for HTML output: one line, drawn in
// currentColor so that it takes the colour of the text around it, sized by
// the em (400 design units).
#include <string>

#include "artwork/drawing.h"

namespace wrenmoor {

std::string drawing_svg(const Drawing& drawing);

}  // namespace wrenmoor
