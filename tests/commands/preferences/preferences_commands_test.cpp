/*
 * Sends the preferences commands through the command harness by name and JSON text, and compares
 * whole reply strings, `{"ok":...}` or `{"err":...}`. The fixture registers the commands on the
 * harness's router and points the configuration folder at a temporary one before each test body
 * runs. The tests then look at both places a command can change: the settings in `state`, behind
 * their lock, and the file that `load_settings()` reads back.
 */
#include "commands/preferences/preferences_commands.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../command_harness.h"
#include "commands/preferences/preferences_service.h"
#include "settings/settings_file.h"
#include "../../storage/archive/temp_dir.h"

namespace wrenmoor {
namespace {

// settings.json goes to a temporary folder, never the user's own.
class PreferencesCommands : public ::testing::Test, protected test_support::CommandHarness {
 protected:
  PreferencesCommands() { register_preferences_commands(router); }
  // The final 1 replaces a value already set, so each test gets its own folder even though the
  // variable outlives the test before it.
  void SetUp() override { ::setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1); }
  testing::TempDir config_;
};

TEST_F(PreferencesCommands, MalformedArgumentsAreRefusedBeforeAnyChange) {
  const struct {
    const char* name;
    const char* args;
    const char* error;
  } cases[] = {
      {"update_preferences", "{}",
       "invalid args `prefs` for command `update_preferences`: command update_preferences missing required key prefs"},
      {"update_preferences", R"({"prefs":{"editor":{},"appearance":{},"saving":{},"composition":{}}})",
       "invalid args `prefs` for command `update_preferences`: missing field `general`"},
      {"update_preferences",
       R"({"prefs":{"general":{"recent_max":-1},"editor":{},"appearance":{},"saving":{},"composition":{}}})",
       "invalid args `prefs` for command `update_preferences`: invalid value: integer `-1`, expected u64"},
      {"set_wallpaper", R"({"dataUrl":5})",
       "invalid args `dataUrl` for command `set_wallpaper`: invalid type: integer `5`, expected a string"},
      {"remove_recent_project", "{}",
       "invalid args `path` for command `remove_recent_project`: command remove_recent_project missing required key path"},
      {"get_wallpaper", R"({"file":"wallpaper-ab.PNG"})", "invalid wallpaper name: wallpaper-ab.PNG"},
  };
  // The expected reply is built with `error_to_string`, so the table holds plain error texts and
  // the JSON form of the error is added here.
  for (const auto& c : cases) {
    EXPECT_EQ(call(c.name, c.args), std::string(R"({"err":)") + error_to_string(AppError::other(c.error)) + "}")
        << c.name << " " << c.args;
  }
  // A key given twice is refused by the shell as it reads the message.
  EXPECT_EQ(call_message(R"({"cmd":"update_preferences","args":{"prefs":{"general":{"theme":"dark","theme":"x"},)"
                         R"("editor":{},"appearance":{},"saving":{},"composition":{}}}})"),
            R"({"err":"invalid args `prefs` for command `update_preferences`: duplicate field `theme`"})");
  // Memory and disk are both checked: one refused call that stored something, or saved unchanged
  // settings, would show up here.
  EXPECT_EQ(*state.settings->read(), default_settings());
  EXPECT_TRUE(std::filesystem::is_empty(config_.path()));
}

TEST_F(PreferencesCommands, OnlyTheRequiredSectionsKeepTheDeviceIdentityAndTheRecentList) {
  const Uuid device = Uuid::new_v4();
  {
    // The block ends the write access before the command runs, because the command needs the same
    // lock on the settings.
    auto settings = state.settings->write();
    settings->sync.device_id = device;
    settings->sync.device_name = "Desk";
    settings->format.active_profile = "pocket";
    settings->recent_projects = {{"/books/A.wmr", std::nullopt, "A", {}}, {"/books/B.wmr", std::nullopt, "B", {}}};
  }
  // `sync` and `format` are left out and so read as defaults. `recent_projects` is sent as an
  // empty list to show that the page can't clear the stored one.
  const std::string answer = call(
      "update_preferences",
      R"({"prefs":{"general":{"recent_max":1},"editor":{},"appearance":{},"saving":{},"composition":{},"recent_projects":[]}})");
  // The reply is the state after storing, the same text a later `get_preferences` would give.
  EXPECT_EQ(answer, R"({"ok":)" + get_preferences(state) + "}");

  const Settings stored = *state.settings->read();
  EXPECT_EQ(stored.sync.device_id, device);  // a page without the section must not erase it
  EXPECT_EQ(stored.sync.device_name, "");
  // Only the device id is carried over when a section is missing; the profile "pocket" set above
  // falls back to the default.
  EXPECT_EQ(stored.format, default_format_settings());
  EXPECT_EQ(stored.recent_projects.size(), 2u);  // not cut by the lower maximum
  // Called without a path, this finds the file through XDG_CONFIG_HOME, so it also proves that the
  // command saved there.
  auto loaded = load_settings();
  ASSERT_TRUE(loaded) << loaded.error().text();
  EXPECT_EQ(loaded->sync.device_id, device);
  EXPECT_EQ(loaded->recent_projects.size(), 1u);  // the next start cuts it
}

// The replies are compared with direct calls to the service functions on the same `state`, so only
// the routing and the `ok` wrapping are tested here.
TEST_F(PreferencesCommands, QueriesAnswerFromTheSharedSettings) {
  EXPECT_EQ(call("get_preferences", "{}"), R"({"ok":)" + get_preferences(state) + "}");
  EXPECT_EQ(call("list_recent_projects", "{}"), R"({"ok":[]})");
  EXPECT_EQ(call("list_format_profiles", "{}"), R"({"ok":)" + list_format_profiles() + "}");
}

}  // namespace
}  // namespace wrenmoor
