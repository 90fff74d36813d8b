#pragma once
// Stored forms of the project's metadata records: word history, personal
// dictionary, collections, timeline, relationship map and snapshots. The
// writers take a json::Writer, so the same code gives the indented entries
// of the project file and the compact texts of replies and fingerprints.
#include <string>
#include <vector>

#include "json/read.h"
#include "json/value.h"
#include "json/write.h"
#include "base/error.h"
#include "project/model/records.h"

namespace wrenmoor {

// Writers.
void write_writing_stats(json::Writer& w, const WritingStats& stats);
void write_personal_dictionary(json::Writer& w, const PersonalDictionary& words);
void write_collection(json::Writer& w, const Collection& collection);
void write_collections_file(json::Writer& w, const std::vector<Collection>& collections);
void write_collection_list(json::Writer& w, const std::vector<Collection>& collections);  // bare array
void write_timeline_event(json::Writer& w, const TimelineEvent& event);
void write_timeline_file(json::Writer& w, const std::vector<TimelineEvent>& events);
void write_timeline_list(json::Writer& w, const std::vector<TimelineEvent>& events);  // bare array
void write_relationship_map(json::Writer& w, const RelationshipMap& map);
void write_snapshot(json::Writer& w, const Snapshot& snapshot);

// The compact relationship map appended to `out`.
AppResult<void> serialize_relationship_map(const RelationshipMap& map, std::string& out);
// The compact snapshot text.
AppResult<std::string> serialize_snapshot(const Snapshot& snapshot);

// Readers of one parsed entry or record; errors are the reader texts.
json::Result<WritingStats> read_writing_stats(const json::Node& v);
// The words in stored order; the caller builds the word set.
json::Result<std::vector<std::string>> read_personal_dictionary(const json::Node& v);
json::Result<Collection> read_collection(const json::Node& v);
json::Result<std::vector<Collection>> read_collections_file(const json::Node& v);
json::Result<TimelineEvent> read_timeline_event(const json::Node& v);
json::Result<std::vector<TimelineEvent>> read_timeline_file(const json::Node& v);
// Map numbers beyond the f32 range are kept at the largest finite value of
// their sign (an infinity would be written as null, which no longer reads).
json::Result<MapItem> read_map_item(const json::Node& v);
json::Result<MapArrow> read_map_arrow(const json::Node& v);
json::Result<RelationshipMap> read_relationship_map(const json::Node& v);
// The page's map: such numbers are read as infinite, which
// sanitize_relationship_map replaces by its fallbacks.
json::Result<RelationshipMap> read_page_relationship_map(const json::Node& v);
json::Result<Snapshot> read_snapshot(const json::Node& v);

}  // namespace wrenmoor
