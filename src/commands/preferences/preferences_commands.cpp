#include "commands/preferences/preferences_commands.h"

#include "commands/preferences/preferences_service.h"
#include "commands/router.h"
#include "settings/settings_file.h"

namespace wrenmoor {
namespace {

Answer answer(AppResult<std::string> reply) {
  if (!reply) return reject(reply.error());
  return std::move(*reply);
}

Answer get_wallpaper_command(CommandContext& ctx) {
  auto file = ctx.args.text("file");
  if (!file) return std::unexpected(std::move(file.error()));
  return answer(get_wallpaper(*file, settings_path()));
}

Answer list_format_profiles_command(CommandContext&) { return list_format_profiles(); }

}  // namespace

void register_preferences_commands(CommandRouter& router) {
  router.add("get_wallpaper", get_wallpaper_command);
  router.add("list_format_profiles", list_format_profiles_command);
}

}  // namespace wrenmoor
