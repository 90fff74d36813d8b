/*
 * Checks the project-wide search: one row for each document that holds the query, naming the field
 * where it was found first. A query passes through search_query, then search_project compares
 * without regard to letter case and sorts the rows by title. The order of fields is title,
 * content, synopsis, notes, and the excerpt is built differently for each.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../project_builder.h"
#include "writing/search/project_search.h"

namespace wrenmoor {
namespace {

using testing::ProjectBuilder;

// Prepares the query as a caller must: search_query strips the blanks around it, and one of blanks
// alone becomes empty.
std::vector<SearchHit> search(const Project& project, std::string_view query) {
  return search_project(project, search_query(query));
}

TEST(ProjectSearch, TheFirstFieldHoldingTheQueryNamesTheRow) {
  ProjectBuilder b;
  const Uuid titled = b.add("Harbour lights", "the harbour at night");
  const Uuid in_text = b.add("Chapter", "Down at the HARBOUR");
  b.doc(in_text).synopsis = "harbour";
  const Uuid in_synopsis = b.add("Plan", "nothing");
  // The query starts at character 151, yet the expected excerpt is the first 140 characters: a
  // synopsis is shown from its start and not framed around the hit.
  b.doc(in_synopsis).synopsis = std::string(150, 's') + " harbour";
  const Uuid in_notes = b.add("Notes", "nothing");
  b.doc(in_notes).notes = "see the harbour\nlater";
  b.add("Trashed harbour", "harbour", b.trash);
  b.doc(b.trash).title = "Harbour trash";
  b.add("Other", "nothing");

  const auto hits = search(b.project, "  Harbour ");
  ASSERT_EQ(hits.size(), 4u);
  // Sorted by lower-cased title.
  EXPECT_EQ(hits[0].document_id, in_text);
  EXPECT_EQ(hits[0].field, "content");
  EXPECT_EQ(hits[0].excerpt, "…Down at the HARBOUR …");
  EXPECT_EQ(hits[1].document_id, titled);
  EXPECT_EQ(hits[1].field, "title");
  EXPECT_EQ(hits[1].excerpt, "");
  EXPECT_EQ(hits[2].document_id, in_notes);
  EXPECT_EQ(hits[2].excerpt, "see the harbour\nlater");
  EXPECT_EQ(hits[3].document_id, in_synopsis);
  EXPECT_EQ(hits[3].field, "synopsis");
  EXPECT_EQ(hits[3].excerpt, std::string(140, 's'));
  EXPECT_EQ(hits[3].kind, "document");
  EXPECT_EQ(search_hits_json({hits[1]}),
            R"([{"document_id":")" + titled.to_string() +
                R"(","title":"Harbour lights","kind":"document","in_trash":false,"excerpt":"","field":"title"}])");
}

// The manuscript root is found by its own title, while the trash root is left out together with
// what it holds.
TEST(ProjectSearch, RootsTakePartOutsideTheTrash) {
  ProjectBuilder b;
  const auto hits = search(b.project, "manuscript");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].kind, "draftroot");
  EXPECT_TRUE(search(b.project, "trash").empty());
  EXPECT_EQ(search_query(" \t "), "");
}

// The frame reaches 40 bytes before the hit and 60 after it, and widens to take in a character it
// would cut. In the second case 40 bytes back lands inside the "é", so it is kept; in the third
// the "b" before it is dropped.
TEST(ProjectSearch, ExcerptsFrameTheHitAndNeverCutACharacter) {
  struct Case {
    std::string text, query, excerpt;
  };
  const std::string kelvin = "\xE2\x84\xAA";
  std::string kelvins, thirteen;
  for (int i = 0; i < 50; ++i) kelvins += kelvin;
  // Forty bytes before the hit are one space and 13 signs of three bytes. In the lowered text the
  // hit is at byte 51, in the original at 151, so a lowered offset cannot be used on the original.
  for (int i = 0; i < 13; ++i) thirteen += kelvin;
  const std::string a39(39, 'a'), z59(59, 'z'), z60(60, 'z'), z80(80, 'z');
  // The plain text ends in a line feed, shown as a space.
  const Case cases[] = {
      {"near the start\nof it", "start", "…near the start of it …"},
      {"é" + a39 + "HIT" + z59 + "ñtail", "hit", "…é" + a39 + "HIT" + z59 + "ñ…"},  // both ends inside a character
      {"bé" + a39 + "HIT", "hit", "…é" + a39 + "HIT …"},
      // The Kelvin sign lowers from three bytes to one: the window follows the hit.
      {kelvins + " HIT" + z80, "hit", "…" + thirteen + " HIT" + z60 + "…"},
      {"İstanbul", "i̇stanbul", "…İstanbul …"},
      {"pre İ post", "i", "…pre İ post …"},
  };
  for (const Case& c : cases) {
    ProjectBuilder b;
    b.add("Doc", c.text);
    const auto hits = search(b.project, c.query);
    // Picks the row by title because other documents can match as well: "i" also occurs in
    // "manuscript".
    const auto hit = std::find_if(hits.begin(), hits.end(), [](const SearchHit& h) { return h.title == "Doc"; });
    ASSERT_NE(hit, hits.end()) << c.text;
    EXPECT_EQ(hit->excerpt, c.excerpt) << c.text;
  }
}

}  // namespace
}  // namespace wrenmoor
