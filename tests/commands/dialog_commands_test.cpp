/*
 * Calls the dialog commands as the page would and compares both the JSON answer and the request
 * that reached the dialog. Each test sets the path the recording dialog will return, makes the
 * call, then reads back the recorded kind, title, filters and file name. The folder and path
 * queries open no dialog; they are checked against the settings, the environment and a temporary
 * folder on disk.
 */
#include "commands/dialog_commands.h"

#include <cstdlib>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <tuple>

#include <gtest/gtest.h>

#include "command_harness.h"
#include "json/write.h"

namespace wrenmoor {
namespace {

using test_support::RecordingDialogs;

// Only the dialog commands are registered on the harness's router. The harness and its settings
// are new for each test, but environment variables belong to the process and must be put back by
// the test that changes them.
class DialogCommands : public ::testing::Test, protected test_support::CommandHarness {
 protected:
  DialogCommands() { register_dialog_commands(router); }
  void set_language(const char* language) { state.settings->write()->general.language = language; }
};

TEST_F(DialogCommands, SaveFileOffersTheProjectFilterInTheInterfaceLanguage) {
  // Language codes are matched exactly: "ES" is not taken for Spanish and gets the English filter
  // name.
  for (auto [language, filter] : {std::pair{"es", "Proyecto de Wrenmoor"}, std::pair{"en", "Wrenmoor Project"},
                                  std::pair{"ES", "Wrenmoor Project"}}) {
    set_language(language);
    app.recording.answer = "/books/Novel";
    EXPECT_EQ(call("pick_save_file", R"({"title":"Save As","fileName":"Novel.wmr"})"), R"({"ok":"/books/Novel.wmr"})");
    ASSERT_EQ(app.recording.request.filters.size(), 1u);
    EXPECT_EQ(app.recording.request.filters[0].name, filter) << language;
    EXPECT_EQ(app.recording.request.filters[0].extensions, std::vector<std::string>{"wmr"});
    EXPECT_EQ(app.recording.request.title, "Save As");
    EXPECT_EQ(app.recording.request.file_name, "Novel.wmr");
    EXPECT_EQ(app.recording.kind, RecordingDialogs::Kind::SaveFile);
  }
  // The dialog stores the whole request anew at each call, so the title and file name from the
  // loop cannot linger and hide a missing argument.
  app.recording.answer = std::nullopt;
  EXPECT_EQ(call("pick_save_file"), R"({"ok":null})");
  EXPECT_EQ(app.recording.request.title, std::nullopt);
  EXPECT_EQ(app.recording.request.file_name, std::nullopt);
}

TEST_F(DialogCommands, OpenProjectFileHasItsOwnTitleAndGivesAProjectPath) {
  for (auto [language, title, filter] :
       {std::tuple{"es", "Abrir proyecto de Wrenmoor", "Proyecto de Wrenmoor"},
        std::tuple{"en", "Open Wrenmoor Project", "Wrenmoor Project"}}) {
    set_language(language);
    // Here another extension is replaced, notes.txt becoming notes.wmr, and a bare name gains the
    // ending. The title sent by the page is dropped in favour of the command's own.
    app.recording.answer = "/books/notes.txt";
    EXPECT_EQ(call("pick_project_file", R"({"title":"ignored"})"), R"({"ok":"/books/notes.wmr"})");
    EXPECT_EQ(app.recording.kind, RecordingDialogs::Kind::OpenFile);
    EXPECT_EQ(app.recording.request.title, title);
    ASSERT_EQ(app.recording.request.filters.size(), 1u);
    EXPECT_EQ(app.recording.request.filters[0].name, filter);
  }
  app.recording.answer = "/books/Novel";
  EXPECT_EQ(call("pick_project_file"), R"({"ok":"/books/Novel.wmr"})");
  app.recording.answer = std::nullopt;
  EXPECT_EQ(call("pick_project_file"), R"({"ok":null})");
}

TEST_F(DialogCommands, ProjectPathExistsForAFileOrAFolderWithTheProjectName) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  auto folder = std::filesystem::temp_directory_path() / ("wrenmoor-exists-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "Folder.wmr");
  { std::ofstream(folder / "Novel.wmr") << "x"; }
  const auto exists = [&](const std::string& name) {
    return call("project_path_exists", json::to_string(json::Value{{"directory", folder.string()}, {"name", name}}));
  };
  EXPECT_EQ(exists("Novel"), R"({"ok":true})");
  // The project ending is recognised in any case and not added twice, so this finds Novel.wmr and
  // does not look for Novel.WMR.wmr.
  EXPECT_EQ(exists("Novel.WMR"), R"({"ok":true})");
  EXPECT_EQ(exists("Novel.txt"), R"({"ok":false})");  // a name keeps its dots: Novel.txt.wmr
  EXPECT_EQ(exists("Folder"), R"({"ok":true})");
  EXPECT_EQ(exists("Other"), R"({"ok":false})");
  EXPECT_EQ(call("project_path_exists", R"({"directory":"/x"})"),
            R"({"err":"invalid args `name` for command `project_path_exists`: command project_path_exists missing required key name"})");
  std::filesystem::remove_all(folder);
}

TEST_F(DialogCommands, PickDirectoryPassesOnlyTheTitle) {
  app.recording.answer = "/books/dir";
  // A null title counts the same as one left out.
  EXPECT_EQ(call("pick_directory", R"({"title":null})"), R"({"ok":"/books/dir"})");
  EXPECT_EQ(app.recording.kind, RecordingDialogs::Kind::PickFolder);
  EXPECT_EQ(app.recording.request.title, std::nullopt);
  EXPECT_TRUE(app.recording.request.filters.empty());
}

TEST_F(DialogCommands, DefaultProjectFolderIsTheChosenOneOrDocumentsWrenmoor) {
  // A folder set by the user is returned as it stands, without having to exist. Only an empty
  // setting leads to the default below.
  state.settings->write()->default_project_dir = "/srv/my books";
  EXPECT_EQ(call("get_default_project_dir"), R"({"ok":"/srv/my books"})");

  state.settings->write()->default_project_dir.clear();
  auto home = std::filesystem::temp_directory_path() / "wrenmoor-dialogs-home";
  // Both values are copied into strings before the first setenv, since a pointer from getenv may
  // no longer hold the old text once the variable is changed.
  std::string saved_home = std::getenv("HOME") ? std::getenv("HOME") : "";
  const char* saved_config = std::getenv("XDG_CONFIG_HOME");
  std::string config_copy = saved_config ? saved_config : "";
  setenv("HOME", home.c_str(), 1);
  // With both variables pointing into a folder that does not exist, the answer cannot depend on
  // the home or configuration of whoever runs the test.
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  EXPECT_EQ(call("get_default_project_dir"), R"({"ok":")" + (home / "Documents" / "Wrenmoor").string() + "\"}");
  EXPECT_FALSE(std::filesystem::exists(home));  // nothing is created
  // The checks above are EXPECTs, which carry on after a failure, so the restoring is still
  // reached. An ASSERT there would return early and leave the changed environment to later tests.
  setenv("HOME", saved_home.c_str(), 1);
  // The old pointer only tells whether the variable was set; the value comes from the copy. One
  // that was unset is removed again, because an empty value is not the same as none.
  if (saved_config) setenv("XDG_CONFIG_HOME", config_copy.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace wrenmoor
