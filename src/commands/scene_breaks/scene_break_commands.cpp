#include "commands/scene_breaks/scene_break_commands.h"

#include <string>

#include "commands/documents/project_access.h"
#include "commands/router.h"
#include "json/write.h"
#include "scene_breaks/designs.h"

namespace wrenmoor {
namespace {

Answer set_scene_break_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto design = ctx.args.text("design");
  if (!design) return std::unexpected(design.error());
  // An unknown design is no error: it is stored as the default ("").
  std::string stored = normalize_scene_break_design(*design);
  auto done = edit_open_project(**state, [&](Project& project) -> AppResult<void> {
    project.manifest.config.scene_break = stored;
    project.manifest.modified_at = Timestamp::now();
    return {};
  });
  if (!done) return reject(done.error());
  std::string out;
  json::Writer(out).string(stored);
  return out;
}

}  // namespace

void register_scene_break_commands(CommandRouter& router) { router.add("set_scene_break", set_scene_break_command); }

}  // namespace wrenmoor
