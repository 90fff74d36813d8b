/*
 * Runs the project commands, from creating and opening to saving and closing, against real files
 * in a sandbox. A command changes three things that the tests compare: the open session in
 * `state`, the project file, and the sync marker beside it that tells other computers whether the
 * file is in use. Edits are made directly in the session, so the file lags behind until a command
 * saves it. The last two tests cover sessions that may not write: those opened read-only and those
 * whose file was changed elsewhere.
 */
#include "commands/project/lifecycle_commands.h"

#include <gtest/gtest.h>

#include "../command_bench.h"
#include "../../state/session_fixture.h"
#include "storage/archive/archive_loader.h"
#include "sync/marker.h"
#include "templates/catalog/catalog.h"

namespace wrenmoor {
namespace {

using testing::CommandBench;
using testing::Sandbox;

class LifecycleCommands : public ::testing::Test {
 protected:
  // The device name "Laptop" matters later: it becomes part of the file name of a copy kept after
  // a conflict.
  LifecycleCommands() : state(testing::device_state(testing::kDeviceA, "Laptop")), bench(*state) {
    std::filesystem::create_directories(books());
  }

  std::filesystem::path books() const { return box / "books"; }

  // A project file written by someone, not yet open.
  std::filesystem::path write_sample(const std::string& name, const std::string& text = "It was a dark night.") {
    // The extension is appended, not replaced, so a dot in `name` survives.
    auto path = books() / (name + ".wmr");
    // Writes the file directly, so no session is opened and no marker appears for it.
    EXPECT_TRUE(write_project_file(testing::sample_project(name, text), path));
    return path;
  }

  json::Value open(const std::filesystem::path& path, bool read_only = false) {
    return bench.ok("open_project_at_path", {{"path", path.string()}, {"readOnly", read_only}});
  }

  // Reads from disk and not from the session, so it shows only what was really saved.
  std::string file_chapter_text(const std::filesystem::path& path) {
    auto loaded = load_project_file(path);
    EXPECT_TRUE(loaded) << path;
    return loaded ? testing::chapter_text(*loaded) : std::string();
  }

  // The command has a single parameter that is itself called `args`, hence the double nesting.
  json::Value create_args(const std::string& name, const std::string& template_id = "blank/blank") {
    return {{"args", {{"name", name}, {"template_id", template_id}, {"directory", books().string()}}}};
  }

