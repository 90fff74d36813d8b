#include "artwork/svg.h"

#include <charconv>

#include <fmt/format.h>

namespace wrenmoor {
namespace {

// The shortest text that reads back as the same float: 2810, 12.5.
std::string shortest(float value) {
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  (void)ec;  // large enough for any float
  return std::string(buf, end);
}

}  // namespace

std::string drawing_svg(const Drawing& drawing) {
  // The em sizes are computed in f32, as the box is stored: 2810 / 400 is 7.03.
  const float em_w = drawing.w / DESIGN_UNITS_PER_EM;
  const float em_h = drawing.h / DESIGN_UNITS_PER_EM;
  std::string out = fmt::format(
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {} {}" style="width: {:.2f}em; height: {:.2f}em" aria-hidden="true">)",
      shortest(drawing.w), shortest(drawing.h), em_w, em_h);
  // The path data is compiled in and holds only letters, digits, spaces,
  // commas, points and minus signs, so it is copied as it is.
  for (const Drawing::Part& part : drawing.parts) {
    if (part.stroked()) {
      out += fmt::format(
          R"(<path d="{}" fill="none" stroke="currentColor" stroke-width="{}" stroke-linecap="round" stroke-linejoin="round"/>)",
          part.d, shortest(*part.s));
    } else {
      out += fmt::format(R"(<path d="{}" fill="currentColor"{}/>)", part.d,
                         part.even_odd() ? R"( fill-rule="evenodd")" : "");
    }
  }
  out += "</svg>";
  return out;
}

}  // namespace wrenmoor
