/*
 * Opens project files into a session and checks the session, the sync marker and the recent list,
 * and what becomes of the project that was open before. That project is finished first: its
 * changes are saved into its file, or into a conflict copy if the file was changed elsewhere, and
 * its marker is closed. If neither can take the changes, the open is refused and the earlier
 * project stays. A second state with another device id plays the other computer and works on the
 * same files.
 */
#include "state/open_project.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "session_fixture.h"
#include "state/session_close.h"
#include "storage/archive/archive_loader.h"
#include "storage/archive/file_env_faults.h"
#include "sync/file_state.h"
#include "sync/marker.h"

namespace wrenmoor {
namespace {

using testing::device_state;
using testing::edit_open_project;
using testing::kDeviceA;
using testing::kDeviceB;
using testing::open_chapter_text;
using testing::Sandbox;
using testing::sample_project;

// Writes the file without any session, so it has no sync marker until something opens it. The name
// doubles as project name and file name.
std::filesystem::path saved_project(const Sandbox& box, const std::string& name, const std::string& text = "start") {
  const auto path = box / (name + ".wmr");
  if (!write_project_file(sample_project(name, text), path)) std::abort();
  return path;
}

TEST(OpenProject, InstallsMarksAndRecordsTheProject) {
  Sandbox box;
  auto state = device_state(kDeviceA, "laptop");
  const auto path = saved_project(box, "Novel");

  auto opened = open_project_into_session(*state, path, false);
  ASSERT_TRUE(opened) << opened.error().text();
  const std::string json = write_opened_project(*opened);
  // Compares from the first byte, so the order of the members is fixed along with their values.
  // What follows format_version is left open.
  EXPECT_TRUE(json.starts_with("{\"path\":\"" + path.string() + "\",\"project_id\":\"" + opened->project_id +
                               "\",\"manifest\":{\"project_id\":\"" + opened->project_id + "\",\"name\":\"Novel\","
                               "\"format_version\":1,"))
      << json;  // no author member for a project without author

  {
    auto session = state->session->read();
    EXPECT_EQ(session->path, path);
    // The state noted at opening must still match the file, so opening may not change the file
    // afterwards.
    EXPECT_EQ(session->file_state, *read_file_state(path));
    EXPECT_FALSE(session->dirty);
    EXPECT_FALSE(session->read_only);
  }
  auto marker = read_sync_marker(path);
  ASSERT_TRUE(marker);
  EXPECT_EQ(marker->state, MarkerState::Open);
  // The marker carries the hash of the file as it is now on disk, even though nothing was saved in
  // this session.
  EXPECT_EQ(marker->saved_hash, *hash_project_file(path));
  {
    auto settings = state->settings->read();
    ASSERT_EQ(settings->recent_projects.size(), 1u);
    EXPECT_EQ(settings->recent_projects[0].path, path);
    EXPECT_EQ(settings->recent_projects[0].name, "Novel");
  }
  // The recent list was also written to disk, not just changed in memory.
  EXPECT_TRUE(std::filesystem::exists(box.settings_file()));
}

TEST(OpenProject, MissingFileChangesNothing) {
  Sandbox box;
  auto state = device_state(kDeviceA, "laptop");
  const auto first = saved_project(box, "First");
  ASSERT_TRUE(open_project_into_session(*state, first, false));
  const auto marker_before = read_sync_marker(first);

  auto result = open_project_into_session(*state, box / "None.wmr", false);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().text(), "invalid project file: file does not exist: " + (box / "None.wmr").string());
  EXPECT_EQ(state->session->read()->path, first);
  // The new file is checked before the open project is finished. Otherwise First would have been
  // closed by now and its marker would differ.
  EXPECT_EQ(read_sync_marker(first), marker_before);
}

TEST(OpenProject, ReadOnlyWritesNoMarkerButClosesThePrevious) {
  Sandbox box;
  auto state = device_state(kDeviceA, "laptop");
  const auto first = saved_project(box, "First");
  const auto second = saved_project(box, "Second");
  ASSERT_TRUE(open_project_into_session(*state, first, false));

  ASSERT_TRUE(open_project_into_session(*state, second, true));
  // Read-only applies to the file being opened: First was open for writing, so its marker is still
  // closed.
  EXPECT_EQ(read_sync_marker(first)->state, MarkerState::Closed);
  EXPECT_FALSE(read_sync_marker(second));
  EXPECT_TRUE(state->session->read()->read_only);
}

TEST(OpenProject, UnwritableSettingsLeaveTheProjectOpen) {
  Sandbox box;
  auto state = device_state(kDeviceA, "laptop");
  const auto path = saved_project(box, "Novel");
  std::filesystem::create_directories(box / "config");
  // A plain file in place of the settings folder makes it impossible to create the settings file
  // there.
  testing::write_text(box / "config" / "org.wrenmoor.Wrenmoor", "a file where the folder should be");

  auto opened = open_project_into_session(*state, path, false);
  ASSERT_TRUE(opened) << opened.error().text();
  EXPECT_EQ(state->session->read()->path, path);
  // The entry is kept in memory although it could not be written, and the open itself still
  // succeeds.
  EXPECT_EQ(state->settings->read()->recent_projects.size(), 1u);
}

// "First" open on the laptop with unsaved text; "Second" saved beside it.
class FirstOpenAndEdited : public ::testing::Test {
 protected:
  // The members below are ready before this body runs, so both files already exist. Their order
  // matters: the paths are built from box.
  FirstOpenAndEdited() {
    if (!open_project_into_session(*state, first, false)) std::abort();
    edit_open_project(*state, "typed but not saved");
  }
  Sandbox box;
  std::unique_ptr<AppState> state = device_state(kDeviceA, "laptop");
  std::filesystem::path first = saved_project(box, "First");
  std::filesystem::path second = saved_project(box, "Second");
};

TEST_F(FirstOpenAndEdited, OpeningAnotherSavesTheChangesFirst) {
  ASSERT_TRUE(open_project_into_session(*state, second, false));
  // The edit went into the project's own file without a conflict copy, since nobody else had
  // changed it.
  EXPECT_EQ(testing::chapter_text(*load_project_file(first)), "typed but not saved");
  EXPECT_EQ(read_sync_marker(first)->state, MarkerState::Closed);
  EXPECT_EQ(state->session->read()->path, second);
}

// Meanwhile another computer saved the first project.
void save_elsewhere(const std::filesystem::path& path, const std::string& text) {
  // Goes through a whole session on the second device: open, edit, save and close. The open works
  // although the laptop's marker still says Open.
  auto other = device_state(kDeviceB, "desktop");
  if (!open_project_into_session(*other, path, false)) std::abort();
  edit_open_project(*other, text);
  if (!finish_session(*other)) std::abort();
}

std::vector<std::filesystem::path> wmr_files(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  // A marker such as ".First.wmr.sync" has the extension .sync and is left out.
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".wmr") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST_F(FirstOpenAndEdited, ChangesRefusedByAFileChangedElsewhereGoIntoAConflictCopy) {
  save_elsewhere(first, "saved on the desktop");

  auto opened = open_project_into_session(*state, second, false);
  ASSERT_TRUE(opened) << opened.error().text();
  EXPECT_EQ(state->session->read()->path, second);
  EXPECT_EQ(testing::chapter_text(*load_project_file(first)), "saved on the desktop");
  // The marker is closed even though the laptop's text went into a copy and not into this file.
  EXPECT_EQ(read_sync_marker(first)->state, MarkerState::Closed);

  const auto files = wmr_files(box.path());
  ASSERT_EQ(files.size(), 3u);  // "First (laptop …).wmr", First, Second
  // The copy sorts first because after "First" it has a space, which comes before the dot of
  // "First.wmr".
  EXPECT_TRUE(files[0].filename().string().starts_with("First (laptop ")) << files[0];
  auto copy = load_project_file(files[0]);
  ASSERT_TRUE(copy);
  EXPECT_EQ(testing::chapter_text(*copy), "typed but not saved");
}

TEST_F(FirstOpenAndEdited, ReopeningAFileChangedElsewhereOpensTheirVersionAndKeepsOursBeside) {
  save_elsewhere(first, "saved on the desktop");
  // The laptop's edit is put into a copy before the file is read again, so the session ends up
  // with the desktop's text and a clean state.
  ASSERT_TRUE(open_project_into_session(*state, first, false));
  EXPECT_EQ(open_chapter_text(*state), "saved on the desktop");
  EXPECT_FALSE(state->session->read()->dirty);
  // Both projects and the one conflict copy.
  EXPECT_EQ(wmr_files(box.path()).size(), 3u);
}

TEST(OpenProject, ChangesThatNoCopyCanHoldRefuseTheOpen) {
  Sandbox box;
  fs::FaultyEnv env;
  auto state = device_state(kDeviceA, "laptop", env);
  const auto first = saved_project(box, "First");
  const auto second = saved_project(box, "Second");
  ASSERT_TRUE(open_project_into_session(*state, first, false));
  edit_open_project(*state, "typed but not saved");
  save_elsewhere(first, "saved on the desktop");
  // Added after the other computer has saved. From here on no temporary file can get its final
  // name, so a conflict copy fails wherever it is tried.
  env.add({.op = fs::FsOp::Rename, .first_contains = ".tmp"});

  auto result = open_project_into_session(*state, second, false);
  ASSERT_FALSE(result);
  // The error names the reason the save was refused, not the failed rename of the copy.
  EXPECT_EQ(result.error().text(), "the project file was changed on another computer");
  EXPECT_EQ(state->session->read()->path, first);
  EXPECT_TRUE(state->session->read()->dirty);
  // The edit now exists only in this session, so giving it up for Second would have lost it.
  EXPECT_EQ(open_chapter_text(*state), "typed but not saved");
}

TEST_F(FirstOpenAndEdited, ReopeningTheOpenFileKeepsItsUnsavedChanges) {
  // The file is unchanged since it was opened, so the edit is first saved into it and then read
  // back. That is why the text survives while the session is clean.
  ASSERT_TRUE(open_project_into_session(*state, first, false));
  EXPECT_EQ(open_chapter_text(*state), "typed but not saved");
  EXPECT_FALSE(state->session->read()->dirty);
  EXPECT_EQ(state->session->read()->file_state, *read_file_state(first));
  // Finishing the old session closes the marker, so opening has to set it to Open again.
  EXPECT_EQ(read_sync_marker(first)->state, MarkerState::Open);
}

TEST(FinishSession, ReadOnlySessionIsLeftAlone) {
  Sandbox box;
  auto state = device_state(kDeviceA, "laptop");
  const auto path = saved_project(box, "Novel");
  ASSERT_TRUE(open_project_into_session(*state, path, true));
  edit_open_project(*state, "cannot be saved");
  // Succeeds without saving: the edit of a read-only session is dropped and not reported as an
  // error.
  ASSERT_TRUE(finish_session(*state));
  EXPECT_FALSE(read_sync_marker(path));
  // "start" is the default text of saved_project, so the file is as it was first written.
  EXPECT_EQ(testing::chapter_text(*load_project_file(path)), "start");
}

}  // namespace
}  // namespace wrenmoor
