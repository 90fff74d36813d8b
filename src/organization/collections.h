#pragma once
// Manual and search collections: the edits of the project's ordered list, and
// the items of a collection worked out against the live binder.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/uuid.h"
#include "base/error.h"
#include "project/model/binder.h"
#include "project/model/project.h"
#include "project/model/rows.h"

namespace wrenmoor {

inline constexpr std::string_view kUntitledCollection = "Untitled Collection";

// Each edit acts on the first collection with the id (deleting removes all of
// them) and stamps the project's modification time unless it says otherwise.

// Name trimmed ("Untitled Collection" when nothing is left), repeated items
// dropped; replaces the collection in its place or appends it.
void save_collection(Project& project, Collection collection);
void delete_collection(Project& project, const Uuid& id);
// Moves the collection to min(index, n − 1). False, and no stamp, when no
// collection has the id.
bool move_collection(Project& project, const Uuid& id, std::uint64_t index);
// Appends the documents that are not in the collection yet; "collection not
// found", and nothing changed, when no collection has the id.
AppResult<void> add_to_collection(Project& project, const Uuid& id, std::span<const Uuid> documents);
void remove_from_collection(Project& project, const Uuid& id, const Uuid& document);

// The compact JSON array of the list, as the replies send it.
std::string collections_to_json(const std::vector<Collection>& collections);

// The binder depth-first in binder order without the Trash and what lies in it.
std::vector<DocumentSummary> live_rows(const Project& project);

// The live row of each listed id, in list order; ids without one are skipped.
std::vector<DocumentSummary> manual_collection_rows(const Collection& collection,
                                                    const std::vector<DocumentSummary>& live);

// The search test of one query, prepared once for many rows.
class CollectionSearch {
 public:
  CollectionSearch(const CollectionQuery& query, const Project& project);
  bool matches(const DocumentSummary& row) const;

 private:
  bool in_scope(const Uuid& id) const;
  bool has_every_word(const Document& document) const;

  const CollectionQuery& query_;
  const Project& project_;
  std::optional<Uuid> research_root_;
  mutable SubtreeTest in_research_;
  std::string keyword_;                // lower-cased
  std::vector<std::string> words_;     // of the trimmed, lower-cased text
  mutable std::string searchable_;     // reused for each document
};

bool matches_collection_query(const DocumentSummary& row, const CollectionQuery& query, const Project& project);

// The rows of the collection: "collection not found" when no collection has the id.
AppResult<std::vector<DocumentSummary>> collection_items(const Project& project, const Uuid& id);

}  // namespace wrenmoor
