#include "characters/relationships.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "characters/colours.h"
#include "characters/sheets.h"
#include "project/model/binder.h"
#include "project/model/json_support.h"
#include "project/model/parts_json.h"
#include "project/model/word_count.h"

namespace wrenmoor {

namespace {

using json::StructReader;
using json::Value;

constexpr std::array<std::string_view, 10> kRelationshipFields = {"id",   "from",  "to",    "label", "back",
                                                                  "mutual", "kind", "color", "line",  "note"};

// The sixteen bytes as one 128-bit number, first byte most significant.
struct Wide {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
};

Wide to_wide(const Uuid& id) {
  Wide w;
  for (std::size_t i = 0; i < 8; ++i) w.high = (w.high << 8) | id.bytes[i];
  for (std::size_t i = 8; i < 16; ++i) w.low = (w.low << 8) | id.bytes[i];
  return w;
}

Uuid from_wide(Wide w) {
  Uuid id;
  for (std::size_t i = 0; i < 8; ++i) id.bytes[7 - i] = static_cast<std::uint8_t>(w.high >> (8 * i));
  for (std::size_t i = 0; i < 8; ++i) id.bytes[15 - i] = static_cast<std::uint8_t>(w.low >> (8 * i));
  return id;
}

// (target rotated left by one bit) XOR owner XOR n.
Uuid derived_id(const Uuid& owner, const Uuid& target, std::uint64_t n) {
  const Wide t = to_wide(target);
  const Wide o = to_wide(owner);
  Wide rotated{(t.high << 1) | (t.low >> 63), (t.low << 1) | (t.high >> 63)};
  return from_wide(Wide{rotated.high ^ o.high, rotated.low ^ o.low ^ n});
}

std::unordered_set<Uuid> live_ids(const std::vector<const Document*>& characters) {
  std::unordered_set<Uuid> live;
  for (const Document* character : characters) live.insert(character->id);
  return live;
}

// The gathered list, and for each character which of its sheet's relations
// made it into the list.
struct Gathered {
  std::vector<Relationship> list;
  std::unordered_map<Uuid, std::vector<bool>> listed;
};

Gathered gather(const std::vector<const Document*>& characters, const std::unordered_set<Uuid>& live) {
  Gathered out;
  std::unordered_set<Uuid> ids;
  for (const Document* character : characters) {
    const std::vector<SheetRelation>& relations = character->sheet->relations;
    const std::vector<Uuid> effective = effective_relation_ids(character->id, relations);
    std::vector<bool>& listed = out.listed[character->id];
    listed.assign(relations.size(), false);
    for (std::size_t i = 0; i < relations.size(); ++i) {
      const SheetRelation& r = relations[i];
      if (r.target == character->id || !live.contains(r.target)) continue;
      if (!ids.insert(effective[i]).second) continue;
      listed[i] = true;
      SheetRelation shown = r;
      shown.id = effective[i];
      out.list.push_back(Relationship{character->id, std::move(shown)});
    }
  }
  return out;
}

// The page's relationships by the character they start from.
std::unordered_map<Uuid, std::vector<Relationship>> by_owner(const std::vector<Relationship>& relationships,
                                                            const std::unordered_set<Uuid>& live) {
  std::unordered_map<Uuid, std::vector<Relationship>> out;
  for (const Relationship& r : relationships) {
    if (live.contains(r.from)) out[r.from].push_back(r);
  }
  return out;
}

std::vector<SheetRelation> rebuilt_relations(const Document& character, const std::vector<bool>& listed,
                                             const std::vector<SheetRelation>& fresh,
                                             const std::unordered_set<Uuid>& live) {
  std::unordered_map<Uuid, std::size_t> index;  // the last of equal ids wins
  for (std::size_t i = 0; i < fresh.size(); ++i) index[fresh[i].id] = i;

  const std::vector<SheetRelation>& present = character.sheet->relations;
  const std::vector<Uuid> effective = effective_relation_ids(character.id, present);
  std::vector<SheetRelation> result;
  for (std::size_t i = 0; i < present.size(); ++i) {
    const SheetRelation& relation = present[i];
    const bool shown = listed.size() > i && listed[i];
    // Relations the page never saw (targets not live, or an id listed
    // first from elsewhere) stay exactly as they are; a relation of a
    // character to itself is not kept.
    if (!live.contains(relation.target) || (!shown && relation.target != character.id)) {
      result.push_back(relation);
      continue;
    }
    if (auto found = index.find(effective[i]); found != index.end()) {
      result.push_back(fresh[found->second]);
      index.erase(found);
    }
  }
  for (const SheetRelation& relation : fresh) {
    if (index.erase(relation.id) > 0) result.push_back(relation);
  }
  return result;
}

}  // namespace

json::Result<Relationship> read_relationship(const Value& v) {
  auto r = StructReader::open(v, "Relationship", kRelationshipFields);
  if (!r) return std::unexpected(std::move(r.error()));
  model_json::MemberReader in(*r, v);
  Relationship rel;
  bool has_id = false, has_from = false, has_to = false;
  in.read("id", json::read_uuid, rel.relation.id, &has_id);
  in.read("from", json::read_uuid, rel.from, &has_from);
  in.read("to", json::read_uuid, rel.relation.target, &has_to);
  read_relation_details(in, rel.relation);
  WM_CHECK(in.result());
  if (r->is_array()) {
    WM_CHECK(model_json::require_elements(v, {0, 1, 2}, "struct Relationship with 10 elements"));
  } else {
    WM_CHECK(model_json::require_members({{"id", has_id}, {"from", has_from}, {"to", has_to}}));
  }
  WM_CHECK(r->finish());
  return rel;
}

json::Result<std::vector<Relationship>> read_relationships(const Value& v) {
  return json::read_vector(v, read_relationship);
}

void write_relationships(json::Writer& w, const std::vector<Relationship>& relationships) {
  w.begin_array();
  for (const auto& [from, r] : relationships) {
    w.begin_object();
    w.key("id").uuid(r.id).key("from").uuid(from).key("to").uuid(r.target);
    w.key("label").string(r.label).key("back").string(r.back).key("mutual").boolean(r.mutual);
    w.key("kind").string(r.kind).key("color").string(r.color).key("line").string(r.line);
    w.key("note").string(r.note);
    w.end_object();
  }
  w.end_array();
}

std::vector<Uuid> effective_relation_ids(const Uuid& owner, const std::vector<SheetRelation>& relations) {
  std::unordered_map<Uuid, std::uint64_t> seen_per_target;
  std::vector<Uuid> ids;
  ids.reserve(relations.size());
  for (const SheetRelation& relation : relations) {
    const std::uint64_t n = ++seen_per_target[relation.target];
    ids.push_back(relation.id.is_nil() ? derived_id(owner, relation.target, n) : relation.id);
  }
  return ids;
}

std::vector<Relationship> gather_relationships(const Project& project) {
  const std::vector<const Document*> characters = collect_character_sheets(project);
  return gather(characters, live_ids(characters)).list;
}

std::vector<SheetRelation> relations_for_character(const std::vector<Relationship>& relationships,
                                                   const Uuid& character, const std::unordered_set<Uuid>& live) {
  std::vector<SheetRelation> out;
  for (const auto& [from, r] : relationships) {
    if (from != character || r.target == character || !live.contains(r.target)) continue;
    SheetRelation& kept = out.emplace_back(r);
    kept.label = std::string(trim_white_space(r.label));
    kept.back = std::string(trim_white_space(r.back));
    if (!is_valid_colour(kept.color)) kept.color.clear();
  }
  return out;
}

void distribute_relationships(Project& project, const std::vector<Relationship>& relationships) {
  const std::vector<const Document*> characters = collect_character_sheets(project);
  const std::unordered_set<Uuid> live = live_ids(characters);
  // Computed once, before any sheet changes.
  const Gathered current = gather(characters, live);
  const auto received = by_owner(relationships, live);
  const auto stored = by_owner(current.list, live);
  static const std::vector<Relationship> kNone;

  for (const Document* character : characters) {
    const auto in = [&](const auto& map) -> const std::vector<Relationship>& {
      auto found = map.find(character->id);
      return found == map.end() ? kNone : found->second;
    };
    const std::vector<SheetRelation> fresh = relations_for_character(in(received), character->id, live);
    if (fresh == relations_for_character(in(stored), character->id, live)) continue;

    Document* document = project.find(character->id);
    if (!document || !document->sheet) continue;
    document->sheet->relations = rebuilt_relations(*document, current.listed.at(character->id), fresh, live);
    refresh_word_count(*document);
  }
}

}  // namespace wrenmoor
