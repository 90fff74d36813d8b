#include "characters/relationships.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/model/binder.h"
#include "project/model/manifest.h"

namespace wrenmoor {
namespace {

Uuid raw_id(std::uint8_t first, std::uint8_t last) {
  Uuid id;
  id.bytes[0] = first;
  id.bytes[15] = last;
  return id;
}

SheetRelation relation(const Uuid& id, const Uuid& target, std::string label = "friend") {
  SheetRelation r;
  r.id = id;
  r.target = target;
  r.label = std::move(label);
  return r;
}

// Characters Ana, Ben and Cai (created in that order), a character in the
// Trash and a place.
class Relationships : public ::testing::Test {
 protected:
  Relationships() : project(new_project(new_project_manifest("Book", std::nullopt, "blank", "General"))) {
    const Uuid research = *find_root(project, DocumentKind::ResearchRoot);
    const Uuid trash = *find_root(project, DocumentKind::TrashRoot);
    ana = sheet("Ana", "character", research);
    ben = sheet("Ben", "character", research);
    cai = sheet("Cai", "character", research);
    gone = sheet("Gone", "character", trash);
    inn = sheet("Inn", "place", research);
  }

  Uuid sheet(const std::string& title, const std::string& kind, const Uuid& parent) {
    Document d = new_document(title, DocumentKind::Document, parent);
    d.sheet = Sheet{kind, {}, {}};
    d.created_at = Timestamp{1700000000 + static_cast<std::int64_t>(project.documents.size()), 0};
    d.modified_at = Timestamp{1700000000, 0};
    return add_document(project, std::move(d));
  }

  std::vector<SheetRelation>& relations(const Uuid& owner) { return project.find(owner)->sheet->relations; }
  Document doc(const Uuid& id) { return *project.find(id); }

  Relationship listed(const Uuid& id, const Uuid& from, const Uuid& to, std::string label = "friend") {
    return Relationship{from, relation(id, to, std::move(label))};
  }

  Project project;
  Uuid ana, ben, cai, gone, inn;
  const Uuid r1 = raw_id(0x11, 1), r2 = raw_id(0x11, 2), r3 = raw_id(0x11, 3);
};

TEST(RelationIds, NilIdsAreDerivedFromOwnerTargetAndPlace) {
  const Uuid owner = raw_id(0, 1);
  const Uuid target = raw_id(0, 2);
  const std::vector<Uuid> ids =
      effective_relation_ids(owner, {relation(Uuid::nil(), target), relation(raw_id(9, 9), target),
                                     relation(Uuid::nil(), target), relation(Uuid::nil(), raw_id(0x80, 0))});
  // (2 << 1) ^ 1 ^ 1, the own id, then n = 3: 4 ^ 1 ^ 3; the top bit goes
  // round to the lowest: 1 ^ 1 ^ 1.
  EXPECT_EQ(ids, (std::vector<Uuid>{raw_id(0, 4), raw_id(9, 9), raw_id(0, 6), raw_id(0, 1)}));
}

TEST_F(Relationships, GatheredBetweenLiveCharactersFirstIdWins) {
  relations(ana) = {relation(r1, ben), relation(r2, ana), relation(r3, gone), relation(raw_id(0x22, 0), inn),
                    relation(Uuid::nil(), cai, "  spaced  ")};
  relations(ben) = {relation(r1, cai, "shadowed"), relation(raw_id(0x33, 0), ana)};
  const std::vector<Relationship> gathered = gather_relationships(project);
  ASSERT_EQ(gathered.size(), 3u);
  EXPECT_EQ(gathered[0], listed(r1, ana, ben));
  EXPECT_EQ(gathered[1].relation.target, cai);
  EXPECT_EQ(gathered[1].relation.label, "  spaced  ");  // as stored
  EXPECT_EQ(gathered[1].relation.id, effective_relation_ids(ana, relations(ana))[4]);
  EXPECT_EQ(gathered[2], listed(raw_id(0x33, 0), ben, ana));

  std::string text;
  json::Writer w(text);
  write_relationships(w, {gathered[0]});
  EXPECT_EQ(text, R"([{"id":")" + r1.to_string() + R"(","from":")" + ana.to_string() + R"(","to":")" +
                      ben.to_string() + R"(","label":"friend","back":"","mutual":false,"kind":"","color":"","line":"","note":""}])");
}

TEST_F(Relationships, SendingBackWhatWasListedRewritesNoSheet) {
  relations(ana) = {relation(Uuid::nil(), ben, " spaced "), relation(r3, gone)};
  relations(ben) = {relation(r1, cai)};
  relations(ben)[0].color = "red";
  const Project before = project;
  distribute_relationships(project, gather_relationships(project));
  EXPECT_EQ(project.documents, before.documents);
}

TEST_F(Relationships, AnEmptyListRemovesOnlyRelationsBetweenLiveCharacters) {
  relations(ana) = {relation(r1, ben), relation(r2, gone), relation(Uuid::nil(), inn)};
  const Document cai_before = doc(cai);
  distribute_relationships(project, {});
  EXPECT_EQ(relations(ana), (std::vector<SheetRelation>{relation(r2, gone), relation(Uuid::nil(), inn)}));
  EXPECT_GT(doc(ana).modified_at, cai_before.modified_at);
  EXPECT_EQ(doc(cai), cai_before);  // had nothing listed
}

