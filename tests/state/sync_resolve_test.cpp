/*
 * Two devices open the same project file, are driven into a conflict over it, and one of them then
 * resolves it. Describing a conflict leaves a pending record in the session: the other project,
 * its fingerprints, the file state seen and the fingerprints of the open project at that moment. A
 * resolve needs that record and an open project that still matches it. It then installs the merge
 * in the session and, unless the session is read-only, saves it. The tests therefore look at two
 * places afterwards: the file loaded again from disk, and the session's dirty flag, file state and
 * merge base.
 */
#include "state/sync_resolve.h"

#include <gtest/gtest.h>

#include "session_fixture.h"
#include "project/model/plain_text.h"
#include "storage/archive/archive_loader.h"
#include "state/sync_conflict.h"
#include "sync/marker.h"
#include "state/session_save.h"

namespace wrenmoor {
namespace {

using testing::chapter_id;
using testing::chapter_text;
using testing::device_state;
using testing::edit_open_project;
using testing::install_from_file;
using testing::kDeviceA;
using testing::kDeviceB;
using testing::open_chapter_text;
using testing::Sandbox;

constexpr const char* kChanged = "the project file was changed on another computer";

// The laptop edited the chapter while the desktop saved another text of it
// and a new scene; the laptop has described the conflict with the file.
class ConflictWithTheFile : public ::testing::Test {
 protected:
  // Both devices install the same file before either edits, which gives them a common merge base.
  // The desktop must save first, so that the laptop's save is the one refused with kChanged and
  // the laptop is the one left with unsaved text to merge.
  ConflictWithTheFile() {
    Project project = testing::sample_project("Novel", "common start");
    chapter = chapter_id(project);
    draft = testing::draft_root(project);
    install_from_file(*laptop, project, path);
    install_from_file(*desktop, project, path);
    {
      // The braces end this write access before the save below works on the same session. The
      // project is edited directly, so the dirty flag is set by hand.
      auto session = desktop->session->write();
      testing::set_chapter_text(*session->project, "theirs");
      scene = add_document(*session->project, new_text_document("Scene", draft, "new there"));
      session->dirty = true;
    }
    EXPECT_TRUE(save_open_project(*desktop));
    edit_open_project(*laptop, "mine");
    EXPECT_EQ(save_open_project(*laptop).error().text(), kChanged);
    EXPECT_TRUE(get_sync_conflict(*laptop, std::nullopt));
  }

  // The scene needs no choice: it exists on the desktop's side alone, and the merge brings it in
  // without being asked.
  MergeChoices keep_both() const {
    MergeChoices choices;
    choices.documents[chapter] = MergeChoice::Both;
    return choices;
  }

