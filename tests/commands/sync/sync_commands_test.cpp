/*
 * Plays two devices, each with its own application state and bench, that work on one project file
 * in a sandbox folder. They learn of each other through what is on disk: the project file and its
 * sync marker, which names the device holding the project. The other tests use the laptop alone
 * and cover conflict copies beside the project file and the local backups made on saving. Most of
 * them need the project opened first, because the copies and backups are judged against the open
 * project.
 */
#include "commands/sync/sync_commands.h"

#include <gtest/gtest.h>
#include <glib.h>

#include "../command_bench.h"
#include "../../state/session_fixture.h"
#include "storage/archive/archive_loader.h"
#include "sync/marker.h"

namespace wrenmoor {
namespace {

using testing::CommandBench;
using testing::Sandbox;

class SyncCommands : public ::testing::Test {
 protected:
  // The checks use EXPECT because ASSERT macros cannot be used in a constructor. The folder has to
  // exist before the project file is written into it.
  SyncCommands()
      : laptop(testing::device_state(testing::kDeviceA, "Laptop")),
        desktop(testing::device_state(testing::kDeviceB, "Desktop")),
        on_laptop(*laptop),
        on_desktop(*desktop) {
    std::filesystem::create_directories(books());
    EXPECT_TRUE(write_project_file(testing::sample_project("Novel", "as saved"), novel()));
  }

  std::filesystem::path books() const { return box / "books"; }
  std::filesystem::path novel() const { return books() / "Novel.wmr"; }

  static json::Value path_arg(const std::filesystem::path& path) { return {{"path", path.string()}}; }

  // The open project written again under another name, as a conflict copy.
  std::filesystem::path write_copy(AppState& state, const std::string& name) {
    // Writing the open project keeps its identity, so the file counts as a copy. A fresh
    // sample_project of the same name counts as a different project.
    auto path = books() / name;
    EXPECT_TRUE(write_project_file(*state.session->read()->project, path));
    return path;
  }