TEST_F(Relationships, RewrittenRelationsAreNormalisedAndKeepTheirPlaces) {
  relations(ana) = {relation(r2, gone), relation(Uuid::nil(), ben), relation(r1, cai)};
  const Uuid derived = effective_relation_ids(ana, relations(ana))[1];
  Relationship changed = listed(derived, ana, ben, "  rival ");
  changed.relation.color = "#A0b1C2";
  std::vector<Relationship> sent = {listed(r3, ana, cai, "new"), changed, listed(r1, ana, cai, "x")};
  for (const char* colour : {"red", "#abc", "#12345G", "#1234567"}) {
    sent[0].relation.color = colour;
    distribute_relationships(project, sent);
    ASSERT_EQ(relations(ana).size(), 4u);
    EXPECT_EQ(relations(ana)[3].color, "") << colour;
  }
  // The trashed target's relation keeps its place; the derived id is now stored.
  EXPECT_EQ(relations(ana)[0], relation(r2, gone));
  EXPECT_EQ(relations(ana)[1].id, derived);
  EXPECT_EQ(relations(ana)[1].label, "rival");
  EXPECT_EQ(relations(ana)[1].color, "#A0b1C2");
  EXPECT_EQ(relations(ana)[2].label, "x");
  EXPECT_EQ(relations(ana)[3].id, r3);
  // Relationships from a place, the Trash or to the owner itself are ignored.
  const Project before = project;
  distribute_relationships(project, {listed(r1, inn, ana), listed(r1, gone, ana), listed(raw_id(5, 5), ben, ben)});
  EXPECT_EQ(project.documents.at(ben), before.documents.at(ben));
}

TEST_F(Relationships, ARepeatedIdInTheRequestTakesTheLastForAStoredRelationElseTheFirst) {
  relations(ana) = {relation(r1, ben, "old")};
  distribute_relationships(project, {listed(r1, ana, ben, "first"), listed(r1, ana, ben, "last"),
                                     listed(r2, ana, cai, "one"), listed(r2, ana, cai, "two")});
  EXPECT_EQ(relations(ana), (std::vector<SheetRelation>{relation(r1, ben, "last"), relation(r2, cai, "one")}));
}

// A relation shadowed by an earlier one with the same id (on another sheet
// or its own) was never shown: rewriting its owner keeps it as it is.
TEST_F(Relationships, AShadowedRelationSurvivesItsOwnersRewrite) {
  relations(ana) = {relation(r1, ben)};
  relations(ben) = {relation(r1, cai, "shadowed"), relation(r2, ana), relation(r2, cai, "twin")};
  std::vector<Relationship> sent = gather_relationships(project);
  ASSERT_EQ(sent.size(), 2u);
  sent.push_back(listed(r3, ben, ana, "added"));
  distribute_relationships(project, sent);
  EXPECT_EQ(relations(ben), (std::vector<SheetRelation>{relation(r1, cai, "shadowed"), relation(r2, ana),
                                                        relation(r2, cai, "twin"), relation(r3, ana, "added")}));
  EXPECT_EQ(relations(ana), (std::vector<SheetRelation>{relation(r1, ben)}));
}

TEST(RelationshipJson, RefusalTexts) {
  const std::string id = "\"" + raw_id(1, 1).to_string() + "\"";
  const struct {
    std::string input;
    std::string error;
  } cases[] = {
      {"[{\"from\":" + id + ",\"to\":" + id + "}]", "missing field `id`"},
      {"[{\"id\":" + id + ",\"to\":" + id + "}]", "missing field `from`"},
      {"[[" + id + "," + id + "]]", "invalid length 2, expected struct Relationship with 10 elements"},
      {"[5]", "invalid type: integer `5`, expected struct Relationship"},
      {"[{\"id\":" + id + ",\"from\":" + id + ",\"to\":\"x\"}]", "UUID parsing failed: "},
      {"[{\"id\":" + id + ",\"from\":" + id + ",\"to\":" + id + ",\"label\":null}]",
       "invalid type: null, expected a string"},
      {"[{\"id\":" + id + ",\"from\":" + id + ",\"to\":" + id + ",\"mutual\":1}]",
       "invalid type: integer `1`, expected a boolean"},
      {"{}", "invalid type: map, expected a sequence"},
  };
  for (const auto& t : cases) {
    auto parsed = json::parse(t.input);
    ASSERT_TRUE(parsed) << t.input;
    auto read = read_relationships(*parsed);
    ASSERT_FALSE(read) << t.input;
    EXPECT_TRUE(read.error().starts_with(t.error)) << read.error();
  }
  auto both = json::parse("[[" + id + "," + id + "," + id + ",\"l\",\"b\",true]]");
  auto read = read_relationships(*both);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->at(0).relation.back, "b");
  EXPECT_TRUE(read->at(0).relation.mutual);
}

}  // namespace
}  // namespace wrenmoor
