#pragma once
// A drawing part's path data traced into a cairo path, for the pictures
// drawn with cairo (the Word writer's, the artwork contact sheet).
#include <cstddef>
#include <string_view>

#include <cairo.h>

namespace wrenmoor {

// Appends the segments of `d` to the current path; returns their number.
std::size_t trace_path(cairo_t* cr, std::string_view d);

}  // namespace wrenmoor
