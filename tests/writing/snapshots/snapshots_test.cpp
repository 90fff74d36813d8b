/*
 * Checks the snapshots of a document: taking, listing, renaming, deleting and restoring them. They
 * lie in project.snapshots under the document's id, in the order they were taken. The calls get
 * the time passed in, so the tests can compare exact stamps, and a change also stamps the
 * manifest. A call that fails returns a BinderError and leaves records and manifest alone.
 */
#include "writing/snapshots/snapshots.h"

#include <gtest/gtest.h>

#include "../time_zone.h"
#include "project/model/manifest.h"
#include "project/model/plain_text.h"
#include "writing/stats/word_history.h"

namespace wrenmoor {
namespace {

// Starts each test with a fresh project holding a three-word text document and a folder, both
// under the manuscript root. The blanks in "  Chapter " are meant: they show that titles are
// copied untrimmed.
class Snapshots : public ::testing::Test {
 protected:
  Snapshots() : project(new_project(new_project_manifest("Book", std::nullopt, "blank", "General"))) {
    manuscript = *find_root(project, DocumentKind::DraftRoot);
    text = add_document(project, new_text_document("  Chapter ", manuscript, "one two three"));
    folder = add_document(project, new_document("Part", DocumentKind::Folder, manuscript));
  }

  void set_text(std::string_view words) {
    Document& d = *project.find(text);
    d.content.blocks = text_to_blocks(words);
    // The word count is stored in the document, so it has to be refreshed whenever the blocks are
    // set directly.
    refresh_word_count(d);
  }
  std::string text_now() { return blocks_to_plain_text(project.find(text)->content.blocks); }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    // Indexing the map adds an empty entry when there is none. A test that asks whether the entry
    // is gone must therefore not call this first.
    for (const Snapshot& s : project.snapshots[text]) out.push_back(s.name);
    return out;
  }

  Project project;
  Uuid manuscript, text, folder;
  const Timestamp t1{1740819941, 0};  // 2025-03-01T09:05:41Z
  // 59 seconds after t1, so it sorts as newer.
  const Timestamp t2{1740820000, 0};
};

TEST_F(Snapshots, TakeCopiesTitleAndContentAndStampsTheProject) {
  // The name loses its blanks at both ends, the no-break space and the tab included.
  auto meta = take_snapshot(project, text, " \u00a0First\t", t1);
  ASSERT_TRUE(meta);
  EXPECT_EQ(meta->name, "First");
  EXPECT_EQ(meta->title, "  Chapter ");  // the title as it was
  EXPECT_EQ(meta->word_count, 3u);
  EXPECT_EQ(meta->created_at, t1);
  EXPECT_EQ(project.manifest.modified_at, t1);
  set_text("changed later");
  const Snapshot* stored = find_snapshot(project, text, meta->id);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(blocks_to_plain_text(stored->content.blocks), "one two three\n");  // an independent copy
  EXPECT_EQ(snapshot_meta(*stored), *meta);

  // Folders can have snapshots, even nameless ones, but roots cannot.
  EXPECT_TRUE(take_snapshot(project, folder, "", t1));
  EXPECT_EQ(take_snapshot(project, manuscript, "x", t1).error(), BinderError::wrong_kind());
  const Uuid missing = Uuid::new_v4();
  EXPECT_EQ(take_snapshot(project, missing, "x", t1).error(), BinderError::not_found(missing));
}

// "b" is newest; "a" and "c" share a time, so a sort that is not stable could swap them. A
// document without snapshots and a root both give an empty list and no error.
TEST_F(Snapshots, ListIsNewestFirstWithEqualTimesInStoredOrder) {
  EXPECT_TRUE(list_snapshot_metas(project, text).empty());
  EXPECT_TRUE(list_snapshot_metas(project, manuscript).empty());
  take_snapshot(project, text, "a", t1);
  take_snapshot(project, text, "b", t2);
  take_snapshot(project, text, "c", t1);
  std::vector<std::string> order;
  for (const SnapshotMeta& row : list_snapshot_metas(project, text)) order.push_back(row.name);
  EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "c"}));
}

