#pragma once
// The relationships between characters as the map and the sheet panel see
// them: flat records gathered from the relations kept on the sheets of live
// characters, and written back onto those sheets, touching only the
// characters whose relations really changed.
#include <string>
#include <unordered_set>
#include <vector>

#include "json/read.h"
#include "json/uuid.h"
#include "json/value.h"
#include "json/write.h"
#include "project/model/project.h"

namespace wrenmoor {

// One relation as the page sees it: the sheet's relation under its
// effective id, with the character whose sheet keeps it. In JSON the
// relation's target is "to".
struct Relationship {
  Uuid from;
  SheetRelation relation;
  bool operator==(const Relationship&) const = default;
};

json::Result<Relationship> read_relationship(const json::Value& v);
json::Result<std::vector<Relationship>> read_relationships(const json::Value& v);
void write_relationships(json::Writer& w, const std::vector<Relationship>& relationships);

// The id of each relation of one sheet: its own, or for a nil id one
// derived from the owner, the target and the relation's place among those
// to the same target (stable while their order is).
std::vector<Uuid> effective_relation_ids(const Uuid& owner, const std::vector<SheetRelation>& relations);

// The relations from one live character to another, in character order;
// the first relation listed under an id wins.
std::vector<Relationship> gather_relationships(const Project& project);

// The relations that `relationships` holds for `character`, as the sheet
// would store them: targets live and not the character itself, labels
// trimmed, an invalid colour emptied.
std::vector<SheetRelation> relations_for_character(const std::vector<Relationship>& relationships,
                                                   const Uuid& character, const std::unordered_set<Uuid>& live);

// Writes the page's whole list back onto the sheets of the live characters.
// A sheet whose relations come out the same is not touched; relations to
// targets that are not live, and relations shadowed by an earlier one with
// the same id, are kept as they are.
void distribute_relationships(Project& project, const std::vector<Relationship>& relationships);

}  // namespace wrenmoor
