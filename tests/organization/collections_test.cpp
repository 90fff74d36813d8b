/*
 * Checks which documents a search query picks and how stored collections are read and edited. The
 * fixture builds a small binder with a folder, two manuscript documents, a research note and a
 * trashed scene. The search tests run the live rows of that project through
 * matches_collection_query, one query at a time. The others put collections into the project, call
 * the editing functions and look at the stored list, whose order matters because the tests index
 * into it.
 */
#include "organization/collections.h"

#include <gtest/gtest.h>

#include "sample.h"

namespace wrenmoor::testing {
namespace {

class Collections : public ::testing::Test {
 protected:
  // Manuscript: Chapter (folder) > Harbour, Mara (character sheet)
  // Research:   Map notes (research)
  // Trash:      Cut scene
  Collections() {
    chapter = sample.folder("Chapter", sample.manuscript);
    harbour = sample.add("The Harbour", chapter, "The boat came in.\n\nAn \u00e9lan of gulls.");
    Document& h = sample.doc(harbour);
    h.status = "First Draft";
    // The first entry is the label and the rest are keywords, which the label and keyword cases
    // below tell apart. The capitals in the second let the prefix "nig" show that case is ignored.
    h.labels = {"Scene", "NIGHTFALL", "Docks"};
    h.notes = "a lantern swings";
    mara = sample.add("Mara", chapter, "She waits.");
    sample.doc(mara).sheet = Sheet{"character", {}, {}};
    sample.doc(mara).status = "Done";
    notes = sample.add("Map notes", sample.research, "Coast roads.", DocumentKind::Research);
    sample.doc(notes).status = "To Do";
    // The text repeats a word the searches look for. A search for "arbo" that reached the Trash
    // would list this scene next to The Harbour.
    cut = sample.add("Cut scene", sample.trash, "harbour");
  }

  std::vector<std::string> titles(const std::vector<DocumentSummary>& rows) {
    std::vector<std::string> out;
    for (const DocumentSummary& row : rows) out.push_back(row.title);
    return out;
  }
  // Filters the live rows without sorting them, so the expected titles below also fix the order in
  // which live_rows gives the documents.
  std::vector<std::string> search(const CollectionQuery& query) {
    std::vector<DocumentSummary> rows;
    for (const DocumentSummary& row : live_rows(sample.project)) {
      if (matches_collection_query(row, query, sample.project)) rows.push_back(row);
    }
    return titles(rows);
  }
  // Each call makes a new id, so two collections with the same name are still different. To save
  // over an entry, a test has to reuse the same object.
  Collection collection(std::string name) {
    Collection c;
    c.id = Uuid::new_v4();
    c.name = std::move(name);
    return c;
  }

