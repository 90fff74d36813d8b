#include "quotes/marks.h"

#include <string>

#include "artwork/marks_json.h"
#include "json/value.h"

namespace wrenmoor {

json::Result<std::vector<Drawing>> read_mark_catalogue(std::string_view text) {
  auto parsed = json::parse(text);
  if (!parsed) return std::unexpected(std::move(parsed.error()));
  return read_drawings(*parsed);
}

std::span<const Drawing> load_quote_marks() {
  static const std::vector<Drawing> marks = compiled_catalogue("marks.json", read_mark_catalogue(MARKS_JSON));
  return marks;
}

const Drawing& quote_mark(std::string_view id) { return find_drawing(load_quote_marks(), id); }

}  // namespace wrenmoor
