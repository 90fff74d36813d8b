/*
 * Checks what register_all_commands puts into a router, from two sides. One test compares the
 * registered names with a list kept here. The other builds the harness without application state
 * and sends real calls through the router, looking for the one error text that a command gives
 * when it wants that state. Both need register_all_commands to run on the fresh harness before
 * names or answers are read.
 */
#include "commands/all_commands.h"

#include <algorithm>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "command_harness.h"

namespace wrenmoor {
namespace {

// The names the page calls (camelCase arguments, snake_case names).
const std::set<std::string> kPageCommands = {
    "list_local_backups", "restore_local_backup", "get_preferences", "get_wallpaper", "list_recent_projects",
    "remove_recent_project", "set_wallpaper", "update_preferences", "add_image_attachment", "add_text_image",
    "autosave_project", "close_project", "create_document", "create_project", "duplicate_document", "empty_trash",
    "export_image_attachment", "get_current_project", "get_default_project_dir", "get_document", "get_text_image",
    "is_project_dirty", "list_image_attachments", "move_document", "move_to_trash", "open_project_at_path",
    "pick_directory", "pick_project_file", "pick_save_file", "project_path_exists", "purge_document", "quit_app",
    "remove_image_attachment", "rename_document", "resize_image_attachment", "restore_from_trash",
    "save_current_project", "save_project_as", "update_document", "add_to_dictionary", "create_snapshot",
    "delete_snapshot", "diff_snapshot", "find_in_project", "get_snapshot", "get_spelling", "get_writing_goals",
    "get_writing_stats", "list_snapshots", "remove_from_dictionary", "rename_snapshot", "replace_in_project",
    "reset_writing_session", "restore_snapshot", "search_project", "set_spell_language", "set_writing_goals",
    "spell_check", "spell_suggest", "add_to_collection", "collection_items", "delete_collection",
    "delete_timeline_event", "get_links", "get_organization", "get_timeline", "list_collections", "move_collection",
    "remove_from_collection", "reset_card_positions", "get_card_excerpts", "save_collection", "save_timeline_event",
    "set_organization",
    "export_relationship_map", "get_character_portrait", "get_relationship_map", "list_characters",
    "list_relationships", "save_relationship_map", "update_character", "compile_preview", "compile_project",
    "list_compile_presets", "list_format_profiles", "set_scene_break", "cancel_sync_conflict",
    "check_project_open", "get_sync_conflict", "get_sync_status", "list_conflict_copies", "reload_from_disk",
    "resolve_sync_conflict", "sync_conflict_diff", "sync_poll", "sync_take_over", "trash_conflict_copy",
    "get_template_preview", "import_scrivener", "list_categories", "list_templates", "pick_scrivener_project",
};

TEST(AllCommands, EveryRegisteredNameIsOneThePageCalls) {
  // A std::set drops equal strings, so a name entered twice would leave the size below the number
  // of entries. Whoever adds or removes a name has to change this figure as well.
  ASSERT_EQ(kPageCommands.size(), 102u);  // the list above has no repeats
  test_support::CommandHarness harness;
  register_all_commands(harness.router);
  // The comparison runs one way: a registered name absent from the list fails, while a listed name
  // that is not registered passes here.
  for (const std::string& name : harness.router.names()) EXPECT_TRUE(kPageCommands.contains(name)) << name;
}

// The catalogue, the wallpaper reader, the folder picker, the name check and
// the format profiles need no application state.
TEST(AllCommands, StatelessCommandsAnswerWithoutTheState) {
  test_support::CommandHarness harness{test_support::CommandHarness::WithoutState{}};
  register_all_commands(harness.router);
  const std::string missing_state = "the application state is not available";
  // The arguments may lead to an ordinary error, such as a wallpaper file that does not exist. The
  // loop accepts that, since it looks for nothing but the missing-state text.
  const std::pair<const char*, const char*> calls[] = {
      {"list_categories", "{}"},
      {"list_templates", R"({"category":"all"})"},
      {"get_template_preview", R"({"templateId":"blank/blank"})"},
      {"get_wallpaper", R"({"file":"missing.png"})"},
      {"pick_directory", "{}"},
      {"project_path_exists", R"({"directory":"/nonexistent-folder","name":"Novel"})"},
      {"list_format_profiles", "{}"},
  };
  for (const auto& [name, args] : calls) {
    if (!harness.router.has(name)) continue;  // not built yet
    const std::string answer = harness.call(name, args);
    EXPECT_EQ(answer.find(missing_state), std::string::npos) << name << ": " << answer;
  }
  // With no folder chosen the picker answers null as a success, not as an error.
  EXPECT_EQ(harness.call("pick_directory"), R"({"ok":null})");
  EXPECT_EQ(harness.call("project_path_exists", R"({"directory":"/nonexistent-folder","name":"Novel"})"),
            R"({"ok":false})");
  // The counter-check: a command that does need the state must give exactly this text. Without it,
  // a reworded message would let the loop above pass while finding nothing.
  EXPECT_NE(harness.call("is_project_dirty").find(missing_state), std::string::npos);
}

}  // namespace
}  // namespace wrenmoor
