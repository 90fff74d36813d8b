#pragma once
// A drawing as a PNG picture for a Word document: black on a transparent
// canvas, anti-aliased.
#include <optional>
#include <string>

#include "artwork/drawing.h"

namespace wrenmoor {

// `width` pixels wide, as tall as the drawing's proportions ask (at least
// 1). None when the canvas cannot be made, a part has fewer than two path
// steps or no extent, or the PNG cannot be written.
std::optional<std::string> rasterize_drawing(const Drawing& drawing, int width);

}  // namespace wrenmoor
