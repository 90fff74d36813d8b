#include "commands/dialog_commands.h"

#include <filesystem>

#include "commands/project/project_paths.h"
#include "commands/router.h"
#include "json/write.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "state/app_state.h"
#include "storage/export_file.h"

namespace wrenmoor {

Answer reply_optional_path(const AppResult<std::optional<std::string>>& outcome) {
  if (!outcome) return reject(outcome.error());
  if (!*outcome) return std::string("null");
  std::string out;
  json::append_escaped(out, **outcome);
  return out;
}

AppResult<void> export_to_chosen_file(AppState& state, const std::string& chosen,
                                      std::span<const std::uint8_t> bytes) {
  // As for Save As: a relative path would land wherever the program runs.
  if (auto valid = check_file_path(chosen); !valid) return valid;
  const std::optional<std::filesystem::path> project = state.session->read()->path;
  const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return export_file(chosen, data, project, *state.files);
}

namespace {

bool spanish(AppState& state) { return state.settings->read()->general.language == "es"; }

DialogRequest with_project_filter(DialogRequest request, AppState& state) {
  return add_dialog_filter(std::move(request), spanish(state) ? "Proyecto de Wrenmoor" : "Wrenmoor Project", {"wmr"});
}

}  // namespace

static Answer pick_project_file(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  DialogRequest request = with_project_filter({}, **state);
  request.title = spanish(**state) ? "Abrir proyecto de Wrenmoor" : "Open Wrenmoor Project";
  auto chosen = ctx.app().dialogs().open_file(request);
  if (chosen) chosen = ensure_project_extension(*chosen).string();
  return reply_optional_path(chosen);
}

static Answer project_path_exists(CommandContext& ctx) {
  auto directory = ctx.args.text("directory");
  if (!directory) return std::unexpected(directory.error());
  auto name = ctx.args.text("name");
  if (!name) return std::unexpected(name.error());
  std::error_code error;
  // A file or a folder counts; anything that cannot be queried does not.
  // The same file name create_project would write for this project name.
  bool exists = std::filesystem::exists(project_path_for_name(*directory, *name), error);
  return std::string(exists && !error ? "true" : "false");
}

static Answer pick_save_file(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto title = ctx.args.optional_text("title");
  if (!title) return std::unexpected(title.error());
  auto file_name = ctx.args.optional_text("fileName");
  if (!file_name) return std::unexpected(file_name.error());
  DialogRequest request = with_project_filter({}, **state);
  request.title = std::move(*title);
  request.file_name = std::move(*file_name);
  return reply_optional_path(ctx.app().dialogs().save_file(request));
}

static Answer get_default_project_dir(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  std::string chosen = (*state)->settings->read()->default_project_dir;
  if (!chosen.empty()) return reply_optional_path(std::optional<std::string>(chosen));
  auto base = platform::documents_dir();
  if (!base) base = platform::home_dir();
  if (!base) return reject(AppError::other("no documents directory available"));
  return reply_optional_path(std::optional<std::string>((*base / "Wrenmoor").string()));
}

static Answer pick_directory(CommandContext& ctx) {
  auto title = ctx.args.optional_text("title");
  if (!title) return std::unexpected(title.error());
  DialogRequest request;
  request.title = std::move(*title);
  return reply_optional_path(ctx.app().dialogs().pick_folder(request));
}

void register_dialog_commands(CommandRouter& router) {
  router.add("pick_project_file", pick_project_file);
  router.add("pick_directory", pick_directory);
  router.add("project_path_exists", project_path_exists);
  router.add("pick_save_file", pick_save_file);
  router.add("get_default_project_dir", get_default_project_dir);
}

}  // namespace wrenmoor
