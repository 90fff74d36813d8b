/*
 * Takes a document's snapshots out of their map and brings a relationship map into its allowed
 * ranges. The sanitizing first clamps the numbers and collects the ids an arrow may join, then
 * filters the arrows against them.
 */
#include "project/model/records.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace wrenmoor {

std::optional<std::vector<Snapshot>> remove_document_snapshots(SnapshotMap& snapshots, const Uuid& document_id) {
  auto it = snapshots.find(document_id);
  if (it == snapshots.end()) return std::nullopt;
  std::vector<Snapshot> removed = std::move(it->second);
  snapshots.erase(it);
  return removed;
}

namespace {

void clamp(float& value, float low, float high, float not_finite) {
  // NaN and infinity go to the fallback, not to a limit: an infinite x becomes 0, while 250000
  // becomes 200000.
  if (!std::isfinite(value)) {
    value = not_finite;
    return;
  }
  value = std::min(high, std::max(low, value));
}

constexpr float kCoordinateLimit = 200000.0f;

}  // namespace

void sanitize_relationship_map(RelationshipMap& map) {
  for (auto& [id, place] : map.characters) {
    clamp(place.x, -kCoordinateLimit, kCoordinateLimit, 0.0f);
    clamp(place.y, -kCoordinateLimit, kCoordinateLimit, 0.0f);
  }
  for (auto& [id, bend] : map.bends) clamp(bend, -kCoordinateLimit, kCoordinateLimit, 0.0f);
  std::unordered_set<Uuid> known;
  for (const auto& [id, place] : map.characters) known.insert(id);
  for (MapItem& item : map.items) {
    clamp(item.x, -kCoordinateLimit, kCoordinateLimit, 0.0f);
    clamp(item.y, -kCoordinateLimit, kCoordinateLimit, 0.0f);
    // A width of 0 or NaN ends at 4.
    clamp(item.width, 4.0f, 20000.0f, 4.0f);
    clamp(item.height, 4.0f, 20000.0f, 4.0f);
    if (auto* text = std::get_if<MapText>(&item.kind)) clamp(text->size, 0.0f, 400.0f, 0.0f);
    if (auto* drawing = std::get_if<MapDrawing>(&item.kind)) {
      clamp(drawing->size, 0.0f, 100.0f, 0.0f);
      for (float& p : drawing->points) clamp(p, 0.0f, 1.0f, 0.0f);
    }
    known.insert(item.id);
  }
  // Must run after the items are in known, or arrows to them would be dropped. Two arrows between
  // the same pair both stay.
  std::erase_if(map.arrows, [&](const MapArrow& a) {
    return a.from == a.to || !known.contains(a.from) || !known.contains(a.to);
  });
}

}  // namespace wrenmoor
