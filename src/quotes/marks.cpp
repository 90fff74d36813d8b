#include "quotes/marks.h"

#include <string>

#include "artwork/marks_json.h"
#include "base/log.h"
#include "json/value.h"

namespace wrenmoor {

json::Result<std::vector<Drawing>> read_mark_catalogue(std::string_view text) {
  auto parsed = json::parse(text);
  if (!parsed) return std::unexpected(std::move(parsed.error()));
  return read_drawings(*parsed);
}

std::span<const Drawing> load_quote_marks() {
  static const std::vector<Drawing> marks = [] {
    auto read = read_mark_catalogue(MARKS_JSON);
    if (!read) log::fatal("marks.json is built with the application: " + read.error());
    if (read->empty()) log::fatal("marks.json is built with the application: no marks");
    return std::move(*read);
  }();
  return marks;
}

const Drawing& quote_mark(std::string_view id) { return find_drawing(load_quote_marks(), id); }

}  // namespace wrenmoor