  // Members are initialised in this order, so box has to stand before path, which is built from
  // it.
  Sandbox box;
  std::unique_ptr<AppState> laptop = device_state(kDeviceA, "Laptop");
  std::unique_ptr<AppState> desktop = device_state(kDeviceB, "Desktop");
  std::filesystem::path path = box / "Novel.wmr";
  Uuid chapter, draft, scene;
};

// With Both, the laptop's "mine" stays as the chapter's text and the desktop's "theirs" becomes
// its one snapshot.
TEST_F(ConflictWithTheFile, MergesAndSavesOverTheVersionCompared) {
  ASSERT_TRUE(resolve_sync_conflict(*laptop, keep_both(), "Version from Desktop"));

  auto on_disk = load_project_file(path);
  ASSERT_TRUE(on_disk);
  EXPECT_EQ(chapter_text(*on_disk), "mine");
  EXPECT_TRUE(on_disk->find(scene));
  ASSERT_EQ(on_disk->snapshots.at(chapter).size(), 1u);
  EXPECT_EQ(blocks_to_plain_text(on_disk->snapshots.at(chapter)[0].content.blocks), "theirs\n");
  auto session = laptop->session->read();
  EXPECT_FALSE(session->dirty);
  EXPECT_FALSE(session->pending_conflict);
  EXPECT_EQ(session->file_state, *read_file_state(path));
  // The merge base moves to what was just written, so later changes are measured from the merged
  // project and not from "common start".
  EXPECT_EQ(session->merge_base, compute_fingerprints(*on_disk));
  EXPECT_EQ(read_sync_marker(path)->device_id, *parse_uuid(kDeviceA));
}

// Three refusals in turn: a stale description, a choice the merge cannot carry out, and no
// conflict at all. The first two leave the pending conflict in place, so another choice can still
// be made.
TEST_F(ConflictWithTheFile, RefusalsBeforeTheMergeKeepTheConflict) {
  MergeChoices root_both;
  root_both.documents[draft] = MergeChoice::Both;
  // An edit after the description: the choices were made on another picture.
  laptop->session->write()->project->find(draft)->synopsis = "changed here";
  EXPECT_EQ(resolve_sync_conflict(*laptop, root_both, "v").error().text(), kChangedSinceDescribed);
  EXPECT_TRUE(laptop->session->read()->pending_conflict);
  EXPECT_TRUE(laptop->session->read()->dirty);
  {
    // Describing the project afresh lets the next call get past the staleness check and reach the
    // choice itself. The fingerprints are taken as the project would be saved, which depends on
    // the backup count.
    const std::uint32_t backups = backup_count_to_save(*laptop->settings->read());
    auto session = laptop->session->write();
    session->pending_conflict->described = compute_fingerprints_as_saved(*session->project, backups);
  }
  {
    // The root changed on both sides: a "both" for it is refused.
    Project theirs = laptop->session->read()->pending_conflict->other;
    // The other project and its fingerprints are replaced together, since the merge is given both
    // and they must agree.
    theirs.find(draft)->synopsis = "changed there";
    auto session = laptop->session->write();
    session->pending_conflict->other = theirs;
    session->pending_conflict->other_prints = compute_fingerprints(theirs);
  }
  EXPECT_EQ(resolve_sync_conflict(*laptop, root_both, "v").error().text(),
            "cannot keep both versions of “Manuscript”: only a text can keep the other version as a snapshot; choose "
            "one of the two");
  EXPECT_TRUE(laptop->session->read()->pending_conflict);
  EXPECT_EQ(open_chapter_text(*laptop), "mine");

  cancel_sync_conflict(*laptop);
  EXPECT_EQ(resolve_sync_conflict(*laptop, {}, "v").error().text(), "no conflict to resolve");
}

// The desktop saves once more after the laptop has described the conflict, so the version compared
// is no longer the one on disk. The merge is still installed in the session, but its save is
// refused.
TEST_F(ConflictWithTheFile, AFileThatChangesAgainIsNotOverwritten) {
  {
    auto session = desktop->session->write();
    testing::set_chapter_text(*session->project, "theirs, later");
    session->dirty = true;
  }
  ASSERT_TRUE(save_open_project(*desktop));
  // Copied now because the resolve clears the pending conflict, and its state and fingerprints are
  // needed at the end.
  const PendingConflict compared = *laptop->session->read()->pending_conflict;

  EXPECT_EQ(resolve_sync_conflict(*laptop, keep_both(), "v").error().text(), kChanged);
  EXPECT_EQ(chapter_text(*load_project_file(path)), "theirs, later");
  auto session = laptop->session->read();
  EXPECT_TRUE(session->dirty);
  EXPECT_FALSE(session->pending_conflict);
  EXPECT_EQ(chapter_text(*session->project), "mine");
  EXPECT_TRUE(session->project->find(scene));
  // The merged project now stands on the version it was merged with.
  EXPECT_EQ(session->file_state, compared.observed_state);
  EXPECT_EQ(session->merge_base, compared.other_prints);
}

// The merge reaches the open project but not the file, so the session stays dirty. Empty choices
// are accepted even though the chapter differs on both sides.
TEST_F(ConflictWithTheFile, ReadOnlyInstallsWithoutSaving) {
  const auto bytes_before = *read_file_state(path);
  laptop->session->write()->read_only = true;
  ASSERT_TRUE(resolve_sync_conflict(*laptop, {}, "v"));
  EXPECT_EQ(*read_file_state(path), bytes_before);
  auto session = laptop->session->read();
  EXPECT_TRUE(session->dirty);
  EXPECT_TRUE(session->project->find(scene));
  EXPECT_EQ(session->file_state, bytes_before);
}

TEST(ResolveConflictCopy, MergesACopyAndSavesTheProjectFile) {
  Sandbox box;
  auto laptop = device_state(kDeviceA, "Laptop");
  const auto path = box / "Novel.wmr";
  const auto copy = box / "Novel (Desktop 2024-05-01 1000).wmr";
  Project project = testing::sample_project("Novel", "common start");
  install_from_file(*laptop, project, path);
  // The same project object is changed and written as the copy, so its documents keep the ids of
  // the laptop's project and can be matched with them.
  testing::set_chapter_text(project, "in the copy");
  project.manifest.name = "Novel, the copy's name";
  ASSERT_TRUE(write_project_file(project, copy));
  const auto copy_state = *read_file_state(copy);

  // A path names a conflict copy to compare with; nullopt, as in the fixture, means the project
  // file itself.
  ASSERT_TRUE(get_sync_conflict(*laptop, copy.string()));
  MergeChoices choices;
  choices.documents[chapter_id(project)] = MergeChoice::Remote;
  choices.parts[ProjectPart::Settings] = MergeChoice::Remote;
  ASSERT_TRUE(resolve_sync_conflict(*laptop, choices, "Version from the copy"));

  auto on_disk = load_project_file(path);
  EXPECT_EQ(chapter_text(*on_disk), "in the copy");
  EXPECT_EQ(on_disk->manifest.name, "Novel, the copy's name");
  EXPECT_EQ(*read_file_state(copy), copy_state);  // the copy is left for the page to deal with
  EXPECT_FALSE(laptop->session->read()->dirty);

  // Without a project the pending conflict goes with the refusal.
  laptop->session->write()->project.reset();
  // A conflict is put in place so that the refusal can only come from the missing project.
  laptop->session->write()->pending_conflict = PendingConflict{};
  EXPECT_EQ(resolve_sync_conflict(*laptop, {}, "v").error().text(), "project not open");
  EXPECT_FALSE(laptop->session->read()->pending_conflict);
}

}  // namespace
}  // namespace wrenmoor
