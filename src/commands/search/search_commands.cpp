#include "commands/search/search_commands.h"

#include <optional>
#include <string>
#include <vector>

#include "commands/documents/project_access.h"
#include "commands/router.h"
#include "state/app_state.h"
#include "writing/replace/find.h"
#include "writing/replace/find_options.h"
#include "writing/replace/replace.h"
#include "writing/search/project_search.h"

namespace wrenmoor {

namespace {

Answer reply_json(const AppResult<std::string>& reply) {
  if (!reply) return reject(reply.error());
  return *reply;
}

Answer find_in_project(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto options = ctx.args.required("options", read_find_options);
  if (!options) return std::unexpected(options.error());
  auto replacement = ctx.args.optional_text("replacement");
  if (!replacement) return std::unexpected(replacement.error());
  return reply_json(read_open_project(**state, [&](const Project& project) -> AppResult<std::string> {
    auto found = find_matches(project, *options, *replacement);
    if (!found) return std::unexpected(std::move(found.error()));
    return find_result_json(*found);
  }));
}

Answer replace_in_project_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto options = ctx.args.required("options", read_find_options);
  if (!options) return std::unexpected(options.error());
  auto replacement = ctx.args.text("replacement");
  if (!replacement) return std::unexpected(replacement.error());
  auto ids = ctx.args.optional_texts("ids");
  if (!ids) return std::unexpected(ids.error());
  return reply_json(edit_open_project(**state, [&](Project& project) -> AppResult<std::string> {
    auto replaced = replace_in_project(project, *options, *replacement, *ids, {}, (*state)->project_limits);
    if (!replaced) return std::unexpected(std::move(replaced.error()));
    return replace_result_json(*replaced);
  }));
}

Answer search_project_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto query = ctx.args.text("query");
  if (!query) return std::unexpected(query.error());
  const std::string lowered = search_query(*query);
  // A blank query never looks at the session.
  if (lowered.empty()) return std::string("[]");
  return reply_json(read_open_project(**state, [&](const Project& project) -> AppResult<std::string> {
    return search_hits_json(search_project(project, lowered));
  }));
}

}  // namespace

void register_search_commands(CommandRouter& router) {
  router.add("find_in_project", find_in_project);
  router.add("replace_in_project", replace_in_project_command);
  router.add("search_project", search_project_command);
}

}  // namespace wrenmoor
