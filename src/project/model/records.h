#pragma once
// The records of other areas that the project holds: snapshots, the word
// history, the personal dictionary, collections, the timeline and the
// relationship map. Their stored forms live with the project file.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "json/time.h"
#include "json/uuid.h"
#include "project/model/rich_text.h"

namespace wrenmoor {

struct Snapshot {
  Uuid id;
  Uuid document_id;
  std::string name;
  Timestamp created_at;
  std::string title;
  std::uint32_t word_count = 0;
  RichDoc content;
  // A merge keeps the other version's synopsis and notes with its text.
  std::string synopsis;
  std::string notes;
  bool operator==(const Snapshot&) const = default;
};

// Per document id, that document's snapshots.
using SnapshotMap = std::map<Uuid, std::vector<Snapshot>>;

// Removes and returns the snapshots stored under the document id.
std::optional<std::vector<Snapshot>> remove_document_snapshots(SnapshotMap& snapshots, const Uuid& document_id);

struct DayStats {
  std::uint32_t added = 0;
  std::uint32_t removed = 0;
  bool operator==(const DayStats&) const = default;
};

// The word history by local calendar day.
using WritingStats = std::map<Date, DayStats>;

// Words kept in ascending byte order, each once.
using PersonalDictionary = std::set<std::string>;

enum class CollectionKind { Manual, Search };

struct CollectionQuery {
  std::string text;
  std::string status;
  std::string label;
  std::string keyword;
  std::string sheet;
  std::string scope;
  bool documents_only = false;
  bool operator==(const CollectionQuery&) const = default;
};

struct Collection {
  Uuid id;
  std::string name;
  std::string color;
  CollectionKind kind = CollectionKind::Manual;
  std::vector<Uuid> items;
  CollectionQuery query;
  bool operator==(const Collection&) const = default;
};

struct TimelineEvent {
  Uuid id;
  std::string title;
  std::string date;
  std::string time;
  std::string description;
  std::string track;
  std::string color;
  std::optional<Uuid> document;
  std::vector<Uuid> characters;
  bool operator==(const TimelineEvent&) const = default;
};

struct Place {
  float x = 0.0f;
  float y = 0.0f;
  bool hidden = false;
  bool operator==(const Place&) const = default;
};

struct MapTask {
  std::string text;
  bool done = false;
  bool operator==(const MapTask&) const = default;
};

struct MapNote {
  std::string text, color;
  bool operator==(const MapNote&) const = default;
};
struct MapText {
  std::string text, color;
  float size = 0.0f;
  bool operator==(const MapText&) const = default;
};
struct MapQuote {
  std::string text, author, design;
  bool operator==(const MapQuote&) const = default;
};
struct MapTasks {
  std::string title;
  std::vector<MapTask> tasks;
  bool operator==(const MapTasks&) const = default;
};
struct MapPalette {
  std::string title;
  std::vector<std::string> colors;
  bool operator==(const MapPalette&) const = default;
};
struct MapShape {
  std::string shape, text, color;
  bool filled = false;
  bool operator==(const MapShape&) const = default;
};
struct MapImage {
  Uuid image;
  bool operator==(const MapImage&) const = default;
};
struct MapDrawing {
  std::vector<float> points;  // alternating x, y as fractions of the box
  std::string color;
  float size = 0.0f;
  bool operator==(const MapDrawing&) const = default;
};
struct MapDocument {
  Uuid document;
  bool operator==(const MapDocument&) const = default;
};

// In the order of the kinds' numbers: note, text, quote, tasks, palette,
// shape, image, drawing, document.
using MapItemKind = std::variant<MapNote, MapText, MapQuote, MapTasks, MapPalette, MapShape, MapImage, MapDrawing, MapDocument>;

struct MapItem {
  Uuid id;
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  MapItemKind kind;
  bool operator==(const MapItem&) const = default;
};

struct MapArrow {
  Uuid id;
  Uuid from;
  Uuid to;
  std::string label;
  std::string color;
  std::string line;
  bool mutual = false;
  bool operator==(const MapArrow&) const = default;
};

struct RelationshipMap {
  std::map<Uuid, Place> characters;  // by character-sheet id
  std::map<Uuid, float> bends;       // by arrow id
  std::vector<MapItem> items;
  std::vector<MapArrow> arrows;
  std::string background;
  bool empty() const {
    return characters.empty() && bends.empty() && items.empty() && arrows.empty() && background.empty();
  }
  bool operator==(const RelationshipMap&) const = default;
};

// Clamps positions and sizes to the board and drops arrows whose ends are
// not both on the map (or that join a node to itself).
void sanitize_relationship_map(RelationshipMap& map);

}  // namespace wrenmoor
