/*
 * Lets the user pick a Scrivener project and turns one into a new project file that becomes the
 * open project. The picker command writes nothing and answers with a path and a name; that path
 * can serve as the source of a later import. The import checks the name, the folder and the target
 * path first, then reads the source, checks its size, writes the file and opens it last. A failing
 * step returns its error and the later steps do not run.
 */
#include "commands/import/import_commands.h"

#include <array>
#include <optional>

#include "commands/documents/project_access.h"
#include "commands/project/project_paths.h"
#include "commands/router.h"
#include "import/scrivener/find.h"
#include "import/scrivener/scrivx.h"
#include "json/read.h"
#include "json/write.h"
#include "platform/dialogs.h"
#include "project/model/word_count.h"
#include "state/app_state.h"
#include "state/open_project.h"
#include "storage/archive/project_limits.h"
#include "storage/archive/save.h"

namespace wrenmoor {
namespace {

constexpr std::array<std::string_view, 3> kImportFields = {"source", "name", "directory"};

// The names read here must match kImportFields, which the reader is opened with. Reading stops at
// the first failure, so with several bad fields the error concerns source before name, and name
// before directory.
json::Result<ImportScrivenerArgs> read_import_args(const json::Node& v) {
  auto r = json::StructReader::open(v, "ImportScrivenerArgs", kImportFields);
  if (!r) return std::unexpected(std::move(r.error()));
  auto source = r->required("source", json::read_string);
  if (!source) return std::unexpected(std::move(source.error()));
  auto name = r->required("name", json::read_string);
  if (!name) return std::unexpected(std::move(name.error()));
  auto directory = r->required("directory", json::read_string);
  if (!directory) return std::unexpected(std::move(directory.error()));
  if (auto done = r->finish(); !done) return std::unexpected(std::move(done.error()));
  return ImportScrivenerArgs{std::move(*source), std::move(*name), std::move(*directory)};
}

Answer pick_scrivener_project(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  DialogRequest request;
  request.title = interface_is_spanish(**state) ? "Elige el proyecto de Scrivener (carpeta .scriv)"
                                                : "Choose the Scrivener project (.scriv folder)";
  const auto chosen = ctx.app().dialogs().pick_folder(request);
  // A cancelled dialog is a normal answer, the JSON text null; a chosen folder in which
  // find_scrivx fails is an error.
  if (!chosen) return std::string("null");
  auto scrivx = scrivener::find_scrivx(*chosen, *(*state)->files);
  if (!scrivx) return reject(scrivx.error());
  std::string out;
  json::Writer w(out);
  w.begin_object();
  w.key("path").string(fs::path_text(*scrivx));
  w.key("name").string(scrivener::scrivener_project_name(*scrivx));
  w.end_object();
  return out;
}

Answer import_scrivener_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto args = ctx.args.required("args", read_import_args);
  if (!args) return std::unexpected(args.error());
  auto reply = import_scrivener(**state, *args);
  if (!reply) return reject(reply.error());
  return std::move(*reply);
}

}  // namespace

AppResult<std::string> import_scrivener(AppState& state, const ImportScrivenerArgs& args) {
  if (auto valid = validate_project_name(args.name); !valid) return std::unexpected(std::move(valid.error()));
  // The trimmed name serves for both the file name and the name given to read_scrivx, so " My
  // Novel " and "My Novel" lead to the same target.
  const std::string name(trim_white_space(args.name));
  fs::FileEnv& files = *state.files;
  if (auto folder = ensure_project_directory(files, args.directory); !folder) {
    return std::unexpected(std::move(folder.error()));
  }
  // The file name the page's existence check looks for.
  const std::filesystem::path target = project_path_for_name(args.directory, name);
  // Anything already at the target ends the import before the source is looked for, so a taken
  // name is reported even when the source is wrong as well.
  if (files.stat(target)) return std::unexpected(file_exists_at(target));
  auto scrivx = scrivener::find_scrivx(args.source, files);
  if (!scrivx) return std::unexpected(std::move(scrivx.error()));

  // Declared outside the block because the reply still needs it after the imported project has
  // been released.
  scrivener::ImportSummary summary;
  {
    auto imported = scrivener::read_scrivx(*scrivx, name, files, state.project_limits);
    if (!imported) return std::unexpected(std::move(imported.error()));
    // A text too large for one project file is refused before anything is written.
    if (auto fits = check_project_fits(imported->project, state.project_limits); !fits) {
      return std::unexpected(std::move(fits.error()));
    }
    summary = std::move(imported->summary);
    // Under the save lock, like every write of a file that is then opened:
    // a clean-up at open knows by it when a temporary file is left over.
    if (auto written = write_project_file(imported->project, target, files, {.lock = true}); !written) {
      (void)files.remove_file(target);
      return std::unexpected(std::move(written.error()));
    }
  }  // the project in memory is released before the file is opened
  // This opens the file just written, so it has to follow the write. If opening fails, the error
  // is returned and nothing here removes the new file.
  auto opened = open_project_into_session(state, target, false);
  if (!opened) return std::unexpected(std::move(opened.error()));

  std::string out;
  json::Writer w(out);
  w.begin_object();
  // The opened project arrives as finished JSON text and is inserted raw; written as a string it
  // would be quoted and escaped.
  w.key("opened").raw(write_opened_project(*opened));
  w.key("summary");
  scrivener::write_import_summary(w, summary);
  w.end_object();
  return out;
}

void register_import_commands(CommandRouter& router) {
  router.add("pick_scrivener_project", pick_scrivener_project);
  router.add("import_scrivener", import_scrivener_command);
}

}  // namespace wrenmoor
