// Reloading a file changed elsewhere and describing a conflict with it, with
// two computers sharing one folder.
#include "state/sync_conflict.h"

#include <gtest/gtest.h>

#include "session_fixture.h"
#include "project/model/plain_text.h"
#include "storage/archive/archive_loader.h"
#include "sync/marker.h"
#include "state/sync_reload.h"
#include "state/session_save.h"

namespace wrenmoor {
namespace {

using testing::chapter_id;
using testing::device_state;
using testing::edit_open_project;
using testing::install_from_file;
using testing::kDeviceA;
using testing::kDeviceB;
using testing::Sandbox;

// The laptop and the desktop have the same project open; the desktop is the
// other computer whose saves the laptop meets.
class TwoComputers : public ::testing::Test {
 protected:
  TwoComputers() {
    Project project = testing::sample_project("Novel", "common start");
    chapter = chapter_id(project);
    install_from_file(*laptop, project, path);
    install_from_file(*desktop, project, path);
  }

  // The desktop changes its project with `change` and saves it.
  template <class F>
  void desktop_saves(F&& change) {
    {
      auto session = desktop->session->write();
      change(*session->project);
      session->dirty = true;
    }
    ASSERT_TRUE(save_open_project(*desktop));
  }
  Document& on_laptop(const Uuid& id) { return *laptop->session->write()->project->find(id); }

