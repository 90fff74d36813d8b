#include "commands/project/lifecycle_commands.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "commands/project/project_paths.h"
#include "commands/router.h"
#include "json/read.h"
#include "json/write.h"
#include "state/exit_save.h"
#include "base/log.h"
#include "project/model/rows.h"
#include "project/model/template_entry.h"
#include "scene_breaks/designs.h"
#include "state/app_state.h"
#include "state/open_project.h"
#include "state/session_close.h"
#include "storage/archive/fs_names.h"
#include "storage/archive/save.h"
#include "state/session_save.h"
#include "writing/stats/goals.h"

namespace wrenmoor {

namespace {

struct CreateProjectArgs {
  std::string name;
  std::string template_id;
  std::string directory;
  std::optional<std::string> author;
};

constexpr std::array<std::string_view, 4> kCreateProjectFields = {"name", "template_id", "directory", "author"};

json::Result<CreateProjectArgs> read_create_project_args(const json::Value& v) {
  auto r = json::StructReader::open(v, "CreateProjectArgs", kCreateProjectFields);
  if (!r) return std::unexpected(std::move(r.error()));
  CreateProjectArgs args;
  auto name = r->required("name", json::read_string);
  if (!name) return std::unexpected(std::move(name.error()));
  auto template_id = r->required("template_id", json::read_string);
  if (!template_id) return std::unexpected(std::move(template_id.error()));
  auto directory = r->required("directory", json::read_string);
  if (!directory) return std::unexpected(std::move(directory.error()));
  auto author = r->optional(
      "author", [](const json::Value& x) { return json::read_optional(x, json::read_string); },
      std::optional<std::string>{});
  if (!author) return std::unexpected(std::move(author.error()));
  if (auto done = r->finish(); !done) return std::unexpected(std::move(done.error()));
  return CreateProjectArgs{std::move(*name), std::move(*template_id), std::move(*directory), std::move(*author)};
}

Answer opened_reply(const AppResult<OpenedProject>& opened) {
  if (!opened) return reject(opened.error());
  return write_opened_project(*opened);
}

Answer open_project_at_path_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto path = ctx.args.text("path");
  if (!path) return std::unexpected(path.error());
  auto read_only = ctx.args.flag("readOnly");
  if (!read_only) return std::unexpected(read_only.error());
  return opened_reply(open_project_into_session(**state, ensure_project_extension(*path), *read_only));
}

AppResult<OpenedProject> create_project(AppState& state, const CreateProjectArgs& args) {
  if (auto valid = validate_project_name(args.name); !valid) return std::unexpected(std::move(valid.error()));
  fs::FileEnv& files = *state.files;
  if (auto folder = ensure_project_directory(files, args.directory); !folder) {
    return std::unexpected(std::move(folder.error()));
  }
  const std::filesystem::path target = project_path_for_name(args.directory, args.name);
  if (files.stat(target)) return std::unexpected(file_exists_at(target));
  if (!find_template(args.template_id)) return std::unexpected(AppError::template_not_found(args.template_id));

  auto project = create_from_template(args.name, args.author, args.template_id);
  if (!project) return std::unexpected(std::move(project.error()));
  if (auto written = write_project_file(*project, target, files, {.lock = true}); !written) {
    (void)files.remove_file(target);
    return std::unexpected(std::move(written.error()));
  }
  // A create that fails leaves no file behind, so that trying again works.
  auto opened = open_project_into_session(state, target, false);
  if (!opened) (void)files.remove_file(target);
  return opened;
}

Answer create_project_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto args = ctx.args.required("args", read_create_project_args);
  if (!args) return std::unexpected(args.error());
  return opened_reply(create_project(**state, *args));
}

Answer get_current_project_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  AppState& app = **state;

  std::string out;
  json::Writer w(out);
  bool dirty = false;
  std::string scene_break;
  {
    auto session = app.session->read();
    if (!session->project || !session->path) return reject(AppError::project_not_open());
    const Manifest& manifest = session->project->manifest;
    w.begin_object();
    w.key("path").string(fs::path_text(*session->path));
    w.key("project_id").uuid(manifest.project_id);
    w.key("name").string(manifest.name);
    w.key("author");
    if (manifest.author) {
      w.string(*manifest.author);
    } else {
      w.null();
    }
    dirty = session->dirty;
    scene_break = normalize_scene_break_design(manifest.config.scene_break);
  }
  std::vector<DocumentSummary> rows;
  {
    auto session = app.session->read();
    if (!session->project) return reject(AppError::project_not_open());
    flatten_binder(*session->project, std::nullopt, false, rows);
  }
  std::uint64_t words = 0;
  {
    auto session = app.session->read();
    if (!session->project) return reject(AppError::project_not_open());
    words = manuscript_word_count(*session->project);
  }
  w.key("binder");
  write_document_summaries(w, rows);
  w.key("word_count").u64(words);
  w.key("dirty").boolean(dirty);
  w.key("scene_break").string(scene_break);
  w.end_object();
  return out;
}

Answer save_current_project_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  if (auto saved = save_open_project(**state); !saved) return reject(saved.error());
  return std::string("null");
}

Answer autosave_project_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  if (!(*state)->session->read()->dirty) return std::string("false");
  if (auto saved = save_open_project(**state); !saved) return reject(saved.error());
  return std::string("true");
}

AppResult<OpenedProject> save_project_as(AppState& state, const std::string& path) {
  if (auto valid = check_file_path(path); !valid) return std::unexpected(std::move(valid.error()));
  const std::filesystem::path target = ensure_project_extension(path);
  if (state.files->stat(target)) return std::unexpected(file_exists_at(target));
  std::optional<Project> copy;
  {
    auto session = state.session->read();
    if (!session->project) return std::unexpected(AppError::project_not_open());
    copy = *session->project;
  }
  // A new project: both files may later be open at once, on any computer.
  copy->manifest.project_id = Uuid::new_v4();
  copy->manifest.modified_at = Timestamp::now();
  if (auto written = write_project_file(*copy, target, *state.files, {.lock = true}); !written) {
    return std::unexpected(std::move(written.error()));
  }
  // The new file holds the unsaved changes; the old one stays as last saved.
  return open_project_into_session(state, target, false, PreviousProject::Release);
}

Answer save_project_as_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto path = ctx.args.text("path");
  if (!path) return std::unexpected(path.error());
  return opened_reply(save_project_as(**state, *path));
}

Answer is_project_dirty_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto session = (*state)->session->read();
  return std::string(session->project && session->dirty ? "true" : "false");
}

Answer close_project_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  if (auto finished = finish_session(**state); !finished) return reject(finished.error());
  *(*state)->session->write() = ProjectSession{};
  return std::string("null");
}

Answer quit_app_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  log::target("wrenmoor_lib::commands::preferences").info("Quit requested");
  // Unsaved changes that could be kept nowhere refuse the first quit.
  ExitVerdict verdict = request_exit(**state);
  if (verdict.refused) return reject(*verdict.refused);
  ctx.app().exit(verdict.exit_code);
  return std::string("null");
}

}  // namespace

void register_project_commands(CommandRouter& router) {
  router.add("open_project_at_path", open_project_at_path_command);
  router.add("create_project", create_project_command);
  router.add("get_current_project", get_current_project_command);
  router.add("save_current_project", save_current_project_command);
  router.add("autosave_project", autosave_project_command);
  router.add("save_project_as", save_project_as_command);
  router.add("is_project_dirty", is_project_dirty_command);
  router.add("close_project", close_project_command);
  router.add("quit_app", quit_app_command);
}

}  // namespace wrenmoor
