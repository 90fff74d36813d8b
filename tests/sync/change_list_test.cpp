/*
 * Checks how the differences between a local and a remote copy of a project become conflict items,
 * both with the fingerprints of a common base and without any. The main test is driven by a table:
 * each row of rows() acts on one document in the two copies, and its title leads through a map of
 * ids to the item built for it. Without a base, a document that differs counts as changed on both
 * sides, while one that is missing on a side counts as a change of the side that has it. The
 * remaining tests cover titles and order, the project-level parts and the JSON form of an item.
 */
#include "sync/change_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "project/model/binder.h"
#include "project/model/plain_text.h"

namespace wrenmoor {
namespace {

// The three stamps lie 100 seconds apart, and their order matters: kBefore is the state of the
// base, and of the two edits the one at kLater is newer.
const Timestamp kBefore{1'700'000'000, 0};
const Timestamp kEarlier{1'700'000'100, 0};
const Timestamp kLater{1'700'000'200, 0};

// Sets the stamp by hand along with the text, so the result does not depend on the clock. The id
// must exist in the project, as the result of find() is dereferenced unchecked.
void edit(Project& project, const Uuid& id, const std::string& text, Timestamp at) {
  Document& document = *project.find(id);
  document.content.blocks = text_to_blocks(text);
  document.modified_at = at;
}

Document text(const Project& project, const std::string& title) {
  Document document = new_text_document(title, *find_root(project, DocumentKind::DraftRoot), "as it was");
  document.modified_at = kBefore;
  return document;
}

// The defaults let a row name only what matters. {false} means that no item is expected, and the
// other fields are then not compared.
struct Expected {
  bool listed = true;
  ChangeKind change = ChangeKind::Both;
  MergeChoice suggested = MergeChoice::Local;
  bool local_deleted = false;
  bool remote_deleted = false;
};

// One document per row: what each side did to it since the base, and the
// item expected with the base and without it (a conflict copy).
struct Row {
  // Also the key under which the test finds the document's id, so titles must differ between rows.
  std::string title;
  // One id serves both projects, because both are copies of the base.
  std::function<void(Project& local, Project& remote, const Uuid& id)> act;
  Expected with_base;
  Expected without_base;
};

const ChangeKind L = ChangeKind::LocalOnly;
const ChangeKind R = ChangeKind::RemoteOnly;
const ChangeKind B = ChangeKind::Both;
const MergeChoice kLocal = MergeChoice::Local;
const MergeChoice kRemote = MergeChoice::Remote;

// In every row with a deletion the suggestion is the side that still has the document, whatever
// the stamps say. The kind depends on the base: a document missing there is RemoteOnly with a
// base, which shows that it was removed, but LocalOnly without one, as if it had been created
// here.
std::vector<Row> rows() {
  // The rows outlive this function, so the lambdas below capture this helper by copy.
  const auto erase = [](Project& p, const Uuid& id) { p.documents.erase(id); };
  return {
      {"untouched", [](Project&, Project&, const Uuid&) {}, {false}, {false}},
      {"edited here", [](Project& l, Project&, const Uuid& id) { edit(l, id, "mine", kLater); },
       {true, L, kLocal}, {true, B, kLocal}},
      {"edited there", [](Project&, Project& r, const Uuid& id) { edit(r, id, "theirs", kLater); },
       {true, R, kRemote}, {true, B, kRemote}},
      {"edited on both, there later",
       [](Project& l, Project& r, const Uuid& id) {
         // The newer edit is suggested: 1'700'000'200 there beats 1'700'000'100 here.
         edit(l, id, "mine", kEarlier);
         edit(r, id, "theirs", kLater);
       },
       {true, B, kRemote}, {true, B, kRemote}},
      {"edited on both at one time",
       [](Project& l, Project& r, const Uuid& id) {
         // With equal stamps the tie goes to the local side.
         edit(l, id, "mine", kLater);
         edit(r, id, "theirs", kLater);
       },
       {true, B, kLocal}, {true, B, kLocal}},
      {"edited alike on both",
       [](Project& l, Project& r, const Uuid& id) {
         // Both sides moved away from the base but agree with each other, so there is nothing to
         // choose and no item is expected.
         edit(l, id, "same", kLater);
         edit(r, id, "same", kLater);
       },
       {false}, {false}},
      {"deleted there", [=](Project&, Project& r, const Uuid& id) { erase(r, id); },
       {true, R, kLocal, false, true}, {true, L, kLocal, false, true}},
      {"deleted here", [=](Project& l, Project&, const Uuid& id) { erase(l, id); },
       {true, L, kRemote, true, false}, {true, R, kRemote, true, false}},
      {"deleted there, changed here",
       [=](Project& l, Project& r, const Uuid& id) {
         // With the base this is a change on both sides. Without it the edit cannot be told from a
         // document that exists only here.
         erase(r, id);
         edit(l, id, "mine", kLater);
       },
       {true, B, kLocal, false, true}, {true, L, kLocal, false, true}},
      {"deleted here, changed there",
       [=](Project& l, Project& r, const Uuid& id) {
         // The mirror image of the row above, so the suggestion and the flags change sides.
         erase(l, id);
         edit(r, id, "theirs", kLater);
       },
       {true, B, kRemote, true, false}, {true, R, kRemote, true, false}},
      {"only the time changed", [](Project&, Project& r, const Uuid& id) { r.find(id)->modified_at = kLater; },
       {true, R, kRemote}, {true, B, kRemote}},
  };
}

TEST(BuildChangeList, EachKindOfChangeWithAndWithoutBase) {
  Project base = new_project(new_project_manifest("Novel", std::nullopt, "blank", "General"));
  std::map<std::string, Uuid> ids;
  for (const Row& row : rows()) ids[row.title] = add_document(base, text(base, row.title));
  // Puts all documents, the roots included, before kEarlier, whatever stamp they got while the
  // project was built. This has to come before the fingerprints, since a changed time alone counts
  // as a change.
  for (auto& [id, document] : base.documents) document.modified_at = kBefore;
  const SyncFingerprints base_prints = compute_fingerprints(base);

  Project local = base;
  Project remote = base;
  // rows() builds a fresh table at each call, so the rows are matched by title and not by address.
  for (const Row& row : rows()) row.act(local, remote, ids[row.title]);
  // Created on one side only.
  const Uuid created_here = add_document(local, text(local, "created here"));
  // Like the document before it, this one is added after the fingerprints were taken, so the base
  // has no record of it.
  const Uuid created_there = add_document(remote, text(remote, "created there"));

  // The cast gives both entries of the braced list the same pointer type, without which the loop
  // would not compile.
  for (const SyncFingerprints* base_used : {&base_prints, static_cast<const SyncFingerprints*>(nullptr)}) {
    SCOPED_TRACE(base_used ? "with base" : "without base");
    std::map<Uuid, ConflictItem> items;
    // std::get throws if an item stands for a project part, so this also requires that the list
    // holds documents only.
    for (const ConflictItem& item : build_change_list(local, remote, base_used))
      items.emplace(std::get<Uuid>(item.subject), item);
    for (const Row& row : rows()) {
      SCOPED_TRACE(row.title);
      const Expected& want = base_used ? row.with_base : row.without_base;
      auto it = items.find(ids[row.title]);
      // An ASSERT, because the iterator is dereferenced below and must not be the end of the map.
      ASSERT_EQ(it != items.end(), want.listed);
      if (!want.listed) continue;
      const ConflictItem& got = it->second;
      EXPECT_EQ(got.title, row.title);
      EXPECT_EQ(got.change, want.change);
      EXPECT_EQ(got.suggested, want.suggested);
      EXPECT_EQ(got.local_deleted, want.local_deleted);
      EXPECT_EQ(got.remote_deleted, want.remote_deleted);
      // A comparison needs a text on each side, so a document missing on either one cannot be
      // compared.
      EXPECT_EQ(got.comparable, !want.local_deleted && !want.remote_deleted);
    }
    // Created on one side: the base does not know them either way.
    EXPECT_EQ(items.at(created_here).change, L);
    // The flag says only that the remote side lacks the document, so it is set even though nobody
    // deleted anything there.
    EXPECT_TRUE(items.at(created_here).remote_deleted);
    EXPECT_EQ(items.at(created_here).suggested, kLocal);
    EXPECT_EQ(items.at(created_there).change, R);
    EXPECT_TRUE(items.at(created_there).local_deleted);
    EXPECT_EQ(items.at(created_there).suggested, kRemote);
  }
}

TEST(BuildChangeList, TitlesComparabilityAndOrder) {
  Project local = new_project(new_project_manifest("Novel", std::nullopt, "blank", "General"));
  const Uuid draft = *find_root(local, DocumentKind::DraftRoot);
  const Uuid folder = add_document(local, new_document("Part", DocumentKind::Folder, draft));
  const Uuid note = add_document(local, new_research_document("note", draft, "research"));
  const Uuid renamed = add_document(local, new_text_document("Old title", draft, "text"));
  Project remote = local;
  remote.find(folder)->synopsis = "changed";
  remote.find(note)->kind = DocumentKind::Document;  // a text against a research note
  remote.find(renamed)->title = "Épilogue";
  // The root and the renamed text have different titles on the two sides, and the remote title is
  // expected for both.
  remote.find(draft)->title = "Manuscrit";

  // Without the lower-casing, "Part" would come before "note", as capital letters precede small
  // ones in ASCII.
  const auto items = build_change_list(local, remote, nullptr);
  std::vector<std::string> titles;
  for (const ConflictItem& item : items) titles.push_back(item.title);
  // Lower-cased, then compared as UTF-8 bytes: "é" sorts after every ASCII letter.
  EXPECT_EQ(titles, (std::vector<std::string>{"Manuscrit", "note", "Part", "Épilogue"}));
  // Looking up a title that is not in the map would yield false, so the EXPECT_FALSE checks rely
  // on the list of titles compared above.
  std::map<std::string, bool> comparable;
  for (const ConflictItem& item : items) comparable[item.title] = item.comparable;
  EXPECT_FALSE(comparable["Manuscrit"]);
  EXPECT_FALSE(comparable["Part"]);
  EXPECT_TRUE(comparable["note"]);
  EXPECT_TRUE(comparable["Épilogue"]);
}

TEST(BuildPartItems, ProjectLevelPartsAreItemsWithAChoice) {
  Project base = new_project(new_project_manifest("Novel", std::nullopt, "blank", "General"));
  // The collection has to be in the base, so that renaming it below is a change on both sides and
  // not two additions.
  base.collections.push_back({Uuid::new_v4(), "Drafts", "#112233", CollectionKind::Manual, {}, {}});
  // Taken before the copies are changed, as these prints stand for the last common state.
  const SyncFingerprints base_prints = compute_fingerprints(base);
  Project local = base;
  Project remote = base;
  local.manifest.name = "Novel, second draft";  // here only
  remote.timeline.push_back({Uuid::new_v4(), "Wedding", "1890-05-01", "", "", "", "", std::nullopt, {}});  // there only
  local.collections[0].name = "Mine";  // both, differently
  remote.collections[0].name = "Theirs";

  const auto prints = [](const Project& p) { return compute_fingerprints(p); };
  const auto with_base = build_part_items(prints(local), prints(remote), &base_prints);
  // The items are checked by index, so their order is part of the test: settings, collections,
  // timeline. Parts that are equal on both sides give no item.
  ASSERT_EQ(with_base.size(), 3u);
  EXPECT_EQ(with_base[0].subject, ConflictSubject(ProjectPart::Settings));
  EXPECT_EQ(with_base[0].change, L);
  EXPECT_EQ(with_base[1].subject, ConflictSubject(ProjectPart::Collections));
  EXPECT_EQ(with_base[1].change, B);
  EXPECT_EQ(with_base[1].suggested, kLocal);
  EXPECT_EQ(with_base[2].subject, ConflictSubject(ProjectPart::Timeline));
  EXPECT_EQ(with_base[2].change, R);
  EXPECT_EQ(with_base[2].suggested, kRemote);
  for (const ConflictItem& item : with_base) {
    // One expectation covers three flags: it fails as soon as any of them is set.
    EXPECT_FALSE(item.comparable || item.local_deleted || item.remote_deleted);
    EXPECT_FALSE(can_keep_both(item));
  }

  // A conflict copy: every differing part is changed on both sides, this
  // computer's version first.
  const auto without_base = build_part_items(prints(local), prints(remote), nullptr);
  // The same three parts differ, but with no base nothing tells which side moved, so even the name
  // changed only here counts as Both.
  ASSERT_EQ(without_base.size(), 3u);
  for (const ConflictItem& item : without_base) {
    EXPECT_EQ(item.change, B);
    EXPECT_EQ(item.suggested, kLocal);
  }
  // Equal prints give no items even without a base, so the count of three above comes from real
  // differences.
  EXPECT_TRUE(build_part_items(prints(base), prints(base), nullptr).empty());
}

TEST(ConflictItem, WrittenWithItsIdAndFlagsInOrder) {
  // The three flags are, in order, local_deleted, remote_deleted and comparable, as the expected
  // text shows.
  ConflictItem document{*parse_uuid("0e0d5a4b-77c1-4f7e-9f3e-4b0e4a9d7c11"), "Chapter “1”", ChangeKind::Both,
                        MergeChoice::Remote, false, true, false,
                        {{DocumentMember::Notes, ChangeKind::RemoteOnly}, {DocumentMember::CardPos, ChangeKind::Both}}};
  // A part has no Uuid, so its key is written as the id. Its empty member list is still written,
  // as [].
  ConflictItem part{ProjectPart::RelationshipMap, "Relationship map", ChangeKind::Both, MergeChoice::Local, false, false, false, {}};
  std::string out;
  json::Writer w(out);
  w.begin_array();
  write_conflict_item(w, document);
  write_conflict_item(w, part);
  w.end_array();
  EXPECT_EQ(out,
            R"([{"id":"0e0d5a4b-77c1-4f7e-9f3e-4b0e4a9d7c11","title":"Chapter “1”","change":"both",)"
            R"("suggested":"remote","local_deleted":false,"remote_deleted":true,"comparable":false,)"
            R"("members":[{"member":"notes","change":"remote_only"},{"member":"card_pos","change":"both"}]},)"
            R"({"id":"relationship_map","title":"Relationship map","change":"both","suggested":"local",)"
            R"("local_deleted":false,"remote_deleted":false,"comparable":false,"members":[]}])");
  for (ProjectPart p : kProjectParts) EXPECT_EQ(project_part_from_key(project_part_key(p)), p);
  // Documents and parts share the "id" field, so the text of a Uuid must never be taken for the
  // key of a part.
  EXPECT_EQ(project_part_from_key("0e0d5a4b-77c1-4f7e-9f3e-4b0e4a9d7c11"), std::nullopt);
}

}  // namespace
}  // namespace wrenmoor