  Sandbox box;
  std::unique_ptr<AppState> laptop = device_state(kDeviceA, "Laptop");
  std::unique_ptr<AppState> desktop = device_state(kDeviceB, "Desktop");
  std::filesystem::path path = box / "Novel.wmr";
  Uuid chapter;
};

TEST_F(TwoComputers, ReloadListsWhatChangedAndKeepsTheSession) {
  const Uuid draft = testing::draft_root(*laptop->session->read()->project);
  Uuid added, gone;
  {
    auto session = laptop->session->write();
    gone = add_document(*session->project, new_text_document("Zebra notes", draft, ""));
    session->project->session_added = 42;
    session->last_marker_write = Timestamp{1'700'000'000, 0};
    session->read_only = true;
  }
  ASSERT_TRUE(write_project_file(*laptop->session->read()->project, path));  // as if saved with "Zebra notes"
  testing::reopen_from_file(*desktop, path);
  desktop_saves([&](Project& p) {
    p.documents.erase(gone);
    p.find(chapter)->title = "Chapter One";
    added = add_document(p, new_text_document("aardvark", draft, "new"));
  });
  laptop->session->write()->pending_conflict = PendingConflict{};

  auto reloaded = reload_from_disk(*laptop);
  ASSERT_TRUE(reloaded) << reloaded.error().text();
  // The new title, the added title, the deleted document's open title; by
  // lower-cased title.
  EXPECT_EQ(reloaded->changed, (std::vector<std::string>{"aardvark", "Chapter One", "Zebra notes"}));
  EXPECT_EQ(write_reload_result(*reloaded), R"({"changed":["aardvark","Chapter One","Zebra notes"]})");
  auto session = laptop->session->read();
  EXPECT_EQ(session->project->find(chapter)->title, "Chapter One");
  EXPECT_TRUE(session->project->find(added));
  EXPECT_FALSE(session->dirty);
  EXPECT_TRUE(session->read_only);
  EXPECT_FALSE(session->pending_conflict);
  EXPECT_EQ(session->project->session_added, 42u);
  EXPECT_EQ(session->last_marker_write, (Timestamp{1'700'000'000, 0}));
  EXPECT_EQ(session->file_state, *read_file_state(path));
  EXPECT_EQ(session->merge_base, compute_fingerprints(*load_project_file(path)));
}

TEST_F(TwoComputers, ReloadRefusals) {
  // Unsaved changes are refused first, whatever the file holds.
  edit_open_project(*laptop, "unsaved");
  std::filesystem::remove(path);
  EXPECT_EQ(reload_from_disk(*laptop).error().text(), "there are unsaved changes");

  laptop->session->write()->dirty = false;
  EXPECT_EQ(reload_from_disk(*laptop).error().text().rfind("IO error: ", 0), 0u);

  // Another project under the same name: the session stays as it was.
  ASSERT_TRUE(write_project_file(testing::sample_project("Other"), path));
  const auto before = laptop->session->read()->file_state;
  EXPECT_EQ(reload_from_disk(*laptop).error().text(), "invalid project file: the file now holds a different project");
  EXPECT_EQ(laptop->session->read()->file_state, before);
  EXPECT_EQ(testing::open_chapter_text(*laptop), "unsaved");

  auto nothing = device_state(kDeviceA, "Laptop");
  EXPECT_EQ(reload_from_disk(*nothing).error().text(), "project not open");
}

TEST_F(TwoComputers, DescribingAConflictWithTheFile) {
  EXPECT_EQ(sync_conflict_diff(*laptop, chapter.to_string()).error().text(), "no conflict to compare");
  desktop_saves([&](Project& p) { testing::set_chapter_text(p, "common start, then theirs"); });
  edit_open_project(*laptop, "mine, then common start");

  auto conflict = get_sync_conflict(*laptop, std::nullopt);
  ASSERT_TRUE(conflict) << conflict.error().text();
  EXPECT_EQ(conflict->device_name, "Desktop");
  EXPECT_FALSE(conflict->copy_name);
  ASSERT_EQ(conflict->items.size(), 1u);
  EXPECT_EQ(conflict->items[0].change, ChangeKind::Both);
  EXPECT_TRUE(conflict->items[0].comparable);
  {
    auto session = laptop->session->read();
    ASSERT_TRUE(session->pending_conflict);
    EXPECT_EQ(session->pending_conflict->observed_state, *read_file_state(path));
    EXPECT_EQ(session->pending_conflict->other_prints, compute_fingerprints(*load_project_file(path)));
    EXPECT_TRUE(session->dirty);  // nothing else changes
  }

  // Theirs is the old text, this computer's the new one.
  auto diff = sync_conflict_diff(*laptop, chapter.to_string());
  ASSERT_TRUE(diff);
  std::string theirs, mine;
  EXPECT_TRUE(diff->members.empty());  // the text alone differs
  for (const DiffChunk& chunk : diff->text.chunks) {
    if (chunk.kind != ChunkKind::Insert) theirs += chunk.text;
    if (chunk.kind != ChunkKind::Delete) mine += chunk.text;
  }
  EXPECT_EQ(theirs, "common start, then theirs\n");
  EXPECT_EQ(mine, "mine, then common start\n");
  EXPECT_EQ(sync_conflict_diff(*laptop, "chapter").error().text(), "document not found: chapter");
  const Uuid stranger = Uuid::new_v4();
  EXPECT_EQ(sync_conflict_diff(*laptop, stranger.to_string()).error().text(),
            "document not found: " + stranger.to_string());

  // A refused description keeps the earlier one; cancelling drops it.
  EXPECT_FALSE(get_sync_conflict(*laptop, (box / "elsewhere" / "Novel copy.wmr").string()));
  EXPECT_TRUE(laptop->session->read()->pending_conflict);
  cancel_sync_conflict(*laptop);
  EXPECT_FALSE(laptop->session->read()->pending_conflict);
  EXPECT_EQ(sync_conflict_diff(*laptop, chapter.to_string()).error().text(), "no conflict to compare");
}

TEST_F(TwoComputers, TheBackupCountASaveWritesIsNoChangeOfThisComputer) {
  // The laptop keeps more backups than the project says and has saved once:
  // the file, and so the merge base, carry the settings' count.
  laptop->settings->write()->saving.backup_count = 12;
  edit_open_project(*laptop, "saved here");
  ASSERT_TRUE(save_open_project(*laptop));
  ASSERT_NE(laptop->session->read()->project->manifest.config.backup_count, 12u);
  testing::reopen_from_file(*desktop, path);
  desktop_saves([](Project& p) { p.manifest.name = "Renamed there"; });

  auto conflict = get_sync_conflict(*laptop, std::nullopt);
  ASSERT_TRUE(conflict) << conflict.error().text();
  ASSERT_EQ(conflict->items.size(), 1u);
  EXPECT_EQ(conflict->items[0].subject, ConflictSubject(ProjectPart::Settings));
  EXPECT_EQ(conflict->items[0].change, ChangeKind::RemoteOnly);
}

TEST_F(TwoComputers, DescribingAConflictCopy) {
  const auto copy = box / "Novel (Desktop 2024-05-01 1000).wmr";
  {
    Project theirs = *desktop->session->read()->project;
    testing::set_chapter_text(theirs, "in the copy");
    theirs.manifest.name = "Novel renamed in the copy";
    ASSERT_TRUE(write_project_file(theirs, copy));
  }
  ASSERT_TRUE(write_sync_marker_file(path, {*parse_uuid(kDeviceB), "Desktop", MarkerState::Open, Timestamp::now(), ""}));

  auto conflict = get_sync_conflict(*laptop, copy.string());
  ASSERT_TRUE(conflict) << conflict.error().text();
  EXPECT_EQ(conflict->device_name, "");  // only the file's conflict names the other computer
  EXPECT_EQ(conflict->copy_name, "Novel (Desktop 2024-05-01 1000).wmr");
  // No base: the text and the project's name both count as changed on both sides.
  ASSERT_EQ(conflict->items.size(), 2u);
  EXPECT_EQ(conflict->items[0].subject, ConflictSubject(chapter));
  EXPECT_EQ(conflict->items[0].change, ChangeKind::Both);
  EXPECT_EQ(conflict->items[1].subject, ConflictSubject(ProjectPart::Settings));
  EXPECT_EQ(conflict->items[1].change, ChangeKind::Both);
  EXPECT_EQ(laptop->session->read()->pending_conflict->copy_path, copy);
  EXPECT_FALSE(laptop->session->read()->pending_conflict->observed_state);

  EXPECT_EQ(get_sync_conflict(*laptop, path.string()).error().text(), "path not allowed: " + path.string());
  const auto foreign = box / "Novel (other).wmr";
  ASSERT_TRUE(write_project_file(testing::sample_project("Novel"), foreign));
  EXPECT_EQ(get_sync_conflict(*laptop, foreign.string()).error().text(),
            "invalid project file: the copy holds a different project");
  EXPECT_EQ(get_sync_conflict(*device_state(kDeviceA, "Laptop"), std::nullopt).error().text(), "project not open");

  // Equal versions: no items, and still a pending conflict.
  auto same = get_sync_conflict(*desktop, std::nullopt);
  ASSERT_TRUE(same);
  EXPECT_TRUE(same->items.empty());
  EXPECT_TRUE(desktop->session->read()->pending_conflict);
  EXPECT_EQ(write_sync_conflict(*same), R"({"device_name":"","copy_name":null,"items":[]})");
}

}  // namespace
}  // namespace wrenmoor
