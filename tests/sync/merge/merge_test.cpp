/*
 * Checks how two edited copies of one project are merged, with and without fingerprints of the
 * version both started from. The fixture builds a base, fingerprints it and copies it to local and
 * remote; the tests edit the copies and then call merge() or items(), which set them against the
 * stored prints. With prints, a change can be assigned to one side; without them there is just a
 * difference between two versions. A test that extends the base has to compute the prints and make
 * both copies again before it edits them. Reading choices from their names is tested separately,
 * without the fixture.
 */
#include "sync/merge/merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/model/binder.h"
#include "project/model/plain_text.h"
#include "writing/snapshots/snapshots.h"

namespace wrenmoor {
namespace {

// Both times lie after the 1'700'000'000 that the fixture gives its documents, by 100 and 200
// seconds. Where a document changed on both sides and no choice is given, the side with the later
// time is preferred.
const Timestamp kEarlier{1'700'000'100, 0};
const Timestamp kLater{1'700'000'200, 0};

// The document must exist. The plain text ends its paragraph with a newline, so a text set as
// "mine" is expected back as "mine\n".
std::string text_of(const Project& project, const Uuid& id) {
  return blocks_to_plain_text(project.find(id)->content.blocks);
}

// Changes the blocks and the time and nothing else; in particular word_count keeps its former
// value.
void edit(Project& project, const Uuid& id, const std::string& text, Timestamp at) {
  Document& document = *project.find(id);
  document.content.blocks = text_to_blocks(text);
  document.modified_at = at;
}

Snapshot snapshot_at(const Uuid& document, std::int64_t seconds) {
  return new_snapshot(document, "kept", "title", RichDoc{text_to_blocks("old text")}, Timestamp{seconds, 0});
}

// A base version both computers started from: a folder with a chapter, a
// second chapter, and the merge base taken from it.
class MergeTest : public ::testing::Test {
 protected:
  MergeTest() {
    draft = *find_root(base, DocumentKind::DraftRoot);
    folder = add_document(base, new_document("Part One", DocumentKind::Folder, draft));
    chapter = add_document(base, new_text_document("Chapter 1", folder, "as it was"));
    second = add_document(base, new_text_document("Chapter 2", draft, "second as it was"));
    // Overwrites the creation times with one fixed past time; otherwise the documents could be
    // newer than kEarlier and kLater, and the comparison of times would depend on the day the test
    // runs.
    for (auto& [id, document] : base.documents) document.modified_at = Timestamp{1'700'000'000, 0};
    // Taken when the base is complete and before the copies are edited, so a document left alone
    // in a copy still matches its print.
    prints = compute_fingerprints(base);
    local = base;
    remote = base;
  }

  // A null base means that no common version is known. The result is a separate project, so a test
  // can merge the same two sides several times with different choices. The last argument becomes
  // the name of snapshots that hold a version set aside.
  Project merge(const MergeChoices& choices = {}, bool with_base = true) {
    return merge_conflict_copy(local, remote, with_base ? &prints : nullptr, choices, "Version from Desktop");
  }
  // Both sides are fingerprinted anew on each call, so the items reflect the edits made so far,
  // while prints stays at the base.
  std::vector<ConflictItem> items(bool with_base = true) {
    const auto l = compute_fingerprints(local), r = compute_fingerprints(remote);
    return build_conflict_items({local, l}, {remote, r}, with_base ? &prints : nullptr);
  }

  Project base = new_project(new_project_manifest("Novel", std::nullopt, "blank", "General"));
  Uuid draft, folder, chapter, second;
  SyncFingerprints prints;
  Project local, remote;
};

TEST_F(MergeTest, OneSidedChangesApplyAndBothSidedOnesFollowTheChoice) {
  edit(local, chapter, "mine", kLater);       // here only
  edit(remote, second, "theirs", kLater);     // there only
  const Uuid added_there = add_document(remote, new_text_document("Chapter 3", draft, "new there"));
  const Uuid added_here = add_document(local, new_text_document("Notes", draft, "new here"));

  const Project merged = merge();
  EXPECT_EQ(text_of(merged, chapter), "mine\n");
  EXPECT_EQ(text_of(merged, second), "theirs\n");
  EXPECT_EQ(text_of(merged, added_there), "new there\n");
  EXPECT_EQ(text_of(merged, added_here), "new here\n");
  // The project keeps this side's modification time even though documents were taken from the
  // other side.
  EXPECT_EQ(merged.manifest.modified_at, local.manifest.modified_at);

  // Changed on both: no choice follows the later version, a choice wins.
  edit(local, second, "mine too", kEarlier);
  // The other side's edit is stamped 1'700'000'200 and this one's 1'700'000'100, so the other text
  // is the one suggested.
  EXPECT_EQ(text_of(merge(), second), "theirs\n");
  MergeChoices keep_mine;
  keep_mine.documents[second] = MergeChoice::Local;
  EXPECT_EQ(text_of(merge(keep_mine), second), "mine too\n");
  // Choices for items not changed on both sides, or for no item, change nothing.
  MergeChoices stray;
  // The chapter was changed here only, so there is no conflict for the choice to settle and "mine"
  // stays.
  stray.documents[chapter] = MergeChoice::Remote;
  stray.documents[Uuid::new_v4()] = MergeChoice::Remote;
  EXPECT_EQ(text_of(merge(stray), chapter), "mine\n");
}

TEST_F(MergeTest, BothKeepsThisTextAndTheOtherAsOneSnapshot) {
  edit(local, chapter, "mine", kLater);
  // The title is a change of its own, made on one side, so it is merged apart from the text on
  // which both sides disagree.
  remote.find(chapter)->title = "Chapter One";
  edit(remote, chapter, "theirs", kEarlier);
  MergeChoices both;
  both.documents[chapter] = MergeChoice::Both;

  const Project merged = merge(both);
  EXPECT_EQ(text_of(merged, chapter), "mine\n");
  EXPECT_EQ(merged.find(chapter)->title, "Chapter One");  // renamed there only
  // The text that lost becomes a snapshot of the same document. It carries the title the document
  // had on the other side, and its name is the label handed to the merge.
  const auto& snapshots = merged.snapshots.at(chapter);
  ASSERT_EQ(snapshots.size(), 1u);
  EXPECT_EQ(snapshots[0].name, "Version from Desktop");
  EXPECT_EQ(snapshots[0].title, "Chapter One");
  EXPECT_EQ(blocks_to_plain_text(snapshots[0].content.blocks), "theirs\n");
  EXPECT_EQ(snapshots[0].document_id, chapter);
}

TEST_F(MergeTest, BothIsRefusedWhereNothingCouldHoldTheOtherVersion) {
  local.find(folder)->synopsis = "mine";
  remote.find(folder)->synopsis = "theirs";
  local.manifest.name = "Mine";
  remote.manifest.name = "Theirs";
  // These items describe the state before the deletion further down; that part calls items() again
  // because both sides have changed by then.
  const auto conflict = items();

  MergeChoices folder_both;
  folder_both.documents[folder] = MergeChoice::Both;
  EXPECT_EQ(check_merge_choices(conflict, folder_both).error().text(),
            "cannot keep both versions of “Part One”: only a text can keep the other version as a snapshot; choose "
            "one of the two");
  MergeChoices settings_both;
  settings_both.parts[ProjectPart::Settings] = MergeChoice::Both;
  EXPECT_FALSE(check_merge_choices(conflict, settings_both));
  // Leaving conflicts without a choice is allowed: the merge then uses its own suggestion for
  // each.
  EXPECT_TRUE(check_merge_choices(conflict, {}));

  // Where one side deleted it, "both" keeps the version that exists.
  remote.documents.erase(second);
  edit(local, second, "mine", kLater);
  MergeChoices deleted_both;
  deleted_both.documents[second] = MergeChoice::Both;
  // The document is a text changed here and gone there, so there is one version and nothing to set
  // aside; the check therefore accepts "both".
  EXPECT_TRUE(check_merge_choices(items(), deleted_both));
  EXPECT_EQ(text_of(merge(deleted_both), second), "mine\n");
}

TEST_F(MergeTest, DeletionsOnTheOtherSide) {
  // Deleted there and untouched here: gone, whatever the choices say.
  remote.documents.erase(second);
  // A snapshot added here does not count as a change to the document, so the deletion still stands
  // and takes the snapshots along.
  local.snapshots[second].push_back(snapshot_at(second, 10));
  MergeChoices keep;
  keep.documents[second] = MergeChoice::Local;
  Project merged = merge(keep);
  EXPECT_FALSE(merged.find(second));
  EXPECT_FALSE(merged.snapshots.contains(second));

  // Deleted there and changed here: "remote" deletes it.
  edit(local, second, "mine", kLater);
  MergeChoices take_theirs;
  take_theirs.documents[second] = MergeChoice::Remote;
  EXPECT_FALSE(merge(take_theirs).find(second));
  EXPECT_TRUE(merge().find(second));  // suggested: the side that has it
}

TEST_F(MergeTest, ADocumentWhoseFolderWasDeletedHereGoesUnderTheManuscript) {
  // Both go from this side: the folder, which the other side leaves as it was, and the chapter,
  // which the other side edits. The first deletion stands, the second meets a change and loses to
  // it, so the chapter comes back without its folder.
  local.documents.erase(chapter);
  local.documents.erase(folder);
  edit(remote, chapter, "theirs", kLater);  // deleted here, changed there
  // A new child is no change to the folder itself, so it does not bring the deleted folder back.
  const Uuid late = add_document(remote, new_text_document("Late scene", folder, "added there"));

  const Project merged = merge();
  ASSERT_TRUE(merged.find(chapter));
  EXPECT_FALSE(merged.find(folder));
  EXPECT_EQ(merged.find(chapter)->parent, draft);
  EXPECT_EQ(merged.find(late)->parent, draft);
  std::vector<std::string> order;
  for (const Document* child : sorted_children(merged, draft)) order.push_back(child->title + ":" + std::to_string(child->order));
  // Chapter 2 closes the gap left by the folder and becomes 0. The two documents that lost their
  // parent are added behind it in their former order, as 1 and 2.
  EXPECT_EQ(order, (std::vector<std::string>{"Chapter 2:0", "Chapter 1:1", "Late scene:2"}));
}

TEST_F(MergeTest, UnionsOfSnapshotsPicturesDictionaryAndHistory) {
  // The same snapshot goes into both lists and must come out once. The lists are given newest
  // first, while the merged one is expected oldest first.
  const Snapshot shared = snapshot_at(chapter, 20);
  local.snapshots[chapter] = {snapshot_at(chapter, 30), shared};
  remote.snapshots[chapter] = {shared, snapshot_at(chapter, 10)};
  remote.snapshots[second] = {snapshot_at(second, 5)};
  // Both sides hold different bytes under one picture id, and one id can keep one picture: this
  // side's stays. A picture known just to the other side is added.
  const Uuid picture = Uuid::new_v4();
  local.assets[picture] = {{1, 2, 3}, "image/png", "here.png"};
  remote.assets[picture] = {{9, 9}, "image/png", "there.png"};
  const Uuid their_picture = Uuid::new_v4();
  remote.assets[their_picture] = {{4}, "image/gif", "new.gif"};
  local.dictionary = {"Aldous", "Brennan"};
  remote.dictionary = {"Brennan", "Carrow"};
  // For a day known to both sides the larger of each number is kept: 120 from 120 and 80, 9 from 4
  // and 9. Adding them would count twice whatever both copies already shared.
  local.stats[Date{2024, 5, 1}] = {120, 4};
  remote.stats[Date{2024, 5, 1}] = {80, 9};
  remote.stats[Date{2024, 5, 2}] = {33, 1};

  const Project merged = merge();
  std::vector<std::int64_t> times;
  for (const Snapshot& s : merged.snapshots.at(chapter)) times.push_back(s.created_at.seconds);
  EXPECT_EQ(times, (std::vector<std::int64_t>{10, 20, 30}));
  EXPECT_EQ(merged.snapshots.at(second).size(), 1u);
  EXPECT_EQ(merged.assets.at(picture).file_name, "here.png");
  EXPECT_EQ(merged.assets.at(their_picture).file_name, "new.gif");
  EXPECT_EQ(merged.dictionary, (PersonalDictionary{"Aldous", "Brennan", "Carrow"}));
  EXPECT_EQ(merged.stats.at(Date{2024, 5, 1}), (DayStats{120, 9}));
  EXPECT_EQ(merged.stats.at(Date{2024, 5, 2}), (DayStats{33, 1}));
}

TEST_F(MergeTest, ProjectLevelPartsAreTakenOnlyWhenOnlyTheOtherSideChangedThemOrByChoice) {
  remote.manifest.name = "Novel (final)";  // there only: taken
  remote.manifest.config.project_word_goal = 90000;
  // Each side adds a different event, so the timeline differs from the base on both sides. Project
  // parts are taken whole: the result is one side's list, not a union of the two.
  local.timeline.push_back({Uuid::new_v4(), "Here", "", "", "", "", "", std::nullopt, {}});  // both changed
  remote.timeline.push_back({Uuid::new_v4(), "There", "", "", "", "", "", std::nullopt, {}});
  remote.collections.push_back({Uuid::new_v4(), "Theirs", "", CollectionKind::Manual, {}, {}});  // there only

  Project merged = merge();
  EXPECT_EQ(merged.manifest.name, "Novel (final)");
  EXPECT_EQ(merged.manifest.config.project_word_goal, 90000u);
  EXPECT_EQ(merged.manifest.project_id, local.manifest.project_id);
  EXPECT_EQ(merged.collections, remote.collections);
  EXPECT_EQ(merged.timeline, local.timeline);  // both changed: this computer's by default
  MergeChoices theirs;
  // The object is used again below with a second choice added, so the timeline choice also applies
  // to the merge without a base.
  theirs.parts[ProjectPart::Timeline] = MergeChoice::Remote;
  EXPECT_EQ(merge(theirs).timeline, remote.timeline);

  // A conflict copy has no base: every part stays unless chosen.
  merged = merge({}, false);
  // The other side alone renamed the project, but without a base that cannot be told from a rename
  // here, so this side's name stays.
  EXPECT_EQ(merged.manifest.name, "Novel");
  EXPECT_EQ(merged.collections, local.collections);
  theirs.parts[ProjectPart::Settings] = MergeChoice::Remote;
  merged = merge(theirs, false);
  EXPECT_EQ(merged.manifest.name, "Novel (final)");
  EXPECT_EQ(merged.timeline, remote.timeline);
  // No choice names the collections, so they stay as they are here although the two sides differ.
  EXPECT_EQ(merged.collections, local.collections);
}

// What each side did to the four documents of the reported loss: this side
// typed into all of them (and saved later), the other gave X notes and a
// synopsis, Y a comment, Z a picture and W a new title.
TEST_F(MergeTest, MembersChangedOnOneSideComeFromThatSideWhateverTheChoice) {
  const Uuid x = chapter, y = second;
  const Uuid z = add_document(base, new_text_document("Z", draft, "z as it was"));
  const Uuid w = add_document(base, new_text_document("W", draft, "w as it was"));
  Comment old_note{Uuid::new_v4(), "an old comment", false, kEarlier, kEarlier};
  base.find(y)->comments.push_back(old_note);
  // The base gained two documents and a comment after the fixture was set up. With the old prints
  // these would look like additions made by both sides.
  prints = compute_fingerprints(base);
  local = base;
  remote = base;
  for (const Uuid& id : {x, y, z, w}) edit(local, id, "typed here", kLater);
  remote.find(x)->notes = "notes there";
  remote.find(x)->synopsis = "synopsis there";
  // Makes the other side's version the older one, so its notes and synopsis have to arrive
  // although the suggestion favours this side.
  remote.find(x)->modified_at = kEarlier;
  const Comment comment{Uuid::new_v4(), "a comment there", false, kEarlier, kEarlier};
  remote.find(y)->comments.push_back(comment);
  const ImageAttachment picture{Uuid::new_v4(), "map.png", "image/png", 240, 180, kEarlier};
  remote.find(z)->attachments.push_back(picture);
  remote.find(w)->title = "W renamed";

  const auto described = items();
  // The item is dereferenced without a check for the end; x was changed on both sides, so it has
  // to be listed.
  const auto& x_item = *std::find_if(described.begin(), described.end(), [&](const ConflictItem& i) {
    return i.subject == ConflictSubject{x};
  });
  // The document as a whole counts as changed on both sides, while each of its members changed on
  // just one. A merge that looked no further than the document would drop one side's work.
  EXPECT_EQ(x_item.change, ChangeKind::Both);
  EXPECT_EQ(x_item.members, (std::vector<MemberChange>{{DocumentMember::Text, ChangeKind::LocalOnly},
                                                        {DocumentMember::Synopsis, ChangeKind::RemoteOnly},
                                                        {DocumentMember::Notes, ChangeKind::RemoteOnly}}));
  // No member was changed by both sides, so there is nothing for a choice to decide: all three
  // choices, given or not, must lead to the same result.
  for (MergeChoice choice : {MergeChoice::Local, MergeChoice::Remote, MergeChoice::Both}) {
    for (bool given : {false, true}) {
      MergeChoices choices;
      if (given)
        for (const Uuid& id : {x, y, z, w}) choices.documents[id] = choice;
      const Project merged = merge(choices);
      SCOPED_TRACE(std::string(merge_choice_name(choice)) + (given ? " given" : " suggested"));
      for (const Uuid& id : {x, y, z, w}) EXPECT_EQ(text_of(merged, id), "typed here\n");
      EXPECT_EQ(merged.find(x)->notes, "notes there");
      EXPECT_EQ(merged.find(x)->synopsis, "synopsis there");
      // Comments are matched one by one: the old one, present on both sides, appears once and the
      // new one follows it.
      EXPECT_EQ(merged.find(y)->comments, (std::vector<Comment>{old_note, comment}));
      EXPECT_EQ(merged.find(z)->attachments, std::vector<ImageAttachment>{picture});
      EXPECT_EQ(merged.find(w)->title, "W renamed");
      EXPECT_EQ(merged.find(x)->modified_at, kLater);
      // The edit helper leaves word_count alone, so the 2 has to be counted from the merged text
      // "typed here".
      EXPECT_EQ(merged.find(x)->word_count, 2u);
      EXPECT_TRUE(merged.snapshots.empty());  // nothing of either side was set aside
    }
  }
}

TEST_F(MergeTest, AMemberChangedOnBothSidesFollowsTheChoiceAndTheOtherVersionIsKept) {
  edit(local, chapter, "mine", kLater);
  local.find(chapter)->notes = "my notes";
  edit(remote, chapter, "theirs", kEarlier);
  remote.find(chapter)->notes = "their notes";
  remote.find(chapter)->synopsis = "their synopsis";  // there only
  local.find(chapter)->status = "Revised";             // here only

  // An empty choice means that none is passed to the merge. The kept_ fields describe the version
  // that loses and should be found in the snapshot.
  struct Case {
    std::optional<MergeChoice> choice;
    std::string text, notes, kept_text, kept_notes;
  };
  const std::vector<Case> cases = {
      {std::nullopt, "mine\n", "my notes", "theirs\n", "their notes"},  // suggested: this side, the later
      {MergeChoice::Local, "mine\n", "my notes", "theirs\n", "their notes"},
      {MergeChoice::Both, "mine\n", "my notes", "theirs\n", "their notes"},
      {MergeChoice::Remote, "theirs\n", "their notes", "mine\n", "my notes"},
  };
  // Text and notes changed on both sides and follow the choice together. Synopsis and status
  // changed on one side each, so they come out the same in all four cases.
  for (const Case& c : cases) {
    MergeChoices choices;
    if (c.choice) choices.documents[chapter] = *c.choice;
    const Project merged = merge(choices);
    const Document& d = *merged.find(chapter);
    SCOPED_TRACE(c.choice ? std::string(merge_choice_name(*c.choice)) : "none");
    EXPECT_EQ(text_of(merged, chapter), c.text);
    EXPECT_EQ(d.notes, c.notes);
    EXPECT_EQ(d.synopsis, "their synopsis");
    EXPECT_EQ(d.status, "Revised");
    // One snapshot holds the losing text and notes together. It is made for "local" and "remote"
    // as well, not just for "both", so picking a side never discards the other version.
    ASSERT_EQ(merged.snapshots.at(chapter).size(), 1u);
    const Snapshot& kept = merged.snapshots.at(chapter)[0];
    EXPECT_EQ(blocks_to_plain_text(kept.content.blocks), c.kept_text);
    EXPECT_EQ(kept.notes, c.kept_notes);
    // The name is the label passed to the merge, whichever side's version was set aside.
    EXPECT_EQ(kept.name, "Version from Desktop");
  }
  // Without a base (a conflict copy) every member that differs is set aside the same way.
  const Project copy_merged = merge({}, false);
  // With the base, the synopsis was a change made there and was taken. Without it, an empty and a
  // filled synopsis merely differ, so the later side's empty one stays and the other goes into the
  // snapshot.
  const Snapshot& kept = copy_merged.snapshots.at(chapter)[0];
  EXPECT_EQ(kept.synopsis, "their synopsis");
  EXPECT_EQ(copy_merged.find(chapter)->synopsis, "");
}

TEST_F(MergeTest, CommentsAreUnitedByIdAgainstTheBase) {
  const Comment kept{Uuid::new_v4(), "kept", false, kEarlier, kEarlier};
  const Comment deleted_there{Uuid::new_v4(), "deleted there", false, kEarlier, kEarlier};
  const Comment edited_here{Uuid::new_v4(), "edited here", false, kEarlier, kEarlier};
  base.find(chapter)->comments = {kept, deleted_there, edited_here};
  prints = compute_fingerprints(base);
  local = base;
  remote = base;
  edit(local, chapter, "mine", kLater);
  // Index 2 is edited_here. It keeps its id, so the merge sees a changed comment and not a new
  // one.
  local.find(chapter)->comments[2].text = "edited here, again";
  const Comment new_here{Uuid::new_v4(), "new here", false, kLater, kLater};
  local.find(chapter)->comments.push_back(new_here);
  // Position 1 is deleted_there, which this side still has unchanged.
  remote.find(chapter)->comments.erase(remote.find(chapter)->comments.begin() + 1);
  const Comment new_there{Uuid::new_v4(), "new there", false, kLater, kLater};
  remote.find(chapter)->comments.push_back(new_there);

  const Project merged = merge();
  std::vector<std::string> texts;
  for (const Comment& c : merged.find(chapter)->comments) texts.push_back(c.text);
  // The comment deleted there is gone because the base shows it was once on both sides; without a
  // base it could just as well be new here. The edited one keeps this side's wording, and the
  // additions follow, first from here, then from there.
  EXPECT_EQ(texts, (std::vector<std::string>{"kept", "edited here, again", "new here", "new there"}));
}

TEST(ReadMergeChoices, NamesAreDocumentIdsOrPartKeys) {
  // The first two names below are this id in other spellings, one in braces and capitals, one
  // without hyphens. Both lead to the same document, and the later entry wins: Remote replaces
  // Both.
  const Uuid id = *parse_uuid("0e0d5a4b-77c1-4f7e-9f3e-4b0e4a9d7c11");
  auto choices = read_merge_choices({{"{0E0D5A4B-77C1-4F7E-9F3E-4B0E4A9D7C11}", MergeChoice::Both},
                                     {"0e0d5a4b77c14f7e9f3e4b0e4a9d7c11", MergeChoice::Remote},
                                     {"timeline", MergeChoice::Remote}});
  ASSERT_TRUE(choices);
  EXPECT_EQ(choices->documents, (std::map<Uuid, MergeChoice>{{id, MergeChoice::Remote}}));
  EXPECT_EQ(choices->parts, (std::map<ProjectPart, MergeChoice>{{ProjectPart::Timeline, MergeChoice::Remote}}));
  // A name that is neither an id nor a part key fails the whole call, and the message repeats the
  // name as it was given.
  EXPECT_EQ(read_merge_choices({{"chapter-1", MergeChoice::Local}}).error().text(), "document not found: chapter-1");
}

}  // namespace
}  // namespace wrenmoor
