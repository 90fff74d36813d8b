/*
 * Checks how label definitions are cleaned, how renames of labels and statuses spread through a
 * project, and how a rename is read from JSON. The definition and reading tests work on plain
 * values. The rename tests first store documents or search collections, then pass the whole list
 * of renames to apply_renames in one call, because names are matched as they stood before it.
 */
#include "organization/labels.h"

#include <gtest/gtest.h>

#include "json/value.h"
#include "sample.h"

namespace wrenmoor::testing {
namespace {

// A colour is kept when it is "#" followed by exactly six hexadecimal digits, and is then stored
// in small letters. It is not trimmed first, so a space on either side already leads to the
// fallback.
TEST(LabelDefinitions, ColoursAreLowerCasedOrGivenTheFallback) {
  const std::pair<std::string, std::string> cases[] = {
      {"#3C7CC0", "#3c7cc0"}, {"#3c7cc0", "#3c7cc0"}, {"#abcdef", "#abcdef"},
      {"#3c7cc", "#9a948a"},  {"#3c7cc00", "#9a948a"}, {"3c7cc0a", "#9a948a"},
      {" #3c7cc0", "#9a948a"}, {"#3c7cc0 ", "#9a948a"}, {"#3c7cg0", "#9a948a"},
      {"", "#9a948a"},
  };
  for (const auto& [sent, stored] : cases) {
    // One definition per call, so the size check shows that a bad colour costs the definition its
    // colour but not its place.
    const auto defs = normalize_label_defs({{"Scene", sent}});
    ASSERT_EQ(defs.size(), 1u) << sent;
    EXPECT_EQ(defs[0].color, stored) << "'" << sent << "'";
  }
}

TEST(LabelDefinitions, NamesAreTrimmedAndKeptOnceIgnoringAsciiCase) {
  // The first spelling wins together with its colour: "Scene" keeps #111111 and the two later
  // forms are dropped. Names that are blank after trimming vanish. Only ASCII letters are folded,
  // so the two accented names both stay.
  const auto defs = normalize_label_defs({{"Scene", "#111111"},
                                          {"  scene \t", "#222222"},
                                          {"SCENE", "#333333"},
                                          {"   ", "#444444"},
                                          {"", "#555555"},
                                          {"\u00c9t\u00e9", "#666666"},   // Été
                                          {"\u00e9t\u00e9", "#777777"},   // été: another name
                                          {" Idea ", "#888888"}});
  const std::vector<ColorDef> expected = {
      {"Scene", "#111111"}, {"\u00c9t\u00e9", "#666666"}, {"\u00e9t\u00e9", "#777777"}, {"Idea", "#888888"}};
  EXPECT_EQ(defs, expected);
}

class Renames : public ::testing::Test {
 protected:
  // The label goes into slot 0 and the keywords follow. An empty label still fills its slot, which
  // is not the same as a document whose label list is empty.
  Uuid with(std::string label, std::string status, std::vector<std::string> keywords = {}) {
    const Uuid id = sample.add("Doc", sample.manuscript);
    Document& d = sample.doc(id);
    d.labels = {std::move(label)};
    d.labels.insert(d.labels.end(), keywords.begin(), keywords.end());
    d.status = std::move(status);
    return id;
  }
  SampleProject sample;
};

TEST_F(Renames, SwapAndShiftMatchTheNamesAsTheyWereBeforeTheCall) {
  const Uuid a = with("A", "A"), b = with("B", "B"), c = with("C", "C");
  // Swap: A↔B. Shift: A→B, B→C (each as the dialog sends them).
  apply_renames(sample.project, {{"label", "A", "B"}, {"label", "B", "A"}, {"status", "A", "B"}, {"status", "B", "C"}});
  // Applied one after the other, the label renames would take A to B and back to A, and the status
  // renames would take A through B to C. Each name changes once instead.
  EXPECT_EQ(sample.doc(a).labels[0], "B");
  EXPECT_EQ(sample.doc(b).labels[0], "A");
  EXPECT_EQ(sample.doc(c).labels[0], "C");
  EXPECT_EQ(sample.doc(a).status, "B");
  EXPECT_EQ(sample.doc(b).status, "C");
  EXPECT_EQ(sample.doc(c).status, "C");
}

TEST_F(Renames, OnlyExactNamesOfTheRightKindChange) {
  // The same word is both label and keyword here, to show that a label rename changes slot 0 and
  // leaves the later slots alone.
  const Uuid draft = with("Scene", "First Draft", {"Scene"});
  const Uuid other_case = with("scene", "first draft");
  const Uuid no_label = sample.add("Bare", sample.manuscript);
  // With no slot 0 at all, a label rename has nothing to read or change and must not add an entry.
  sample.doc(no_label).labels.clear();
  const Uuid trashed = with("Scene", "First Draft");
  const Uuid unlabelled = with("", "");
  sample.doc(trashed).parent = sample.trash;
  // SampleProject gives documents fixed times in the past, so a rename that stamped the document
  // with the current time would show in the comparison below.
  const Timestamp stamped = sample.doc(draft).modified_at;

  // The new name is trimmed before it is stored, so "  Draft 1 " becomes "Draft 1".
  apply_renames(sample.project, {{"status", "First Draft", "  Draft 1 "},
                                 {"label", "Scene", "Beat"},
                                 {"Label", "Beat", "Nope"},       // kind compared exactly
                                 {"status", "Draft 1", "   "},    // blank new name
                                 {"label", "Beat", "Beat"},       // no change
                                 {"label", "", "Tagged"},         // no label is no name
                                 {"status", "", "Started"}});
  EXPECT_EQ(sample.doc(draft).status, "Draft 1");
  EXPECT_EQ(sample.doc(draft).labels, (std::vector<std::string>{"Beat", "Scene"}));  // keywords stay
  EXPECT_EQ(sample.doc(draft).modified_at, stamped);
  EXPECT_EQ(sample.doc(other_case).status, "first draft");
  EXPECT_EQ(sample.doc(other_case).labels[0], "scene");
  EXPECT_TRUE(sample.doc(no_label).labels.empty());
  EXPECT_EQ(sample.doc(unlabelled).labels, std::vector<std::string>{""});
  EXPECT_EQ(sample.doc(unlabelled).status, "");
  // Documents in the Trash are renamed too, so one that is restored later does not bring back the
  // old label.
  EXPECT_EQ(sample.doc(trashed).labels[0], "Beat");
}

TEST_F(Renames, SearchCollectionsFollowTheRenamedNames) {
  Collection search;
  search.id = Uuid::new_v4();
  search.kind = CollectionKind::Search;
  search.query.status = "first draft";  // queries compare ignoring ASCII case
  search.query.label = "Scene";
  search.query.keyword = "Scene";       // keywords are never renamed
  // An empty status or label in a query means no filter. The rename from "" to "X" must not turn
  // that into a filter, which would suddenly hide documents from this collection.
  Collection unfiltered = search;
  unfiltered.id = Uuid::new_v4();
  unfiltered.query.status.clear();
  unfiltered.query.label.clear();
  sample.project.collections = {search, unfiltered};

  apply_renames(sample.project, {{"status", "First Draft", "Revised"}, {"label", "Scene", "Beat"}, {"status", "", "X"}});
  EXPECT_EQ(sample.project.collections[0].query.status, "Revised");
  EXPECT_EQ(sample.project.collections[0].query.label, "Beat");
  EXPECT_EQ(sample.project.collections[0].query.keyword, "Scene");
  EXPECT_EQ(sample.project.collections[1].query, unfiltered.query);
}

// An object may carry extra fields, but an array must have exactly three entries. The messages are
// compared word for word, so rewording one in read_rename breaks this table.
TEST(RenameRecord, ReadsAnObjectOrAnArrayOfThreeTexts) {
  const std::pair<std::string, std::string> cases[] = {
      {R"({"kind":"label","from":"A","to":"B","extra":1})", "ok"},
      {R"(["status","A","B"])", "ok"},
      {R"({"kind":"label","from":"A"})", "missing field `to`"},
      {R"(["status","A"])", "invalid length 2, expected struct Rename with 3 elements"},
      {R"(["status","A","B","C"])", "invalid length 4, expected fewer elements in array"},
      {R"({"kind":"label","from":1,"to":"B"})", "invalid type: integer `1`, expected a string"},
  };
  for (const auto& [text, outcome] : cases) {
    auto rename = read_rename(*json::parse(text));
    // A success is reduced to "ok", so one column can hold either the good outcome or the error
    // text.
    EXPECT_EQ(rename ? std::string("ok") : rename.error(), outcome) << text;
  }
}

}  // namespace
}  // namespace wrenmoor::testing
