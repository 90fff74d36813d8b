#include "commands/organization/organization_commands.h"

#include <string>
#include <utility>
#include <vector>

#include "commands/documents/project_access.h"
#include "commands/router.h"
#include "json/write.h"
#include "organization/card_positions.h"
#include "organization/labels.h"
#include "organization/links.h"
#include "organization/timeline.h"
#include "project/model/manifest_json.h"
#include "storage/archive/metadata_json.h"

namespace wrenmoor {

namespace {

// The compact JSON that `write` makes of a value computed under the lock.
template <class T, class Write>
Answer reply_with(const AppResult<T>& value, Write write) {
  if (!value) return reject(value.error());
  std::string out;
  out.reserve(128);
  json::Writer w(out);
  write(w, *value);
  return out;
}

Answer reply_organization(const AppResult<OrganizationInfo>& info) { return reply_with(info, write_organization_info); }

// The events in story order; sorted after the lock is released.
Answer reply_timeline(AppResult<std::vector<TimelineEvent>> events) {
  if (events) sort_timeline_events(*events);
  return reply_with(events, write_timeline_list);
}

Answer get_organization_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  return reply_organization(read_open_project(**state, [](const Project& project) -> AppResult<OrganizationInfo> {
    return organization_info(project);
  }));
}

Answer set_organization_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  const auto read_defs = [](const json::Value& v) { return json::read_vector(v, color_def_from_value); };
  auto labels = ctx.args.required("labelsList", read_defs);
  if (!labels) return std::unexpected(labels.error());
  auto statuses = ctx.args.required("statuses", read_defs);
  if (!statuses) return std::unexpected(statuses.error());
  auto renames = ctx.args.required("renames", [](const json::Value& v) { return json::read_vector(v, read_rename); });
  if (!renames) return std::unexpected(renames.error());
  return reply_organization(edit_open_project(**state, [&](Project& project) -> AppResult<OrganizationInfo> {
    return set_organization(project, *labels, *statuses, *renames);
  }));
}

Answer get_links_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto arg = read_id_arg(ctx.args, "id");
  if (!arg) return std::unexpected(arg.error());
  return reply_with(read_open_project(**state, [&](const Project& project) -> AppResult<LinksInfo> {
                      return get_links(project, arg->id);
                    }),
                    write_links_info);
}

Answer get_timeline_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  return reply_timeline(read_open_project(**state, [](const Project& project) -> AppResult<std::vector<TimelineEvent>> {
    return project.timeline;
  }));
}

Answer save_timeline_event_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto event = ctx.args.required("event", read_timeline_event);
  if (!event) return std::unexpected(event.error());
  return reply_timeline(edit_open_project(**state, [&](Project& project) -> AppResult<std::vector<TimelineEvent>> {
    save_timeline_event(project, std::move(*event));
    return project.timeline;
  }));
}

Answer delete_timeline_event_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto arg = read_id_arg(ctx.args, "id");
  if (!arg) return std::unexpected(arg.error());
  return reply_timeline(edit_open_project(**state, [&](Project& project) -> AppResult<std::vector<TimelineEvent>> {
    delete_timeline_event(project, arg->id);
    return project.timeline;
  }));
}

Answer reset_card_positions_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto arg = read_id_arg(ctx.args, "folder");
  if (!arg) return std::unexpected(arg.error());
  return reply_null(edit_open_project(**state, [&](Project& project) -> AppResult<void> {
    reset_card_positions(project, arg->id);
    return {};
  }));
}

}  // namespace

void register_organization_commands(CommandRouter& router) {
  router.add("get_organization", get_organization_command);
  router.add("set_organization", set_organization_command);
  register_collection_commands(router);
  router.add("get_links", get_links_command);
  router.add("get_timeline", get_timeline_command);
  router.add("save_timeline_event", save_timeline_event_command);
  router.add("delete_timeline_event", delete_timeline_event_command);
  router.add("reset_card_positions", reset_card_positions_command);
}

}  // namespace wrenmoor