  // Members are built in this order and destroyed in reverse: the sandbox outlives both states,
  // and each state exists before the bench made from it.
  Sandbox box;
  std::unique_ptr<AppState> laptop;
  std::unique_ptr<AppState> desktop;
  CommandBench on_laptop;
  CommandBench on_desktop;
};

// One long story in which each step starts from the files the step before left behind.
TEST_F(SyncCommands, TwoDevicesSharingOneFolder) {
  on_laptop.ok("open_project_at_path", path_arg(novel()));

  // The path has no extension; the command finds Novel.wmr all the same.
  json::Value held = on_desktop.ok("check_project_open", path_arg(books() / "Novel"));
  EXPECT_EQ(held["status"], "open_elsewhere");
  EXPECT_EQ(held["device_name"], "Laptop");
  EXPECT_TRUE(held.contains("last_seen"));
  // With the warning switched off, the same held file is reported as plain "ok", without the
  // device's name.
  desktop->settings->write()->sync.warn_open_elsewhere = false;
  EXPECT_EQ(on_desktop.ok("check_project_open", path_arg(novel())), json::Value({{"status", "ok"}}));
  desktop->settings->write()->sync.warn_open_elsewhere = true;
  // A device is not warned about its own marker.
  EXPECT_EQ(on_laptop.ok("check_project_open", path_arg(novel()))["status"], "ok");

  // The desktop opens it read-only and sees the laptop holding it.
  on_desktop.ok("open_project_at_path", {{"path", novel().string()}, {"readOnly", true}});
  // Kept to show that polling from a read-only session leaves the holder's marker as it is, byte
  // for byte.
  const std::string laptop_marker = testing::read_text(sync_marker_path(novel()));
  // Comparing the dumped text pins the order of the keys as well as their values.
  EXPECT_EQ(on_desktop.ok("sync_poll").dump(),
            R"({"external_change":false,"dirty":false,"open_elsewhere":"Laptop","saved_by":"Laptop"})");
  EXPECT_EQ(testing::read_text(sync_marker_path(novel())), laptop_marker);
  EXPECT_EQ(on_laptop.ok("sync_poll").dump(),
            R"({"external_change":false,"dirty":false,"open_elsewhere":null,"saved_by":""})");
  EXPECT_EQ(on_desktop.ok("get_sync_status").dump(), R"({"provider":null,"read_only":true})");

  // The laptop saves and closes: the desktop sees the change, then a free file.
  testing::edit_open_project(*laptop, "laptop edit");
  on_laptop.ok("save_current_project");
  EXPECT_EQ(on_desktop.ok("sync_poll")["external_change"], true);
  on_laptop.ok("close_project");
  EXPECT_EQ(on_desktop.ok("check_project_open", path_arg(novel()))["status"], "ok");

  // A closed marker whose digest the file does not match yet: still syncing.
  const auto marker = read_sync_marker(novel());
  ASSERT_TRUE(write_project_file(testing::sample_project("Novel", "older copy"), novel()));
  ASSERT_TRUE(write_sync_marker_file(novel(), *marker));
  json::Value syncing = on_desktop.ok("check_project_open", path_arg(novel()));
  EXPECT_EQ(syncing["status"], "syncing");
  EXPECT_EQ(syncing["device_name"], "Laptop");
  EXPECT_TRUE(syncing.contains("saved_at"));

  // The desktop takes over: now the laptop is warned.
  EXPECT_TRUE(on_desktop.ok("sync_take_over").is_null());
  EXPECT_EQ(on_desktop.ok("get_sync_status")["read_only"], false);
  EXPECT_EQ(read_sync_marker(novel())->device_name, "Desktop");
  EXPECT_EQ(on_laptop.ok("check_project_open", path_arg(novel()))["device_name"], "Desktop");
}

TEST_F(SyncCommands, WithoutAProjectOrAFile) {
  // A foreign extension is replaced and not added to: "Gone.backup" is looked for, and reported,
  // as "Gone.wmr".
  EXPECT_EQ(on_laptop.err("check_project_open", path_arg(books() / "Gone.backup")),
            "invalid project file: file does not exist: " + (books() / "Gone.wmr").string());
  EXPECT_EQ(on_laptop.err("get_sync_status"), "project not open");
  // Polling is the exception: without a project it answers with an idle state, where the other
  // session commands refuse.
  EXPECT_EQ(on_laptop.ok("sync_poll").dump(),
            R"({"external_change":false,"dirty":false,"open_elsewhere":null,"saved_by":""})");
  EXPECT_EQ(on_laptop.err("list_conflict_copies"), "project not open");
  // This copy does not exist, but the missing project is reported before the path is looked at.
  EXPECT_EQ(on_laptop.err("trash_conflict_copy", path_arg(books() / "Novel (x).wmr")), "project not open");
  EXPECT_EQ(on_laptop.err("list_local_backups"), "project not open");
}

TEST_F(SyncCommands, ListsOnlyCopiesOfThisProjectNewestFirst) {
  on_laptop.ok("open_project_at_path", path_arg(novel()));
  auto older = write_copy(*laptop, "Novel (Desktop 2025-03-09 1430).wmr");
  // The stem is compared without regard to case, so this one counts, while the extension must
  // match exactly.
  auto newer = write_copy(*laptop, "novel (lower case).wmr");
  write_copy(*laptop, "NOVEL.wmr");          // the project file in another case
  write_copy(*laptop, "Novel (caps).WMR");   // not the project extension
  write_copy(*laptop, "Draft of Novel.wmr");  // does not begin with the stem
  // The name fits but the content belongs to another project. Neither this file nor the junk one
  // below makes the listing fail; they are left out.
  ASSERT_TRUE(write_project_file(testing::sample_project("Novel"), books() / "Novel (foreign).wmr"));
  testing::write_text(books() / "Novel (junk).wmr", "not an archive");
  std::filesystem::create_hard_link(novel(), books() / "Novel (link).wmr");  // the project file itself
  const auto now = std::filesystem::file_time_type::clock::now();
  // Both copies were written moments apart, so their times are set by hand to make the order
  // certain.
  std::filesystem::last_write_time(older, now - std::chrono::hours(2));
  std::filesystem::last_write_time(newer, now - std::chrono::hours(1));

  json::Value copies = on_laptop.ok("list_conflict_copies");
  ASSERT_EQ(copies.size(), 2u) << copies.dump();
  EXPECT_EQ(copies[0]["path"], newer.string());
  EXPECT_EQ(copies[0]["file_name"], "novel (lower case).wmr");
  EXPECT_EQ(copies[1]["path"], older.string());
  EXPECT_TRUE(copies[1]["modified_at"].get<std::string>().ends_with("Z"));
}

TEST_F(SyncCommands, TrashConflictCopyRefusesAllButACopyOfThisProject) {
  on_laptop.ok("open_project_at_path", path_arg(novel()));
  auto copy = write_copy(*laptop, "Novel (Desktop 2025-03-09 1430).wmr");
  std::filesystem::create_hard_link(novel(), books() / "Novel (link).wmr");
  std::filesystem::create_directories(box / "elsewhere");
  auto outside = box / "elsewhere" / "Novel (x).wmr";
  // An exact duplicate of a valid copy: only its folder is wrong.
  std::filesystem::copy_file(copy, outside);
  auto caps = write_copy(*laptop, "Novel (caps).WMR");
  ASSERT_TRUE(write_project_file(testing::sample_project("Novel"), books() / "Novel (foreign).wmr"));

  const std::string not_allowed = "path not allowed: ";
  // These are refused for where they are or what they are called. The error repeats the path as it
  // was sent, so the one with "/./" comes back with it, although it is recognised as the project
  // file.
  const std::string refused[] = {
      novel().string(),
      (books() / "." / "Novel.wmr").string(),
      (books() / "Novel (link).wmr").string(),  // the project file under another name
      outside.string(),
      caps.string(),
      "Novel (Desktop 2025-03-09 1430).wmr",  // relative: no folder to compare
  };
  for (const std::string& path : refused) {
    EXPECT_EQ(on_laptop.err("trash_conflict_copy", {{"path", path}}), not_allowed + path);
  }
  // Folder and name are in order here. Only the content shows that it is another project, hence
  // the different error.
  EXPECT_EQ(on_laptop.err("trash_conflict_copy", path_arg(books() / "Novel (foreign).wmr")),
            "invalid project file: the copy holds a different project");
  EXPECT_TRUE(std::filesystem::exists(novel()));
  EXPECT_TRUE(std::filesystem::exists(books() / "Novel (link).wmr"));

  EXPECT_TRUE(on_laptop.ok("trash_conflict_copy", path_arg(copy)).is_null());
  EXPECT_FALSE(std::filesystem::exists(copy));
  // The desktop trash keeps the file under files and a record of it under info, with .trashinfo
  // added to the same name.
  const std::filesystem::path trash = std::filesystem::path(g_get_user_data_dir()) / "Trash";
  EXPECT_TRUE(std::filesystem::exists(trash / "files" / copy.filename()));
  EXPECT_TRUE(std::filesystem::exists(trash / "info" / (copy.filename().string() + ".trashinfo")));
  EXPECT_EQ(on_laptop.ok("get_current_project")["path"], novel().string());

  // The copy is gone, so the call now fails on the file system. Only the start is compared because
  // the rest of the message comes from there.
  EXPECT_EQ(on_laptop.err("trash_conflict_copy", path_arg(copy)).rfind("IO error: ", 0), 0u);
}

TEST_F(SyncCommands, LocalBackupsAreListedAndRestored) {
  on_laptop.ok("open_project_at_path", path_arg(novel()));
  // Writing the fixture's file made a backup too; it shares its name with
  // the next one only when both fall within the same second.
  std::filesystem::remove_all(box.backups_of(laptop->session->read()->project->manifest.project_id));
  // Sets up two different texts: "first save" is in the file and its backup, the later edit only
  // in memory.
  testing::edit_open_project(*laptop, "first save");
  on_laptop.ok("save_current_project");
  json::Value backups = on_laptop.ok("list_local_backups");
  ASSERT_EQ(backups.size(), 1u);
  testing::edit_open_project(*laptop, "edit to throw away");

  // Only listed backups may be restored; even the open project's own file is refused.
  EXPECT_EQ(on_laptop.err("restore_local_backup", path_arg(novel())), "path not allowed: " + novel().string());
  EXPECT_TRUE(on_laptop.ok("restore_local_backup", {{"path", backups[0]["path"]}}).is_null());
  // The restore must reach both places, the file on disk and the open session, and leave the
  // session clean.
  auto reloaded = load_project_file(novel());
  ASSERT_TRUE(reloaded);
  EXPECT_EQ(testing::chapter_text(*reloaded), "first save");
  EXPECT_EQ(testing::open_chapter_text(*laptop), "first save");
  EXPECT_EQ(on_laptop.ok("is_project_dirty"), false);
}

}  // namespace
}  // namespace wrenmoor
