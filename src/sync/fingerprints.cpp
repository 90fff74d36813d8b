#include "sync/fingerprints.h"

#include "project/model/fingerprint.h"
#include "storage/archive/metadata_json.h"

namespace wrenmoor {

std::uint64_t fingerprint_collections(const std::vector<Collection>& collections) {
  return fingerprint_with([&](json::Writer& w) { write_collection_list(w, collections); });
}

std::uint64_t fingerprint_timeline(const std::vector<TimelineEvent>& events) {
  return fingerprint_with([&](json::Writer& w) { write_timeline_list(w, events); });
}

std::uint64_t fingerprint_relationship_map(const RelationshipMap& map) {
  std::string text;
  if (!serialize_relationship_map(map, text)) text.clear();
  return fingerprint_json_text(text);
}

SyncFingerprints compute_fingerprints(const Project& project) {
  SyncFingerprints out;
  for (const auto& [id, document] : project.documents) out.documents.emplace(id, fingerprint_document(document));
  out.project_settings = fingerprint_project_settings(project.manifest);
  out.collections = fingerprint_collections(project.collections);
  out.timeline = fingerprint_timeline(project.timeline);
  out.relationship_map = fingerprint_relationship_map(project.relationship_map);
  return out;
}

}  // namespace wrenmoor
