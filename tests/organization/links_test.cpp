/*
 * Checks the [[title]] links from the raw text up to the lists shown for a document. The first
 * tests call find_links and link_context on plain strings and fix the syntax, the byte positions
 * and the surrounding text. The fixture tests store documents in a SampleProject and ask get_links
 * for outgoing links and backlinks, where titles are matched after trimming and ignoring case. The
 * last test also writes a result as JSON.
 */
#include "organization/links.h"

#include <gtest/gtest.h>

#include "json/write.h"
#include "sample.h"

namespace wrenmoor::testing {
namespace {

using Targets = std::vector<std::string>;

Targets targets(std::string_view text) {
  Targets out;
  for (const LinkMatch& m : find_links(text)) out.emplace_back(m.target);
  return out;
}

TEST(LinkSyntax, TargetsOfTexts) {
  // The target ends at the first "|" and keeps its spaces, as trimming is left to get_links. A
  // line break in the target or the label, or a single "]" inside the target, means there is no
  // link.
  const std::pair<std::string, Targets> cases[] = {
      {"[[]]", {}},
      {"[[|label]]", {}},
      {"[[A|label|more]]", {"A"}},
      {"[[ A ]] and [[B|shown]]", {" A ", "B"}},
      {"[[[A]]]", {"A"}},
      {"[[A\nB]]", {}},
      {"[[A|x\ny]]", {}},
      {"[[A] ]] [[B", {}},
      {"[[\u00c1rbol]][[caf\u00e9]]", {"\u00c1rbol", "caf\u00e9"}},
      {"[[A]]]]", {"A"}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(targets(text), expected) << text;

  const auto matches = find_links("ab[[C|d]]e");
  ASSERT_EQ(matches.size(), 1u);
  // Positions are bytes and the end lies one past the last bracket: the link starts after "ab" at
  // 2 and is seven bytes long, so it ends at 9.
  EXPECT_EQ(matches[0].begin, 2u);
  EXPECT_EQ(matches[0].end, 9u);
}

TEST(LinkContext, FiftyCharactersEachSideWithEllipsesWhereCut) {
  EXPECT_EQ(link_context("See [[A]] now", 4, 9), "See [[A]] now");
  const std::string side(50, 'x');
  // The accented letter takes two bytes, so the link starts at 2 + 50 = 52 and ends at 57. The
  // context counts characters: of the 51 on each side, 50 stay and the outermost gives way to an
  // ellipsis.
  const std::string text = "\u00e9" + side + "[[A]]" + side + "\u00e9";  // one character more each side
  EXPECT_EQ(link_context(text, 52, 57), "\u2026" + side + "[[A]]" + side + "\u2026");
  const std::string exact = side + "[[A]]" + side;
  EXPECT_EQ(link_context(exact, 50, 55), exact);
  EXPECT_EQ(link_context("one\n[[A]]\ntwo", 4, 9), "one [[A]] two");
}

class Links : public ::testing::Test {
 protected:
  LinksInfo links(const Uuid& id) { return get_links(sample.project, id); }
  SampleProject sample;
};

TEST_F(Links, OutgoingLinksAreListedOnceAndResolvedToTheOldestLiveTitle) {
  sample.add("Chapter One", sample.trash);  // older, but in the Trash
  const Uuid older = sample.add("Chapter One", sample.manuscript);
  // The same title once trimmed and lowered, but created a second later, so the link goes to the
  // earlier document.
  sample.add("  chapter ONE ", sample.manuscript);
  sample.add("Lost", sample.trash);
  const Uuid folder = sample.folder("Part", sample.manuscript);
  const Uuid self = sample.add("Self", folder,
                               "See [[ chapter one ]], [[CHAPTER ONE|again]] and [[Lost]].\n\n"
                               "[[Part]] holds [[self]]; [[ ]] [[Split\n\nlink]] [[Nowhere]]");
  const LinksInfo info = links(self);
  // The first two links name one title and give one entry, in the first spelling without its
  // spaces. A link to a trashed or missing title stays listed without a target, while the blank
  // one and the one split over two paragraphs are left out.
  const std::vector<OutgoingLink> expected = {
      {"chapter one", older}, {"Lost", std::nullopt}, {"Part", folder}, {"self", self}, {"Nowhere", std::nullopt}};
  EXPECT_EQ(info.outgoing, expected);
  EXPECT_TRUE(info.backlinks.empty());  // a document is never its own backlink
}

TEST_F(Links, BacklinksByLinkThenByRelation) {
  const Uuid target = sample.add("Harbour", sample.manuscript);
  const Uuid writer = sample.add("Writer", sample.manuscript, "To the [[harbour]], the [[Harbour|port]] and [[HARBOUR]].");
  const Uuid mara = sample.add("Mara", sample.manuscript, "Lives by the [[ Harbour ]].");
  // Both relations to the target give a row of their own, unlike several links in one document,
  // which share one row. The relation to the writer must not appear.
  sample.doc(mara).sheet = Sheet{"character", {}, {SheetRelation{{}, target, "home", {}, false, {}, {}, {}, {}},
                                                   SheetRelation{{}, writer, "friend", {}, false, {}, {}, {}, {}},
                                                   SheetRelation{{}, target, "work", {}, false, {}, {}, {}, {}}}};
  const Uuid gone = sample.add("Gone", sample.trash, "[[Harbour]]");
  sample.doc(gone).sheet = Sheet{"character", {}, {SheetRelation{{}, target, "old", {}, false, {}, {}, {}, {}}}};

  const std::vector<Backlink> expected = {
      {writer, "Writer", "link", "To the [[harbour]], the [[Harbour|port]] and [[HARBOUR]]. "},
      {mara, "Mara", "link", "Lives by the [[ Harbour ]]. "},
      {mara, "Mara", "relation", "home"},
      {mara, "Mara", "relation", "work"},
  };
  EXPECT_EQ(links(target).backlinks, expected);
}

// Trimmed, both the titles and the link targets here are empty and would compare equal, so blank
// names have to be ruled out before matching.
TEST_F(Links, ABlankTitleHasNoLinkBacklinks) {
  const Uuid blank = sample.add("   ", sample.manuscript);
  const Uuid other = sample.add("", sample.manuscript);
  sample.add("Linker", sample.manuscript, "[[ ]] and [[\t]]");
  EXPECT_TRUE(links(blank).backlinks.empty());
  EXPECT_TRUE(links(other).backlinks.empty());
}

TEST_F(Links, AnUnknownIdHasNoLinks) {
  sample.add("Linker", sample.manuscript, "[[Linker]]");
  const LinksInfo info = links(Uuid::new_v4());
  EXPECT_TRUE(info.outgoing.empty() && info.backlinks.empty());

  std::string out;
  json::Writer w(out);
  write_links_info(w, LinksInfo{{{"A", std::nullopt}}, {}});
  EXPECT_EQ(out, R"({"outgoing":[{"title":"A","target":null}],"backlinks":[]})");
}

}  // namespace
}  // namespace wrenmoor::testing
