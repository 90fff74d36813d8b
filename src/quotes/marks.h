#pragma once
// The quote-mark glyphs compiled into the program (data/marks.json, shared
// with the page): "open", "close", "disc" and "leaf".
#include <span>
#include <string_view>
#include <vector>

#include "artwork/drawing.h"
#include "json/read.h"

namespace wrenmoor {

// The glyphs in file order, parsed once on first use; a list that does not
// read ends the program (it is built with it).
std::span<const Drawing> load_quote_marks();

// The glyph with this id, else the first ("open").
const Drawing& quote_mark(std::string_view id);

// Reads the glyph list's text: a JSON array of drawings.
json::Result<std::vector<Drawing>> read_mark_catalogue(std::string_view text);

}  // namespace wrenmoor
