// Renders the scene-break designs of a designs.json (and the quote marks of a
// marks.json) as PNG contact sheets, one per group, for reviewing the
// artwork: each design large and at the picker's size, with its name.
//   wrenmoor-contact-sheet <designs.json> <marks.json> <output folder>
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "artwork/cairo_path.h"
#include "artwork/drawing.h"
#include "json/value.h"
#include "quotes/marks.h"
#include "scene_breaks/designs.h"

namespace {

using namespace wrenmoor;

constexpr double kCellW = 430, kLargeH = 110, kSmallEm = 20, kLabelH = 22, kGap = 14;
constexpr int kColumns = 3;

std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The drawing with its top-left corner at (x, y), `scale` pixels per unit.
void draw(cairo_t* cr, const Drawing& drawing, double x, double y, double scale, bool box) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  if (box) {
    cairo_set_source_rgb(cr, 0.93, 0.95, 1.0);
    cairo_rectangle(cr, 0, 0, drawing.w, drawing.h);
    cairo_fill(cr);
  }
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const Drawing::Part& part : drawing.parts) {
    cairo_new_path(cr);
    trace_path(cr, part.d);
    if (part.stroked()) {
      cairo_set_line_width(cr, *part.s);
      cairo_stroke(cr);
    } else {
      cairo_set_fill_rule(cr, part.even_odd() ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
}

struct Entry {
  const Drawing* drawing;
  std::string label;
};

void write_sheet(const std::vector<Entry>& entries, const std::string& title, const std::filesystem::path& file) {
  const int rows = static_cast<int>((entries.size() + kColumns - 1) / kColumns);
  const double cell_h = kLabelH + kLargeH + kGap + 782 * kSmallEm / 400 + kGap;
  const int width = static_cast<int>(kCellW * kColumns + 20);
  const int height = static_cast<int>(40 + rows * cell_h);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 18);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_move_to(cr, 10, 26);
  cairo_show_text(cr, title.c_str());
  cairo_set_font_size(cr, 12);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Drawing& d = *entries[i].drawing;
    const double x = 10 + static_cast<double>(i % kColumns) * kCellW;
    const double y = 40 + static_cast<double>(i / kColumns) * cell_h;
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    cairo_move_to(cr, x, y + 14);
    const std::string label = entries[i].label + "  " + std::to_string(static_cast<int>(d.w)) + "\xC3\x97" +
                              std::to_string(static_cast<int>(d.h));
    cairo_show_text(cr, label.c_str());
    const double large = std::min(kLargeH / d.h, (kCellW - 20) / d.w);
    draw(cr, d, x, y + kLabelH, large, true);
    // The picker's size: 20 px to the em.
    draw(cr, d, x, y + kLabelH + kLargeH + kGap, kSmallEm / 400, false);
  }
  cairo_destroy(cr);
  cairo_surface_write_to_png(surface, file.c_str());
  cairo_surface_destroy(surface);
  std::printf("%s\n", file.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <designs.json> <marks.json> <output folder>\n", argv[0]);
    return 2;
  }
  const std::string designs_text = read_text(argv[1]);
  auto designs = read_design_catalogue(designs_text);
  auto marks = read_mark_catalogue(read_text(argv[2]));
  auto catalogue = json::parse(designs_text);
  if (!designs || !marks || !catalogue) {
    std::fprintf(stderr, "the catalogues do not read\n");
    return 1;
  }
  const std::filesystem::path out(argv[3]);
  std::filesystem::create_directories(out);
  const json::Value& rows = (*catalogue)["designs"];
  int n = 0;
  for (const auto& group : (*catalogue)["groups"]) {
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i]["group"] != group["id"]) continue;
      entries.push_back({&(*designs)[i], rows[i]["id"].get<std::string>() + " \xE2\x80\x94 " +
                                             rows[i]["name"].get<std::string>()});
    }
    char name[64];
    std::snprintf(name, sizeof name, "%02d-%s.png", ++n, group["id"].get<std::string>().c_str());
    write_sheet(entries, group["name"].get<std::string>() + " (" + std::to_string(entries.size()) + ")", out / name);
  }
  std::vector<Entry> mark_entries;
  for (const Drawing& m : *marks) mark_entries.push_back({&m, m.id});
  write_sheet(mark_entries, "Quote marks", out / "12-marks.png");
  return 0;
}