  SampleProject sample;
  Uuid chapter, harbour, mara, notes, cut;
};

using Titles = std::vector<std::string>;

// The defaults leave the text, status, label, keyword and sheet filters empty, so they hold back
// nothing. With documents_only set to false, the Chapter folder joins the result.
CollectionQuery query(bool documents_only = true, std::string scope = "all") {
  CollectionQuery q;
  q.documents_only = documents_only;
  q.scope = std::move(scope);
  return q;
}

TEST_F(Collections, SearchQueries) {
  struct Case {
    const char* what;
    CollectionQuery query;
    Titles expected;
  };
  // Sets one filter, chosen by a pointer to member, on a copy of an open query. The default
  // argument is built afresh at each call, so no case sees a filter set by another.
  const auto with = [](auto member, std::string value, CollectionQuery q = query()) {
    q.*member = std::move(value);
    return q;
  };
  using Q = CollectionQuery;
  const Case cases[] = {
      {"documents everywhere", query(), {"The Harbour", "Mara", "Map notes"}},
      {"folders too", query(false), {"Chapter", "The Harbour", "Mara", "Map notes"}},
      {"empty scope", query(true, ""), {"The Harbour", "Mara", "Map notes"}},
      {"manuscript", query(true, "manuscript"), {"The Harbour", "Mara"}},
      {"research", query(true, "research"), {"Map notes"}},
      {"scope compared exactly", query(true, "Research"), {"The Harbour", "Mara", "Map notes"}},
      {"status ignoring case", with(&Q::status, "FIRST draft"), {"The Harbour"}},
      {"status not trimmed", with(&Q::status, " Done"), {}},
      {"label ignoring case", with(&Q::label, "scene"), {"The Harbour"}},
      {"keyword is no label", with(&Q::label, "Docks"), {}},
      {"keyword prefix in small letters", with(&Q::keyword, "nig"), {"The Harbour"}},
      {"label is no keyword", with(&Q::keyword, "scene"), {}},
      {"any sheet", with(&Q::sheet, "any"), {"Mara"}},
      {"sheet kind", with(&Q::sheet, "character"), {"Mara"}},
      {"other sheet kind", with(&Q::sheet, "place"), {}},
      {"words in title and notes", with(&Q::text, "  HARBOUR lantern "), {"The Harbour"}},
      {"word inside a word", with(&Q::text, "arbo"), {"The Harbour"}},
      {"every word needed", with(&Q::text, "harbour coast"), {}},
      {"content text", with(&Q::text, "coast roads"), {"Map notes"}},
      {"accented small letter", with(&Q::text, "\u00e9lan"), {"The Harbour"}},
      {"accented capital", with(&Q::text, "\u00c9lan"), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(search(c.query), c.expected) << c.what;
}

TEST_F(Collections, ResearchScopeWithoutAResearchRoot) {
  // The note is purged before its root is erased, so no document is left under a parent that is
  // gone.
  purge_documents(sample.project, notes);
  sample.project.documents.erase(sample.research);
  // A missing root gives an empty result; it must not fall back to the whole project, which would
  // still list The Harbour and Mara.
  EXPECT_EQ(search(query(true, "research")), Titles{});
  EXPECT_EQ(search(query(true, "manuscript")), (Titles{"The Harbour", "Mara"}));
}

TEST_F(Collections, ManualItemsSkipTheTrashAndComeBackWhenRestored) {
  Collection c = collection("Picks");
  // The list mixes a repeat, a trashed document and an unknown id. Reading drops the last two but
  // keeps the repeat, since repeats are removed when saving and this list is stored directly.
  c.items = {mara, cut, Uuid::new_v4(), harbour, mara};
  sample.project.collections = {c};
  auto rows = collection_items(sample.project, c.id);
  ASSERT_TRUE(rows);
  EXPECT_EQ(titles(*rows), (Titles{"Mara", "The Harbour", "Mara"}));

  // The collection itself is not touched. It kept the id of the trashed scene, so changing the
  // parent is enough to bring the scene back at its old second place.
  sample.doc(cut).parent = sample.manuscript;
  EXPECT_EQ(titles(*collection_items(sample.project, c.id)), (Titles{"Mara", "Cut scene", "The Harbour", "Mara"}));
  EXPECT_EQ(collection_items(sample.project, Uuid::new_v4()).error().text(), "collection not found");
}

TEST_F(Collections, SaveTrimsTheNameDropsRepeatsAndKeepsThePlace) {
  Collection first = collection("First"), second = collection(" \t ");
  second.items = {harbour, mara, harbour};
  save_collection(sample.project, first);
  save_collection(sample.project, second);
  ASSERT_EQ(sample.project.collections.size(), 2u);
  EXPECT_EQ(sample.project.collections[1].name, "Untitled Collection");
  EXPECT_EQ(sample.project.collections[1].items, (std::vector<Uuid>{harbour, mara}));

  // The object still carries the id saved above, so the second save replaces entry 0 instead of
  // adding a third.
  first.name = "  Renamed ";
  save_collection(sample.project, first);
  EXPECT_EQ(sample.project.collections[0].name, "Renamed");
  EXPECT_EQ(sample.project.collections.size(), 2u);
}

TEST_F(Collections, MoveAddRemoveAndDelete) {
  const Collection a = collection("A"), b = collection("B"), c = collection("C");
  // The first collection is stored twice under one id, to show which copy a move takes and what a
  // deletion removes.
  sample.project.collections = {a, b, c, a};
  const auto names = [&] {
    Titles out;
    for (const Collection& x : sample.project.collections) out.push_back(x.name);
    return out;
  };

  // Position 99 is past the end and is brought down to the last place. One copy moves: A, B, C, A
  // becomes B, C, A, A.
  EXPECT_TRUE(move_collection(sample.project, a.id, 99));
  EXPECT_EQ(names(), (Titles{"B", "C", "A", "A"}));
  EXPECT_TRUE(move_collection(sample.project, c.id, 0));
  EXPECT_EQ(names(), (Titles{"C", "B", "A", "A"}));
  // Cleared so that a change of the project's time can be seen. The failed move must leave it
  // empty, and the successful add further down must fill it.
  sample.project.manifest.modified_at = Timestamp{};
  EXPECT_FALSE(move_collection(sample.project, Uuid::new_v4(), 0));
  EXPECT_EQ(sample.project.manifest.modified_at, Timestamp{});

  const std::vector<Uuid> added = {harbour, mara, harbour};
  ASSERT_TRUE(add_to_collection(sample.project, b.id, added));
  ASSERT_TRUE(add_to_collection(sample.project, b.id, std::vector<Uuid>{mara}));
  EXPECT_EQ(sample.project.collections[1].items, (std::vector<Uuid>{harbour, mara}));
  EXPECT_NE(sample.project.manifest.modified_at, Timestamp{});
  EXPECT_EQ(add_to_collection(sample.project, Uuid::new_v4(), added).error().text(), "collection not found");

  // Pushed straight into the vector, past the check for repeats in add_to_collection. The items
  // are now harbour, mara, harbour, and one removal has to take out both copies.
  sample.project.collections[1].items.push_back(harbour);
  remove_from_collection(sample.project, b.id, harbour);
  EXPECT_EQ(sample.project.collections[1].items, std::vector<Uuid>{mara});

  // Both entries with this id go, not just the first one found.
  delete_collection(sample.project, a.id);
  EXPECT_EQ(names(), (Titles{"C", "B"}));
}

}  // namespace
}  // namespace wrenmoor::testing
