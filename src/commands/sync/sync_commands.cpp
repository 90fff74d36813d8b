#include "commands/sync/sync_commands.h"

#include <fmt/format.h>

#include "commands/router.h"
#include "platform/trash.h"
#include "state/app_state.h"
#include "state/sync_conflict.h"
#include "sync/conflict_copies.h"
#include "state/local_backups.h"
#include "state/sync_resolve.h"
#include "state/sync_checks.h"
#include "state/sync_reload.h"

namespace wrenmoor {

namespace {

struct OpenProjectFile {
  std::filesystem::path path;
  Uuid project_id;
};

AppResult<OpenProjectFile> open_project_file(AppState& state) {
  auto session = state.session->read();
  if (!session->path || !session->project) return std::unexpected(AppError::project_not_open());
  return OpenProjectFile{*session->path, session->project->manifest.project_id};
}

Answer check_project_open_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto path = ctx.args.text("path");
  if (!path) return std::unexpected(path.error());
  auto check = check_project_open(**state, *path);
  if (!check) return reject(check.error());
  return write_open_check(*check);
}

Answer get_sync_status_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto status = get_sync_status(**state);
  if (!status) return reject(status.error());
  return write_sync_status(*status);
}

Answer sync_poll_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto result = sync_poll(**state);
  if (!result) return reject(result.error());
  return write_sync_poll_result(*result);
}

Answer sync_take_over_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  if (auto taken = sync_take_over(**state); !taken) return reject(taken.error());
  return std::string("null");
}

Answer list_conflict_copies_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  // The session stays read-locked for the scan, so the file cannot be
  // swapped under it.
  auto session = (*state)->session->read();
  if (!session->path || !session->project) return reject(AppError::project_not_open());
  return write_conflict_copies(
      find_conflict_copies(*session->path, session->project->manifest.project_id, *(*state)->files));
}

Answer trash_conflict_copy_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto path = ctx.args.text("path");
  if (!path) return std::unexpected(path.error());
  auto project = open_project_file(**state);
  if (!project) return reject(project.error());
  auto copy = load_conflict_copy(project->path, project->project_id, *path);
  if (!copy) return reject(copy.error());
  if (auto moved = platform::move_to_trash(*copy); !moved) {
    return reject(AppError::other(fmt::format("could not move the copy to the recycle bin: {}", moved.error())));
  }
  return std::string("null");
}

Answer list_local_backups_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto entries = list_local_backups(**state);
  if (!entries) return reject(entries.error());
  return write_backup_entries(*entries);
}

Answer restore_local_backup_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto path = ctx.args.text("path");
  if (!path) return std::unexpected(path.error());
  if (auto restored = restore_local_backup(**state, *path); !restored) return reject(restored.error());
  return std::string("null");
}

Answer reload_from_disk_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto reloaded = reload_from_disk(**state);
  if (!reloaded) return reject(reloaded.error());
  return write_reload_result(*reloaded);
}

Answer get_sync_conflict_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto copy_path = ctx.args.optional_text("copyPath");
  if (!copy_path) return std::unexpected(copy_path.error());
  auto conflict = get_sync_conflict(**state, *copy_path);
  if (!conflict) return reject(conflict.error());
  return write_sync_conflict(*conflict);
}

Answer sync_conflict_diff_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto id = ctx.args.text("id");
  if (!id) return std::unexpected(id.error());
  auto diff = sync_conflict_diff(**state, *id);
  if (!diff) return reject(diff.error());
  return write_conflict_diff(*diff);
}

Answer cancel_sync_conflict_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  cancel_sync_conflict(**state);
  return std::string("null");
}

// {"<item id>": "local" | "remote" | "both", ...}
json::Result<std::vector<std::pair<std::string, MergeChoice>>> read_choice_map(const json::Node& v) {
  if (!v.is_object()) return std::unexpected(json::invalid_type(v, "a map"));
  std::vector<std::pair<std::string, MergeChoice>> named;
  named.reserve(v.size());
  for (const auto [name, value] : v.members()) {
    auto choice = json::read_variant(value, kMergeChoiceNames);
    if (!choice) return std::unexpected(std::move(choice.error()));
    named.emplace_back(name, static_cast<MergeChoice>(*choice));
  }
  return named;
}

Answer resolve_sync_conflict_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto named = ctx.args.required_map("choices", read_choice_map);
  if (!named) return std::unexpected(named.error());
  auto label = ctx.args.text("snapshotLabel");
  if (!label) return std::unexpected(label.error());
  auto choices = read_merge_choices(*named);
  if (!choices) return reject(choices.error());
  if (auto resolved = resolve_sync_conflict(**state, *choices, *label); !resolved) return reject(resolved.error());
  return std::string("null");
}

}  // namespace

void register_sync_commands(CommandRouter& router) {
  router.add("check_project_open", check_project_open_command);
  router.add("get_sync_status", get_sync_status_command);
  router.add("sync_poll", sync_poll_command);
  router.add("sync_take_over", sync_take_over_command);
  router.add("list_conflict_copies", list_conflict_copies_command);
  router.add("trash_conflict_copy", trash_conflict_copy_command);
  router.add("list_local_backups", list_local_backups_command);
  router.add("restore_local_backup", restore_local_backup_command);
  router.add("reload_from_disk", reload_from_disk_command);
  router.add("get_sync_conflict", get_sync_conflict_command);
  router.add("sync_conflict_diff", sync_conflict_diff_command);
  router.add("cancel_sync_conflict", cancel_sync_conflict_command);
  router.add("resolve_sync_conflict", resolve_sync_conflict_command);
}

}  // namespace wrenmoor
