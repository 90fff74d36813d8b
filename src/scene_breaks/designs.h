#pragma once
// The scene-break designs compiled into the program (data/designs.json, which
// the page's picker imports too) and the one rule for a stored design: any
// text names a known design, and the first design, "line", is stored and
// reported as the empty text.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "artwork/drawing.h"
#include "json/read.h"

namespace wrenmoor {

// The designs in catalogue order, parsed once on first use; a catalogue that
// does not read ends the program (it is built with it).
std::span<const Drawing> load_scene_break_designs();

// The design with this id (byte for byte), else the first design ("line").
const Drawing& scene_break_design(std::string_view id);

// "" for "line" and for any text that names no design; otherwise the id.
std::string normalize_scene_break_design(std::string_view design);

// Reads a design catalogue's text: an object whose "designs" member is read
// as a list of drawings; its other members are skipped.
json::Result<std::vector<Drawing>> read_design_catalogue(std::string_view text);

}  // namespace wrenmoor
