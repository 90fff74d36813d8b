/*
 * Checks replacing at two levels. The span tests cut and refill styled text by offsets that run
 * through the spans as if they were one string. The project tests call replace_in_project, which
 * finds the matches again from the same options, optionally keeps just the ids that find_matches
 * listed, and takes a snapshot of a document before its text changes. A call either applies as a
 * whole or returns an error with the project as it was, which the tests prove against a copy made
 * beforehand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../project_builder.h"
#include "writing/replace/find.h"
#include "writing/replace/replace.h"

namespace wrenmoor {
namespace {

using testing::marked;
using testing::paragraph;
using testing::picture;
using testing::plain;
using testing::ProjectBuilder;
using Spans = std::vector<Span>;

// Offsets count text alone, so a picture has no width. In "ab", picture, "cd" the range 1 to 3 is
// "b" and "c": the new text goes where the range began and the picture follows it. The new text
// takes the marks of the span in which the range starts. Neighbours with equal marks are not
// joined, which is why "TWO" and " three" stay two bold spans.
TEST(ReplaceInSpans, SplitsAcrossMarksAndKeepsPicturesInPlace) {
  struct Case {
    const char* name;
    Spans spans;
    std::size_t start, end;
    std::string replacement;
    Spans expected;
  };
  const Case cases[] = {
      {"first word of the bold span",
       {plain("one "), marked("two three", MarkKind::Bold), plain(" four")}, 4, 7, "TWO",
       {plain("one "), marked("TWO", MarkKind::Bold), marked(" three", MarkKind::Bold), plain(" four")}},
      {"a match from plain into bold takes the plain style",
       {plain("one "), marked("two three", MarkKind::Bold)}, 2, 7, "X",
       {plain("on"), plain("X"), marked(" three", MarkKind::Bold)}},
      {"an empty replacement leaves no empty span",
       {plain("one "), marked("two", MarkKind::Bold), plain(" four")}, 4, 7, "",
       {plain("one "), plain(" four")}},
      {"a picture inside the range stays where it was",
       {plain("ab"), picture(), plain("cd")}, 1, 3, "X", {plain("a"), plain("X"), picture(), plain("d")}},
      {"empty spans go first", {plain(""), plain("ab"), plain("")}, 0, 2, "c", {plain("c")}},
      {"no text span overlapping: appended without marks", {marked("ab", MarkKind::Italic)}, 5, 6, "c",
       {marked("ab", MarkKind::Italic), plain("c")}},
  };
  for (const Case& c : cases) {
    // Works on a copy, as replace_in_spans changes the spans in place.
    Spans spans = c.spans;
    replace_in_spans(spans, c.start, c.end, c.replacement);
    EXPECT_EQ(spans, c.expected) << c.name;
  }
}

std::string text_of(const Document& d) { return blocks_to_plain_text(d.content.blocks); }

TEST(ReplaceInSpans, ManyRangesInOnePassEqualOneByOneFromTheLast) {
  // The spans cover 0 to 4, 4 to 7, 7 to 18 and 18 to 22, with the picture at 7. The range 5 to 9
  // thus takes "wo" from the bold span and " t" from the one behind the picture.
  const Spans spans = {plain("one "), marked("two", MarkKind::Bold), picture(), plain(" three four"),
                       marked("five", MarkKind::Italic)};
  // Offsets in "one two three fourfive": two ranges inside one span, one
  // across a picture, one ending where the next begins, an empty one.
  const std::vector<std::vector<SpanEdit>> cases = {
      {{0, 1, "O"}, {2, 3, "E"}, {5, 9, "-"}, {14, 18, "4"}, {18, 22, ""}},
      {{3, 4, ""}, {4, 7, "2"}, {7, 8, "_"}},
      {{10, 10, "^"}, {19, 19, "!"}},
  };
  for (const auto& edits : cases) {
    Spans at_once = spans, one_by_one = spans;
    replace_ranges_in_spans(at_once, edits);
    // Goes from the last range to the first, because a replacement of another length shifts what
    // follows it. Replacing 14 to 18 by "4" first leaves 5 to 9 where it was; the other way round
    // the later offsets would be off by three.
    for (auto it = edits.rbegin(); it != edits.rend(); ++it) replace_in_spans(one_by_one, it->start, it->end, it->replacement);
    EXPECT_EQ(at_once, one_by_one);
  }
}

// Leaves the defaults in place: no regex, letter case ignored, text blocks alone. Tests that need
// a regex or other fields switch them on afterwards.
FindOptions literal(std::string query) {
  FindOptions o;
  o.query = std::move(query);
  return o;
}

std::vector<std::string> snapshot_names(const Project& project, const Uuid& id) {
  std::vector<std::string> names;
  // A document without snapshots has no entry in the map, and find reports that without adding
  // one.
  if (auto it = project.snapshots.find(id); it != project.snapshots.end()) {
    for (const Snapshot& s : it->second) names.push_back(s.name);
  }
  return names;
}

// The counts are 3,000 + 3,000 in the texts and 1 in the synopsis, 6,001 in all and more than the
// rows a find lists. The third document is reported as changed but gets no snapshot, since its
// text was not touched.
TEST(ReplaceInProject, EveryMatchBeyondTheRowLimitWithOneSnapshotPerTextDocument) {
  ProjectBuilder b;
  std::string line;
  for (int i = 0; i < 3000; ++i) line += "cat ";
  const Uuid first = b.add("First", line);
  const Uuid second = b.add("Second", line);  // its matches all lie beyond the first 5,000
  const Uuid synopsis_only = b.add("Third", "dog");
  b.doc(synopsis_only).synopsis = "a cat";
  const Timestamp before = b.project.manifest.modified_at;
  FindOptions o = literal("cat");
  o.in_synopsis = true;
  auto result = replace_in_project(b.project, o, "lion", std::nullopt);
  ASSERT_TRUE(result) << result.error().text();
  EXPECT_EQ(result->replaced, 6001u);
  EXPECT_EQ(result->documents, (std::vector<Uuid>{first, second, synopsis_only}));
  // The literal is split after the opening quotation mark because a hex escape takes every hex
  // digit that follows: "\x9Ccat" would swallow the "ca".
  const std::string name = "Before replacing \xE2\x80\x9C" "cat\xE2\x80\x9D";
  EXPECT_EQ(snapshot_names(b.project, first), std::vector<std::string>{name});
  EXPECT_EQ(snapshot_names(b.project, second), std::vector<std::string>{name});
  EXPECT_TRUE(snapshot_names(b.project, synopsis_only).empty());
  // The snapshot must hold the text from before the replacement, so it has to be taken first.
  EXPECT_EQ(b.project.snapshots.at(second).front().content.blocks, std::vector<Block>{paragraph(line)});
  EXPECT_EQ(b.doc(synopsis_only).synopsis, "a lion");
  EXPECT_EQ(b.doc(second).word_count, 3000u);
  EXPECT_NE(b.doc(second).modified_at, Timestamp{});
  EXPECT_GT(b.project.manifest.modified_at, before);
}

TEST(ReplaceInProject, SelectedIdsOnlyAndTheSnapshotNameCutAt40Characters) {
  ProjectBuilder b;
  const Uuid doc = b.add("Doc", "one two one two");
  // The left half matches nothing and is there to make the query long. The snapshot name keeps 39
  // z's and the "ñ", which is 40 characters but 41 bytes; a cut by bytes would split the "ñ".
  const std::string query = std::string(39, 'z') + "ñx|one";
  FindOptions o = literal(query);
  o.regex = true;
  auto listed = find_matches(b.project, o, std::string("1"));
  ASSERT_TRUE(listed);
  ASSERT_EQ(listed->matches.size(), 2u);
  // The ids come from a find with the same options on the unchanged project. The second one names
  // the "one" at offset 8, so the first stays.
  auto result = replace_in_project(b.project, o, "1", std::vector<std::string>{listed->matches[1].id});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->replaced, 1u);
  EXPECT_EQ(text_of(b.doc(doc)), "one two 1 two\n");
  EXPECT_EQ(snapshot_names(b.project, doc),
            std::vector<std::string>{"Before replacing \xE2\x80\x9C" + std::string(39, 'z') + "ñ\xE2\x80\x9D"});
}

TEST(ReplaceInProject, NothingSelectedOrOnlyEmptyingATitleChangesNothing) {
  ProjectBuilder b;
  const Uuid doc = b.add("cat", "cat");
  const Project original = b.project;
  FindOptions titles = literal("cat");
  titles.in_titles = true;
  titles.in_text = false;
  // Two spaces would leave the title blank. Such a change is dropped and not counted, yet the call
  // succeeds.
  auto emptied = replace_in_project(b.project, titles, "  ", std::nullopt);
  ASSERT_TRUE(emptied);
  EXPECT_EQ(emptied->replaced, 0u);
  EXPECT_TRUE(emptied->documents.empty());
  // An empty list of ids selects nothing, whereas nullopt stands for every match.
  auto none = replace_in_project(b.project, literal("cat"), "dog", std::vector<std::string>{});
  ASSERT_TRUE(none);
  EXPECT_EQ(none->replaced, 0u);
  EXPECT_EQ(b.project.documents, original.documents);
  EXPECT_TRUE(b.project.snapshots.empty());
  EXPECT_EQ(b.project.manifest, original.manifest);
  EXPECT_EQ(b.doc(doc).title, "cat");
}

TEST(ReplaceInProject, RegexSwapsGroupsInPreviewAndText) {
  ProjectBuilder b;
  const Uuid doc = b.add("Doc", "hello world");
  FindOptions o = literal("(\\w+) (\\w+)");
  o.regex = true;
  auto preview = find_matches(b.project, o, std::string("$2 $1"));
  ASSERT_TRUE(preview);
  // The preview row must show what the replacement then writes, groups filled in.
  EXPECT_EQ(preview->matches.at(0).replacement, std::optional<std::string>("world hello"));
  ASSERT_TRUE(replace_in_project(b.project, o, "$2 $1", std::nullopt));
  EXPECT_EQ(text_of(b.doc(doc)), "world hello\n");
  o.regex = false;
  o.query = "world";
  // With regex off the same "$1" is put in as two plain characters.
  ASSERT_TRUE(replace_in_project(b.project, o, "$1", std::nullopt));
  EXPECT_EQ(text_of(b.doc(doc)), "$1 hello\n");
}

TEST(ReplaceInProject, RefusedCallsLeaveNothingBehind) {
  ProjectBuilder b;
  b.add("Chapter", "a cat here");
  // Text in a root can be searched, but a root takes no snapshot, so the replacement is refused.
  // "Chapter" has a match too and must not keep a change or a snapshot from the failed call.
  b.doc(b.research).content.blocks = {paragraph("a cat in the root")};
  b.add("Long", std::string(5000, 'a') + "b");
  const Project original = b.project;

  // The root comes after a document that could take its snapshot.
  auto root = replace_in_project(b.project, literal("cat"), "dog", std::nullopt);
  ASSERT_FALSE(root);
  EXPECT_EQ(root.error().text(), "operation not allowed on this document kind");

  // Fails on the "Long" document, whose 5,000 letters end in a "b".
  FindOptions runaway = literal("(a+)+$");
  runaway.regex = true;
  auto complex = replace_in_project(b.project, runaway, "x", std::nullopt);
  ASSERT_FALSE(complex);
  EXPECT_EQ(complex.error().text(), "the search pattern is too complex");
  auto complex_find = find_matches(b.project, runaway, std::nullopt);
  ASSERT_FALSE(complex_find);
  EXPECT_EQ(complex_find.error().text(), "the search pattern is too complex");

  EXPECT_EQ(b.project.documents, original.documents);
  EXPECT_TRUE(b.project.snapshots.empty());
  EXPECT_EQ(b.project.manifest, original.manifest);
}

}  // namespace
}  // namespace wrenmoor
