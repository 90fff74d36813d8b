#include "commands/characters/character_commands.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "characters/character_update.h"
#include "characters/mentions.h"
#include "commands/characters/relationship_map_commands.h"
#include "commands/documents/project_access.h"
#include "commands/images/data_url.h"
#include "commands/images/image_commands.h"
#include "commands/router.h"

namespace wrenmoor {

namespace {

Answer reply_rows(const AppResult<std::vector<CharacterSummary>>& rows) {
  return reply_json(rows, write_character_summaries);
}

Answer list_characters(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  return reply_rows(read_open_project(**state, [](const Project& project) { return count_character_mentions(project); }));
}

Answer update_character_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto args = ctx.args.required("args", read_update_character_args, Repeats::LastCounts);
  if (!args) return std::unexpected(args.error());

  // Every check of the request comes before the lock, so a bad request is
  // refused even with no project open.
  auto id = parse_document_id(args->id);
  if (!id) return reject(id.error());
  std::optional<Asset> picture;
  if (args->portrait) {
    auto decoded = parse_data_url(*args->portrait);
    if (!decoded) return reject(decoded.error());
    picture = Asset{std::move(decoded->bytes), std::move(decoded->mime_type), "portrait"};
  }
  auto change = check_character_change(std::move(*args), *id, std::move(picture));
  if (!change) return reject(change.error());

  return reply_rows(edit_open_project(
      **state, [&](Project& project) { return update_character(project, *change, (*state)->project_limits); }));
}

}  // namespace

void register_character_commands(CommandRouter& router) {
  router.add("list_characters", list_characters);
  router.add("update_character", update_character_command);
  // A portrait is an asset like any other picture of the project.
  router.add("get_character_portrait", reply_asset_data_url);
  register_relationship_map_commands(router);
}

}  // namespace wrenmoor
