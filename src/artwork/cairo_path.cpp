/*
 * Parses path data into segments and replays them in order on a cairo context. It only builds the
 * path; stroking or filling is left to the caller.
 */
#include "artwork/cairo_path.h"

#include <type_traits>
#include <variant>

#include "artwork/path.h"

namespace wrenmoor {

std::size_t trace_path(cairo_t* cr, std::string_view d) {
  const std::vector<PathSegment> segments = parse_path(d);
  for (const PathSegment& seg : segments) {
    std::visit(
        [&](const auto& s) {
          using T = std::decay_t<decltype(s)>;
          // T is one exact type, so at most one of these calls is compiled for each segment kind.
          if constexpr (std::is_same_v<T, segment::MoveTo>) cairo_move_to(cr, s.x, s.y);
          if constexpr (std::is_same_v<T, segment::LineTo>) cairo_line_to(cr, s.x, s.y);
          if constexpr (std::is_same_v<T, segment::CurveTo>) cairo_curve_to(cr, s.x1, s.y1, s.x2, s.y2, s.x, s.y);
          if constexpr (std::is_same_v<T, segment::Close>) cairo_close_path(cr);
        },
        seg);
  }
  return segments.size();
}

}  // namespace wrenmoor
