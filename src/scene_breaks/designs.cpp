#include "scene_breaks/designs.h"

#include <string>

#include "artwork/designs_json.h"
#include "json/value.h"

namespace wrenmoor {

json::Result<std::vector<Drawing>> read_design_catalogue(std::string_view text) {
  auto parsed = json::parse(text);
  if (!parsed) return std::unexpected(std::move(parsed.error()));
  if (!parsed->is_object()) return std::unexpected(json::invalid_type(*parsed, "struct DesignCatalogue"));
  const auto designs = parsed->find("designs");
  if (designs == parsed->end()) return std::unexpected(json::missing_field("designs"));
  return read_drawings(*designs);
}

std::span<const Drawing> load_scene_break_designs() {
  // Static initialisation runs once even when first callers race.
  static const std::vector<Drawing> designs = compiled_catalogue("designs.json", read_design_catalogue(DESIGNS_JSON));
  return designs;
}

const Drawing& scene_break_design(std::string_view id) { return find_drawing(load_scene_break_designs(), id); }

std::string normalize_scene_break_design(std::string_view design) {
  const Drawing& chosen = scene_break_design(design);
  return chosen.id == load_scene_break_designs().front().id ? std::string() : chosen.id;
}

}  // namespace wrenmoor
