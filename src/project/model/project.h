#pragma once
// The in-memory project: manifest, binder documents, assets and the records
// of the other areas, plus the writing-session counters.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "json/time.h"
#include "json/uuid.h"
#include "base/error.h"
#include "project/model/document.h"
#include "project/model/manifest.h"
#include "project/model/records.h"

namespace wrenmoor {

// An image held by the project under its id.
struct Asset {
  std::vector<std::uint8_t> bytes;
  std::string mime_type;
  std::string file_name;  // not stored in the project file
  bool operator==(const Asset&) const = default;
};

using DocumentMap = std::map<Uuid, Document>;
using AssetMap = std::map<Uuid, Asset>;

struct Project {
  Manifest manifest;
  DocumentMap documents;
  AssetMap assets;
  SnapshotMap snapshots;
  WritingStats stats;
  PersonalDictionary dictionary;
  std::vector<Collection> collections;
  std::vector<TimelineEvent> timeline;
  RelationshipMap relationship_map;
  // Never stored: every created or loaded project starts a fresh session.
  Timestamp session_started_at;
  std::uint32_t session_added = 0;
  std::uint32_t session_removed = 0;

  const Document* find(const Uuid& id) const;
  Document* find(const Uuid& id);
};

// Gives `project` the writing session (start time and counters) of `from`,
// for a version that replaces `from` in memory.
void keep_writing_session(Project& project, const Project& from);

// Stores the asset and returns the one it replaced.
std::optional<Asset> insert_asset(AssetMap& assets, const Uuid& id, Asset asset);

// An empty project with its three roots.
Project new_project(Manifest manifest);

// A new project filled with the starter documents of a catalogue template.
AppResult<Project> create_from_template(std::string name, std::optional<std::string> author,
                                        std::string template_id);

}  // namespace wrenmoor