  // The order of the members matters: `bench` refers to `*state`, so it must be built after it and
  // destroyed before it.
  Sandbox box;
  std::unique_ptr<AppState> state;
  CommandBench bench;
};

TEST_F(LifecycleCommands, CreatesFromEveryTemplateAndReopens) {
  for (const TemplateEntry& entry : templates::template_catalog()) {
    // A slash can't be part of a file name, so "blank/blank" becomes "From blank blank". Every
    // catalog id must contain a slash, or `replace` would throw.
    const std::string name = "From " + std::string(entry.id).replace(std::string(entry.id).find('/'), 1, " ");
    json::Value created = bench.ok("create_project", create_args(name, std::string(entry.id)));
    const std::string path = created["path"].get<std::string>();
    EXPECT_EQ(path, (books() / (name + ".wmr")).string());
    EXPECT_EQ(created["manifest"]["template_id"], entry.id);
    EXPECT_EQ(created["manifest"]["name"], name);
    json::Value described = bench.ok("get_current_project");
    const std::size_t rows = described["binder"].size();

    // Closing first forces the next open to read the file, so the comparisons below test what was
    // written and not what was still in memory.
    bench.ok("close_project");
    json::Value reopened = open(path);
    EXPECT_EQ(reopened["project_id"], created["project_id"]) << entry.id;
    json::Value again = bench.ok("get_current_project");
    EXPECT_EQ(again["binder"].size(), rows) << entry.id;
    // Compares the whole binder, so the ids and the order of its entries must survive the file as
    // well, not just their number.
    EXPECT_EQ(again["binder"], described["binder"]) << entry.id;
    EXPECT_FALSE(again["dirty"].get<bool>());
  }
}

TEST_F(LifecycleCommands, CreateKeepsTheNameWholeAndRefusesBadInput) {
  // A dot inside the name is not an extension: both volumes get their own file.
  bench.ok("create_project", create_args("Vol. 1"));
  bench.ok("create_project", create_args("Vol. 2"));
  EXPECT_TRUE(std::filesystem::exists(books() / "Vol. 1.wmr"));
  EXPECT_TRUE(std::filesystem::exists(books() / "Vol. 2.wmr"));
  // The spaces stay in both the file name and the manifest. Only a name made of nothing but blanks
  // is refused, as the first case below shows.
  json::Value spaced = bench.ok("create_project", create_args(" Spaced "));
  EXPECT_EQ(spaced["path"], (books() / " Spaced .wmr").string());
  EXPECT_EQ(spaced["manifest"]["name"], " Spaced ");

  testing::write_text(books() / "plain-file", "x");
  // The length limit is 120 characters: 121 are refused here and 120 are accepted after the loop.
  // The case "Vol. 1" relies on the file created above.
  const std::pair<json::Value, std::string> refusals[] = {
      {create_args("   "), "invalid name: project name cannot be empty"},
      {create_args(std::string(121, 'n')), "invalid name: project name is too long"},
      {create_args("a:b"), "invalid name: project name contains an illegal character: ':'"},
      {create_args("Vol. 1"), "invalid name: a file already exists at " + (books() / "Vol. 1.wmr").string()},
      {create_args("Novel", "fiction/Novel"), "template not found: fiction/Novel"},
      {{{"args", {{"name", "N"}, {"template_id", "blank/blank"}, {"directory", (books() / "plain-file").string()}}}},
       "path not allowed: not a directory: " + (books() / "plain-file").string()},
  };
  for (const auto& [args, text] : refusals) EXPECT_EQ(bench.err("create_project", args), text);
  EXPECT_TRUE(bench.ok("create_project", create_args(std::string(120, 'n'))).is_object());

  // The folder is made first, even when the template then proves unknown.
  json::Value missing_folder = {
      {"args", {{"name", "N"}, {"template_id", "nope"}, {"directory", (books() / "new" / "deeper").string()}}}};
  // The reply names the template although the folder was missing too, which shows that a missing
  // folder is no error; no project file is left in it.
  EXPECT_EQ(bench.err("create_project", missing_folder), "template not found: nope");
  EXPECT_TRUE(std::filesystem::is_directory(books() / "new" / "deeper"));
  EXPECT_FALSE(std::filesystem::exists(books() / "new" / "deeper" / "N.wmr"));

  EXPECT_EQ(bench.err("create_project", {{"args", {{"name", "N"}, {"directory", "/tmp"}}}}),
            "invalid args `args` for command `create_project`: missing field `template_id`");
}

TEST_F(LifecycleCommands, OpenAppliesTheExtensionRuleAndRefusesMissingFiles) {
  auto novel = write_sample("Novel");
  // Opening accepts a path without the extension and adds it.
  json::Value opened = open(books() / "Novel");
  EXPECT_EQ(opened["path"], novel.string());
  EXPECT_EQ(opened["manifest"]["name"], "Novel");
  EXPECT_EQ(bench.ok("get_current_project")["path"], novel.string());

  // Here another extension is replaced: "Gone.txt" is looked up, and reported, as "Gone.wmr".
  EXPECT_EQ(bench.err("open_project_at_path", {{"path", (books() / "Gone.txt").string()}}),
            "invalid project file: file does not exist: " + (books() / "Gone.wmr").string());
  // The failed open must not have closed or replaced the project that was open.
  EXPECT_EQ(bench.ok("get_current_project")["path"], novel.string());
  // `rfind` with position 0 tests for a prefix, so the details after the argument's name are left
  // open.
  EXPECT_EQ(bench.err("open_project_at_path", {{"path", novel.string()}, {"readOnly", "yes"}}).rfind("invalid args `readOnly`", 0),
            0u);
}

TEST_F(LifecycleCommands, WithoutAProject) {
  // Autosave is no error without a project: false means that nothing was written.
  EXPECT_EQ(bench.ok("autosave_project"), false);
  EXPECT_EQ(bench.ok("is_project_dirty"), false);
  EXPECT_EQ(bench.err("get_current_project"), "project not open");
  EXPECT_EQ(bench.err("save_current_project"), "project not open");
  EXPECT_EQ(bench.err("save_project_as", {{"path", (books() / "Copy").string()}}), "project not open");
  // The target path is checked before the session, so an existing file is reported even though no
  // project is open. The free name "Copy" above gets as far as the missing project.
  auto taken = write_sample("Taken");
  EXPECT_EQ(bench.err("save_project_as", {{"path", (books() / "Taken").string()}}),
            "invalid name: a file already exists at " + taken.string());
  EXPECT_TRUE(bench.ok("close_project").is_null());
}

TEST_F(LifecycleCommands, SaveAutosaveDescribeAndClose) {
  auto novel = write_sample("Novel", "one two three");
  open(novel);
  json::Value described = bench.ok("get_current_project");
  const char* keys[] = {"path", "project_id", "name", "author", "binder", "word_count", "dirty", "scene_break"};
  std::size_t i = 0;
  // Walks the reply in its own order, so this checks both the names of the members and their
  // sequence; the count after the loop catches a missing one.
  for (const auto& [key, value] : described.items()) EXPECT_EQ(key, keys[i++]);
  EXPECT_EQ(i, std::size(keys));
  EXPECT_TRUE(described["author"].is_null());
  EXPECT_EQ(described["word_count"], 3);
  EXPECT_EQ(described["scene_break"], "");

  // Changes the session only, which leaves the file with the old text until autosave runs.
  testing::edit_open_project(*state, "four words right here");
  EXPECT_EQ(bench.ok("is_project_dirty"), true);
  EXPECT_EQ(bench.ok("autosave_project"), true);
  EXPECT_EQ(file_chapter_text(novel), "four words right here");
  // The first autosave cleared the unsaved state, so a second one has nothing to write and answers
  // false.
  EXPECT_EQ(bench.ok("autosave_project"), false);
  EXPECT_EQ(bench.ok("get_current_project")["word_count"], 4);

  testing::edit_open_project(*state, "saved by hand");
  EXPECT_TRUE(bench.ok("save_current_project").is_null());
  EXPECT_EQ(file_chapter_text(novel), "saved by hand");

  // Closing saves what is unsaved and marks the file closed.
  testing::edit_open_project(*state, "saved on close");
  EXPECT_TRUE(bench.ok("close_project").is_null());
  EXPECT_EQ(file_chapter_text(novel), "saved on close");
  // The closed marker tells another computer that it may open the file.
  EXPECT_EQ(read_sync_marker(novel)->state, MarkerState::Closed);
  EXPECT_EQ(bench.err("get_current_project"), "project not open");
}

TEST_F(LifecycleCommands, SaveAsMakesANewProjectAndLeavesTheOldFile) {
  auto novel = write_sample("Novel", "as saved");
  json::Value first = open(novel);
  // This edit is never saved to the old file; it must turn up only in the copy.
  testing::edit_open_project(*state, "unsaved edit");

  // The target follows the same extension rule as opening, so "Second.txt" becomes "Second.wmr".
  json::Value copy = bench.ok("save_project_as", {{"path", (books() / "Second.txt").string()}});
  EXPECT_EQ(copy["path"], (books() / "Second.wmr").string());
  // The copy gets its own id, or the two files would count as one project.
  EXPECT_NE(copy["project_id"], first["project_id"]);
  json::Value described = bench.ok("get_current_project");
  // The session has moved to the copy, so later saves go there and the old file is released with a
  // closed marker.
  EXPECT_EQ(described["path"], (books() / "Second.wmr").string());
  EXPECT_EQ(described["project_id"], copy["project_id"]);
  EXPECT_FALSE(described["dirty"].get<bool>());
  EXPECT_EQ(file_chapter_text(books() / "Second.wmr"), "unsaved edit");
  EXPECT_EQ(file_chapter_text(novel), "as saved");
  EXPECT_EQ(read_sync_marker(novel)->state, MarkerState::Closed);

  // Even the project's own former file isn't overwritten.
  EXPECT_EQ(bench.err("save_project_as", {{"path", novel.string()}}),
            "invalid name: a file already exists at " + novel.string());
}

TEST_F(LifecycleCommands, ReadOnlySessionIsNeverSavedNorMarked) {
  auto novel = write_sample("Novel", "as saved");
  open(novel, true);
  // Not even opening may leave a trace beside a file opened read-only.
  EXPECT_FALSE(std::filesystem::exists(sync_marker_path(novel)));
  // Without an edit there is nothing to save, so autosave answers false. The read-only error comes
  // only once there is an unsaved change, as below.
  EXPECT_EQ(bench.ok("autosave_project"), false);
  testing::edit_open_project(*state, "edited while read-only");
  EXPECT_EQ(bench.err("save_current_project"), "the project is open read-only");
  EXPECT_EQ(bench.err("autosave_project"), "the project is open read-only");
  // Closing drops the edit without an error; refusing would leave a session that could neither be
  // saved nor left.
  EXPECT_TRUE(bench.ok("close_project").is_null());
  EXPECT_EQ(file_chapter_text(novel), "as saved");
  EXPECT_FALSE(std::filesystem::exists(sync_marker_path(novel)));
  EXPECT_EQ(bench.ok("is_project_dirty"), false);
}

TEST_F(LifecycleCommands, FileChangedOnAnotherComputerRefusesEverySaveButNotLeaving) {
  auto novel = write_sample("Novel", "first version");
  open(novel);
  testing::edit_open_project(*state, "our edit");
  // Writes past the session, as a file brought in by syncing would arrive, so the file no longer
  // matches what was opened.
  ASSERT_TRUE(write_project_file(testing::sample_project("Novel", "their version"), novel));

  const std::string changed = "the project file was changed on another computer";
  EXPECT_EQ(bench.err("save_current_project"), changed);
  EXPECT_EQ(bench.err("autosave_project"), changed);
  // Closing normally saves first, so it is refused as well, and the session stays open with the
  // edit intact.
  EXPECT_EQ(bench.err("close_project"), changed);
  EXPECT_EQ(testing::open_chapter_text(*state), "our edit");

  // A new project replaces it: the unsaved one is kept beside their file.
  bench.ok("create_project", create_args("Sequel"));
  // Creating a project gets past the conflict that stopped `close_project`, because the unsaved
  // text goes to a separate file first.
  EXPECT_EQ(state->session->read()->path, books() / "Sequel.wmr");
  EXPECT_EQ(file_chapter_text(novel), "their version");
  std::vector<std::filesystem::path> copies;
  // The name of the copy goes on after the device name, so the search uses the prefix only.
  for (const auto& entry : std::filesystem::directory_iterator(books()))
    if (entry.path().filename().string().starts_with("Novel (Laptop ")) copies.push_back(entry.path());
  // Exactly one copy: the three refused commands above must not have left any of their own.
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(file_chapter_text(copies[0]), "our edit");
}

}  // namespace
}  // namespace wrenmoor
