#pragma once
// The path data of a drawing part read into segments, for the writers that
// draw paths themselves (PDF, Word pictures).
#include <string_view>
#include <variant>
#include <vector>

namespace wrenmoor {

namespace segment {
struct MoveTo {
  float x, y;
  bool operator==(const MoveTo&) const = default;
};
struct LineTo {
  float x, y;
  bool operator==(const LineTo&) const = default;
};
// A cubic Bézier to (x, y) with control points (x1, y1) and (x2, y2).
struct CurveTo {
  float x1, y1, x2, y2, x, y;
  bool operator==(const CurveTo&) const = default;
};
struct Close {
  bool operator==(const Close&) const = default;
};
}  // namespace segment

using PathSegment = std::variant<segment::MoveTo, segment::LineTo, segment::CurveTo, segment::Close>;

// Absolute M x y, L x y, C x1 y1 x2 y2 x y and Z, numbers apart by spaces or
// commas. A command with another letter or the wrong count of numbers gives
// no segment (never an error), and reading goes on with the next letter.
std::vector<PathSegment> parse_path(std::string_view d);

}  // namespace wrenmoor
