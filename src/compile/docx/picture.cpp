/*
 * Draws a Drawing part by part on a cairo image surface and encodes the result as PNG in memory.
 * rasterize_drawing gives up at the first failure, so a caller gets a whole picture or none.
 */
#include "compile/docx/picture.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <cairo.h>

#include "artwork/cairo_path.h"

namespace wrenmoor {

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// cairo may hand over the PNG in several pieces; `closure` is the string that collects them.
cairo_status_t append_png(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// One direction is enough: a level line has no height but can still be stroked.
bool has_extent(cairo_t* cr) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  cairo_path_extents(cr, &x1, &y1, &x2, &y2);
  return x2 > x1 || y2 > y1;
}

}  // namespace

std::optional<std::string> rasterize_drawing(const Drawing& drawing, int width) {
  // Written as !(x > 0) so that NaN is refused too.
  if (width < 1 || !(drawing.w > 0) || !(drawing.h > 0)) return std::nullopt;
  const double k = static_cast<double>(width) / drawing.w;
  // A drawing of 200 × 51 units at 100 pixels has k = 0.5 and 25.5 rows, rounded up to 26. The
  // height stays a double until the limit is checked, so the cast to int can't overflow.
  const double height = std::max(1.0, std::ceil(drawing.h * k));
  // cairo's own limit on image sides.
  if (height > 32767 || width > 32767) return std::nullopt;
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, static_cast<int>(height)),
                  cairo_surface_destroy);
  // On failure cairo returns an object in an error state, not null, so the status must be asked.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  Context cr(cairo_create(surface.get()), cairo_destroy);
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  // The scale applies to line widths as well as to path coordinates, so both stay in drawing units
  // below.
  cairo_scale(cr.get(), k, k);
  cairo_set_source_rgba(cr.get(), 0, 0, 0, 1);
  cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_GOOD);
  for (const Drawing::Part& part : drawing.parts) {
    cairo_new_path(cr.get());
    if (trace_path(cr.get(), part.d) < 2 || !has_extent(cr.get())) return std::nullopt;
    if (part.stroked()) {
      cairo_set_line_width(cr.get(), *part.s);
      cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_ROUND);
      cairo_set_miter_limit(cr.get(), 4);
      cairo_stroke(cr.get());
    } else {
      cairo_set_fill_rule(cr.get(), part.even_odd() ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
      cairo_fill(cr.get());
    }
  }
  // An error sticks to the context, so this one check covers the drawing calls of the whole loop.
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  cairo_surface_flush(surface.get());
  std::string png;
  if (cairo_surface_write_to_png_stream(surface.get(), append_png, &png) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  return png;
}

}  // namespace wrenmoor
