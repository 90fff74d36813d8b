#pragma once
// The merge base: fingerprints of the project as it was in the file at the
// last load or save, so that a later merge can tell which side changed what.
#include <cstdint>
#include <map>
#include <vector>

#include "json/uuid.h"
#include "project/model/members.h"
#include "project/model/project.h"
#include "storage/archive/archive_loader.h"

namespace wrenmoor {

struct SyncFingerprints {
  std::map<Uuid, std::uint64_t> documents;
  // Each document member by member, so that a merge can tell which side
  // changed which member of a document both changed. Only a merge base
  // needs them: left empty for a side that is only compared.
  std::map<Uuid, MemberPrints> members;
  std::uint64_t project_settings = 0;
  std::uint64_t collections = 0;
  std::uint64_t timeline = 0;
  std::uint64_t relationship_map = 0;
  bool operator==(const SyncFingerprints&) const = default;
};

// The compact JSON arrays of the collections and of the timeline events, and
// the compact relationship map (taken as empty should it fail to write).
std::uint64_t fingerprint_collections(const std::vector<Collection>& collections);
std::uint64_t fingerprint_timeline(const std::vector<TimelineEvent>& events);
std::uint64_t fingerprint_relationship_map(const RelationshipMap& map);

// Each document's fingerprint by id (spread over a few threads for a long book).
std::map<Uuid, std::uint64_t> fingerprint_documents(const DocumentMap& documents);

// A merge base: the documents whole and member by member, and the parts.
SyncFingerprints compute_fingerprints(const Project& project);
// The same with the documents' fingerprints already worked out (by the load).
SyncFingerprints compute_fingerprints(const Project& project, DocumentPrints document_prints);
// One side of a comparison: the documents whole and the parts, no members.
SyncFingerprints compute_side_fingerprints(const Project& project);

// The side fingerprints of the project as a save with this backup count would
// write it. A save puts the settings' count into the file, and so into the
// merge base, while the open project keeps its own: compared as it is, the
// open project would seem to have changed its settings.
SyncFingerprints compute_fingerprints_as_saved(const Project& project, std::uint32_t backup_count);

}  // namespace wrenmoor