TEST_F(Snapshots, RenameAndDelete) {
  const Uuid first = take_snapshot(project, text, "first", t1)->id;
  const Uuid second = take_snapshot(project, text, "second", t1)->id;
  const Uuid unknown = Uuid::new_v4();

  // A name of blanks is stored as empty and not refused.
  ASSERT_TRUE(rename_snapshot_record(project, text, first, "   ", t2));
  EXPECT_EQ(names(), (std::vector<std::string>{"", "second"}));
  EXPECT_EQ(project.manifest.modified_at, t2);
  EXPECT_EQ(rename_snapshot_record(project, text, unknown, "x").error(), BinderError::not_found(unknown));
  // The id exists, but under another document, and so counts as not found there.
  EXPECT_EQ(rename_snapshot_record(project, folder, first, "x").error(), BinderError::not_found(first));

  const Project before = project;
  EXPECT_EQ(delete_snapshot_record(project, text, unknown).error(), BinderError::not_found(unknown));
  EXPECT_EQ(project.snapshots, before.snapshots);
  EXPECT_EQ(project.manifest, before.manifest);
  // Every record with the id goes; the entry goes with the last one.
  project.snapshots[text].push_back(project.snapshots[text][0]);
  ASSERT_TRUE(delete_snapshot_record(project, text, first));
  EXPECT_EQ(names(), (std::vector<std::string>{"second"}));
  ASSERT_TRUE(delete_snapshot_record(project, text, second));
  EXPECT_FALSE(project.snapshots.contains(text));
}

TEST_F(Snapshots, RestorePutsTheContentBackAfterAnAutomaticSnapshot) {
  // 09:05 in UTC is 23:05 in this zone, so the expected name shows that the time in it is written
  // in UTC.
  const testing::ScopedTimeZone zone("Pacific/Kiritimati");  // UTC+14: another local date
  const Uuid unnamed = take_snapshot(project, text, "", t1)->id;
  const Uuid named = take_snapshot(project, text, "Draft 2", t1)->id;
  set_text("five words are here now");
  project.find(text)->title = "Renamed";
  // Gives the history something to lose: the text went from three words to five. Going back to
  // three must not be booked as two words removed, so the statistics and session count are
  // compared with these copies.
  record_word_delta(project, text, 2, Date{2025, 3, 1});
  const WritingStats history = project.stats;
  const std::uint32_t session_added = project.session_added;

  ASSERT_TRUE(restore_snapshot_content(project, text, unnamed, t2));
  const Document& restored = *project.find(text);
  EXPECT_EQ(text_now(), "one two three\n");
  EXPECT_EQ(restored.word_count, 3u);
  EXPECT_EQ(restored.title, "Renamed");
  EXPECT_EQ(restored.modified_at, t2);
  EXPECT_EQ(project.manifest.modified_at, t2);
  EXPECT_EQ(project.stats, history);
  EXPECT_EQ(project.session_added, session_added);
  // The state just before is kept, after the restored snapshot.
  const Snapshot& automatic = project.snapshots[text].back();
  EXPECT_EQ(automatic.name, "Before restoring \u201c2025-03-01 09:05\u201d");
  EXPECT_EQ(automatic.title, "Renamed");
  EXPECT_EQ(blocks_to_plain_text(automatic.content.blocks), "five words are here now\n");

  // The text already equals this snapshot, and an automatic one is taken all the same.
  ASSERT_TRUE(restore_snapshot_content(project, text, named, t2));
  EXPECT_EQ(names(), (std::vector<std::string>{"", "Draft 2", "Before restoring \u201c2025-03-01 09:05\u201d",
                                               "Before restoring \u201cDraft 2\u201d"}));
}

TEST_F(Snapshots, RestoreFailsWholeWhenTheAutomaticSnapshotCannotBeTaken) {
  const Uuid id = take_snapshot(project, text, "", t1)->id;
  const Uuid unknown = Uuid::new_v4();
  EXPECT_EQ(restore_snapshot_content(project, text, unknown).error(), BinderError::not_found(unknown));
  // The records of a document that is gone stay until a save drops them.
  project.documents.erase(text);
  // The record is still found, but there is no document to copy first. The restore has to stop
  // there, before anything is stamped or added.
  const Project before = project;
  EXPECT_EQ(restore_snapshot_content(project, text, id).error(), BinderError::not_found(text));
  EXPECT_EQ(project.snapshots, before.snapshots);
  EXPECT_EQ(project.manifest, before.manifest);
}

TEST_F(Snapshots, MetaRowsInTheirMemberOrder) {
  // Built directly and not stored in the project, since the row depends on the snapshot alone.
  Snapshot s = new_snapshot(text, "n", "T", project.find(text)->content, t1);
  EXPECT_EQ(serialize_snapshot_list({snapshot_meta(s)}),
            R"([{"id":")" + s.id.to_string() + R"(","document_id":")" + text.to_string() +
                R"(","name":"n","title":"T","created_at":"2025-03-01T09:05:41Z","word_count":3}])");
}

}  // namespace
}  // namespace wrenmoor
