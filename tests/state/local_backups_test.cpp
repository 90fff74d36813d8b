/*
 * Saves a project several times through a session and checks which of its backups are listed and
 * can be put back. OpenNovel opens a file in a sandbox, and its save_text adds a backup with each
 * new text. The rows of list_local_backups come newest first; the path of one goes to
 * restore_local_backup, which replaces the session's content and then saves it to the project
 * file. The refusals cover paths from elsewhere, a different project and a read-only session, and
 * a failed save after a restore is tried as well.
 */
#include "state/local_backups.h"

#include <gtest/gtest.h>

#include "session_fixture.h"
#include "state/open_project.h"
#include "storage/archive/archive_loader.h"
#include "state/session_save.h"

namespace wrenmoor {
namespace {

using testing::device_state;
using testing::edit_open_project;
using testing::kDeviceA;
using testing::open_chapter_text;
using testing::Sandbox;
using testing::sample_project;

struct OpenNovel {
  Sandbox box;
  std::unique_ptr<AppState> state = device_state(kDeviceA, "laptop");
  std::filesystem::path path = box / "Novel.wmr";
  Uuid id;
  // Runs on across saves so that no name is given twice. A rename onto an existing name would
  // replace that file and lose a backup.
  int aged_ = 0;

  OpenNovel() {
    Project project = sample_project("Novel", "version 0");
    id = project.manifest.project_id;
    // A constructor cannot use gtest's fatal assertions, so a broken setup ends the program
    // instead.
    if (!write_project_file(project, path) || !open_project_into_session(*state, path, false)) std::abort();
  }
  std::filesystem::path backups() const { return box.backups_of(id); }
  // Saves new text. The backups already there are aged by a minute and
  // renamed, as if they came from earlier seconds: saves within one second
  // share a backup name.
  void save_text(const std::string& text) {
    if (std::filesystem::exists(backups())) {
      for (const auto& entry : std::filesystem::directory_iterator(backups())) {
        const auto aged = entry.path().parent_path() / ("Novel-" + std::to_string(++aged_) + ".wmr");
        std::filesystem::rename(entry.path(), aged);
        // A rename keeps the write time, so the age has to be set separately.
        std::filesystem::last_write_time(aged, std::filesystem::last_write_time(aged) - std::chrono::minutes(1));
      }
    }
    edit_open_project(*state, text);
    if (!save_open_project(*state)) std::abort();
  }
};

// For files known to load: the result is used without a check.
std::string text_of(const std::filesystem::path& path) { return testing::chapter_text(*load_project_file(path)); }

TEST(LocalBackupsOfTheOpenProject, KeepTheConfiguredCountNewestFirst) {
  OpenNovel novel;
  novel.state->settings->write()->saving.backup_count = 3;
  for (int i = 1; i <= 5; ++i) novel.save_text("version " + std::to_string(i));

  auto rows = list_local_backups(*novel.state);
  ASSERT_TRUE(rows);
  // Five saves with a limit of 3 leave versions 5, 4 and 3. The newest row holds "version 5", so a
  // backup contains the text just saved and not the one it replaced.
  ASSERT_EQ(rows->size(), 3u);
  EXPECT_EQ(text_of((*rows)[0].path), "version 5");
  EXPECT_EQ(text_of((*rows)[2].path), "version 3");
  EXPECT_TRUE((*rows)[0].file_name.starts_with("Novel-"));
}

TEST(LocalBackupsOfTheOpenProject, ListingNeedsAnOpenProject) {
  Sandbox box;
  auto state = device_state(kDeviceA, "laptop");
  EXPECT_EQ(list_local_backups(*state).error().text(), "project not open");
  // The open project is checked before the path: x.wmr does not exist, yet the error is about the
  // project.
  EXPECT_EQ(restore_local_backup(*state, box / "x.wmr").error().text(), "project not open");
}

TEST(RestoreLocalBackup, PutsTheBackupInPlaceKeepingTheWritingSession) {
  OpenNovel novel;
  novel.save_text("version 1");
  novel.save_text("version 2");
  const auto rows = *list_local_backups(*novel.state);
  // Row 0 is the backup of "version 2", the current text, so row 1 is the older "version 1".
  const auto older = rows[1].path;
  {
    // These counts are set in memory after the last save, so no backup has them; finding them
    // after the restore shows that the session's values won. The block gives up write access
    // before the restore needs the session.
    auto session = novel.state->session->write();
    session->project->session_added = 120;
    session->project->session_removed = 7;
  }
  const Timestamp started = novel.state->session->read()->project->session_started_at;

  ASSERT_TRUE(restore_local_backup(*novel.state, older));
  EXPECT_EQ(open_chapter_text(*novel.state), "version 1");
  // A restore includes a save: the file on disk already has the old text, and the session is
  // clean.
  EXPECT_EQ(text_of(novel.path), "version 1");
  auto session = novel.state->session->read();
  EXPECT_FALSE(session->dirty);
  EXPECT_EQ(session->project->session_added, 120u);
  EXPECT_EQ(session->project->session_removed, 7u);
  EXPECT_EQ(session->project->session_started_at, started);
  EXPECT_TRUE(std::filesystem::exists(older));  // the backup stays
}

TEST(RestoreLocalBackup, Refusals) {
  OpenNovel novel;
  novel.save_text("version 1");
  const auto backup = (*list_local_backups(*novel.state))[0].path;

  // Outside the project's backup folder, or not a project file by name.
  Project stranger = sample_project("Stranger");
  ASSERT_TRUE(write_project_file(stranger, novel.box / "Stranger.wmr"));
  // Writing the file was enough to give the stranger a backup. It is a sound project file with a
  // proper name, so only its folder speaks against it.
  const auto foreign_backup = (*list_backup_folder(novel.box.backups_of(stranger.manifest.project_id),
                                                   fs::system_env()).begin()).path;
  // Right folder and right content, but the ending is in capitals: the name check tells .WMR from
  // .wmr.
  std::filesystem::copy_file(backup, novel.backups() / "copy.WMR");
  for (const auto& path : {foreign_backup, novel.backups() / "copy.WMR", std::filesystem::path("x.wmr")}) {
    auto refused = restore_local_backup(*novel.state, path);
    ASSERT_FALSE(refused) << path;
    EXPECT_EQ(refused.error().text(), "path not allowed: " + path.string());
  }
  // A different project placed in this project's folder.
  std::filesystem::copy_file(foreign_backup, novel.backups() / "planted.wmr");
  EXPECT_EQ(restore_local_backup(*novel.state, novel.backups() / "planted.wmr").error().text(),
            "invalid project file: the backup holds a different project");
  // A read-only session is refused after the backup was read.
  novel.state->session->write()->read_only = true;
  EXPECT_EQ(restore_local_backup(*novel.state, backup).error().text(), "the project is open read-only");
  // None of the refusals above may have touched the session.
  EXPECT_EQ(open_chapter_text(*novel.state), "version 1");
  EXPECT_FALSE(novel.state->session->read()->dirty);
}

TEST(RestoreLocalBackup, FailedSaveKeepsTheRestoredContentUnsaved) {
  OpenNovel novel;
  novel.save_text("version 1");
  novel.save_text("version 2");
  const auto older = (*list_local_backups(*novel.state))[1].path;
  // Another computer changes the file.
  Project theirs = *load_project_file(novel.path);
  testing::set_chapter_text(theirs, "theirs");
  ASSERT_TRUE(write_project_file(theirs, novel.path));

  auto result = restore_local_backup(*novel.state, older);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().text(), "the project file was changed on another computer");
  // The restored content enters the session before the save is tried. When the save is refused,
  // the text stays there marked as unsaved, and the other computer's file is not overwritten.
  EXPECT_EQ(open_chapter_text(*novel.state), "version 1");
  EXPECT_TRUE(novel.state->session->read()->dirty);
  EXPECT_EQ(text_of(novel.path), "theirs");
}

}  // namespace
}  // namespace wrenmoor
