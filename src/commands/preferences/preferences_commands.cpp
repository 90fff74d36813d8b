/*
 * Connects the preference, wallpaper, recent-project and format-profile commands to the functions
 * that do the work. The handlers read the state and arguments, stop at the first one that fails,
 * and pass the settings path to functions that need it. Results that can fail are turned into a
 * reply or a rejection here.
 */
#include "commands/preferences/preferences_commands.h"

#include "commands/preferences/preferences_service.h"
#include "commands/router.h"
#include "settings/settings_file.h"
#include "state/app_state.h"

namespace wrenmoor {
namespace {

// For service functions whose success value is already the reply text; it is moved out unchanged.
Answer answer(AppResult<std::string> reply) {
  if (!reply) return reject(reply.error());
  return std::move(*reply);
}

Answer get_preferences_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(std::move(state.error()));
  return get_preferences(**state);
}

Answer update_preferences_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(std::move(state.error()));
  auto prefs = ctx.args.required("prefs", read_preferences_dto);
  if (!prefs) return std::unexpected(std::move(prefs.error()));
  // The preferences are moved into the call, so prefs must not be used after it.
  return answer(update_preferences(**state, std::move(*prefs), settings_path()));
}

Answer set_wallpaper_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(std::move(state.error()));
  auto data_url = ctx.args.text("dataUrl");
  if (!data_url) return std::unexpected(std::move(data_url.error()));
  return answer(set_wallpaper(**state, *data_url, settings_path()));
}

Answer get_wallpaper_command(CommandContext& ctx) {
  auto file = ctx.args.text("file");
  if (!file) return std::unexpected(std::move(file.error()));
  // Works from the system's file environment and the settings path, without asking for the
  // application state as the neighbouring commands do.
  return answer(get_wallpaper(fs::system_env(), *file, settings_path()));
}

Answer list_recent_projects_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(std::move(state.error()));
  return list_recent_projects(**state);
}

Answer remove_recent_project_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(std::move(state.error()));
  auto path = ctx.args.text("path");
  if (!path) return std::unexpected(std::move(path.error()));
  // Success carries no value to send, so the reply below is the JSON text null.
  if (auto saved = remove_recent_project(**state, *path, settings_path()); !saved) {
    return reject(saved.error());
  }
  return std::string("null");
}

// The context is unnamed because this command takes no arguments and needs no state.
Answer list_format_profiles_command(CommandContext&) { return list_format_profiles(); }

}  // namespace

// The names registered here are the ones callers send; the argument names, such as "prefs" and
// "dataUrl", are fixed in the handlers above.
void register_preferences_commands(CommandRouter& router) {
  router.add("get_preferences", get_preferences_command);
  router.add("update_preferences", update_preferences_command);
  router.add("set_wallpaper", set_wallpaper_command);
  router.add("get_wallpaper", get_wallpaper_command);
  router.add("list_recent_projects", list_recent_projects_command);
  router.add("remove_recent_project", remove_recent_project_command);
  router.add("list_format_profiles", list_format_profiles_command);
}

}  // namespace wrenmoor
