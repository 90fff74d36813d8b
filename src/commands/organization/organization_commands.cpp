/*
 * Serves the commands for label and status definitions, links, the timeline and the cards. They
 * share one pattern: read the arguments, run a short function on the open project that returns its
 * result by value, then write the JSON from that result. The timeline commands meet in
 * reply_timeline, which sorts the events for the answer. The collection commands live elsewhere
 * but are registered from here.
 */
#include "commands/organization/organization_commands.h"

#include <string>
#include <utility>
#include <vector>

#include "commands/documents/project_access.h"
#include "commands/router.h"
#include "organization/card_excerpts.h"
#include "organization/card_positions.h"
#include "organization/labels.h"
#include "organization/links.h"
#include "organization/timeline.h"
#include "project/model/manifest_json.h"
#include "storage/archive/metadata_json.h"

namespace wrenmoor {

namespace {

using Timeline = std::vector<TimelineEvent>;

Answer reply_organization(const AppResult<OrganizationInfo>& info) { return reply_json(info, write_organization_info); }

// The events in story order, sorted after the lock is released.
Answer reply_timeline(AppResult<Timeline> events) {
  // The events came by value, so sorting them changes the copy and leaves the order stored in the
  // project as it was.
  if (!events) return reject(events.error());
  sort_timeline_events(*events);
  return timeline_events_to_json(*events);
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
  // Labels and statuses have the same shape, a list of colour definitions, so one reader serves
  // both.
  const auto read_defs = [](const json::Value& v) { return json::read_vector(v, color_def_from_value); };
  auto labels = ctx.args.required("labelsList", read_defs);
  if (!labels) return std::unexpected(labels.error());
  auto statuses = ctx.args.required("statuses", read_defs);
  if (!statuses) return std::unexpected(statuses.error());
  auto renames = ctx.args.required("renames", [](const json::Value& v) { return json::read_vector(v, read_rename); });
  if (!renames) return std::unexpected(renames.error());
  // All three lists have been read by now, so a bad entry in the last one is refused before the
  // labels or statuses change. They go to set_organization in a single call under one edit, which
  // leaves no moment when another command sees new labels with old statuses.
  return reply_organization(edit_open_project(**state, [&](Project& project) -> AppResult<OrganizationInfo> {
    return set_organization(project, *labels, *statuses, *renames);
  }));
}

Answer get_links_command(CommandContext& ctx) {
  // The explicit return type lets the same function carry either the links or an error, as
  // read_item's reply function expects.
  return read_item(
      ctx, "id", [](const Project& project, const Uuid& id) -> AppResult<LinksInfo> { return get_links(project, id); },
      [](const AppResult<LinksInfo>& info) { return reply_json(info, write_links_info); });
}

Answer get_timeline_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  return reply_timeline(
      read_open_project(**state, [](const Project& project) -> AppResult<Timeline> { return project.timeline; }));
}

Answer save_timeline_event_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto event = ctx.args.required("event", read_timeline_event);
  if (!event) return std::unexpected(event.error());
  // The event is moved into the project, then the whole timeline is copied out within the same
  // edit, so the answer includes the change.
  return reply_timeline(edit_open_project(**state, [&](Project& project) -> AppResult<Timeline> {
    save_timeline_event(project, std::move(*event));
    return project.timeline;
  }));
}

Answer delete_timeline_event_command(CommandContext& ctx) {
  // As with saving, the answer is the timeline that remains, so the caller needs no second call to
  // refresh it.
  return edit_item(
      ctx, "id",
      [](Project& project, const Uuid& id) -> AppResult<Timeline> {
        delete_timeline_event(project, id);
        return project.timeline;
      },
      reply_timeline);
}

Answer reset_card_positions_command(CommandContext& ctx) {
  // Unlike the timeline edits, this one returns no data; reply_null answers for it.
  return edit_item(
      ctx, "folder",
      [](Project& project, const Uuid& folder) -> AppResult<void> {
        reset_card_positions(project, folder);
        return {};
      },
      reply_null);
}

// Every id is parsed before the lock; one that does not read is refused.
Answer get_card_excerpts_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto texts = ctx.args.texts("ids");
  if (!texts) return std::unexpected(texts.error());
  auto ids = parse_document_ids(*texts);
  if (!ids) return std::unexpected(ids.error());
  // The excerpts are built inside the read, because they need the project's documents;
  // write_card_excerpts runs on the returned vector after the read has ended.
  return reply_json(read_open_project(**state, [&](const Project& project) -> AppResult<std::vector<CardExcerpt>> {
                      return card_excerpts(project, *ids);
                    }),
                    write_card_excerpts);
}

}  // namespace

void register_organization_commands(CommandRouter& router) {
  router.add("get_organization", get_organization_command);
  router.add("set_organization", set_organization_command);
  // Registers the collection commands too, so a caller of this function must not also call
  // register_collection_commands, or those names would be added twice.
  register_collection_commands(router);
  router.add("get_links", get_links_command);
  router.add("get_timeline", get_timeline_command);
  router.add("save_timeline_event", save_timeline_event_command);
  router.add("delete_timeline_event", delete_timeline_event_command);
  router.add("reset_card_positions", reset_card_positions_command);
  router.add("get_card_excerpts", get_card_excerpts_command);
}

}  // namespace wrenmoor
