#include "commands/compile/compile_commands.h"

#include <cstdint>
#include <optional>
#include <string>

#include "commands/dialog_commands.h"
#include "commands/documents/project_access.h"
#include "commands/router.h"
#include "compile/pipeline.h"
#include "compile/presets.h"
#include "json/write.h"
#include "platform/dialogs.h"
#include "project/model/word_count.h"

namespace wrenmoor {

namespace {

struct Compiled {
  std::string bytes;
  std::string project_name;
};

Answer list_compile_presets(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  std::vector<CompilePreset> presets = compile_presets(*(*state)->settings->read());
  return write_compile_presets(presets);
}

Answer compile_preview(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto request = ctx.args.required("request", read_compile_request);
  if (!request) return std::unexpected(request.error());
  if (!compile_format_has_preview(request->format)) {
    return reject(AppError::other("preview is only available for text formats"));
  }
  auto text = read_open_project(**state, [&](const Project& project) { return compile_manuscript(project, *request); });
  return reply_json(text, [](json::Writer& w, const std::string& compiled) { w.string(compiled); });
}

// "{title or project name}.{extension}", trimmed.
std::string default_file_name(const CompileRequest& request, const std::string& project_name) {
  std::string_view base = request.title ? trim_white_space(*request.title) : std::string_view();
  if (base.empty()) base = trim_white_space(project_name);
  return std::string(base) + "." + std::string(compile_format_extension(request.format));
}

AppResult<std::optional<std::string>> compile_to_file(AppState& state, Dialogs& dialogs,
                                                      const CompileRequest& request) {
  auto compiled = read_open_project(state, [&](const Project& project) -> AppResult<Compiled> {
    auto bytes = compile_manuscript(project, request);
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    return Compiled{std::move(*bytes), project.manifest.name};
  });
  if (!compiled) return std::unexpected(std::move(compiled.error()));

  // Markdown is called the same in both languages.
  const bool spanish = request.format != CompileFormat::Markdown && interface_is_spanish(state);
  DialogRequest dialog;
  dialog.title = interface_is_spanish(state) ? "Compilar proyecto" : "Compile Project";
  dialog = add_dialog_filter(std::move(dialog), std::string(compile_format_file_type(request.format, spanish)),
                             {std::string(compile_format_extension(request.format))});
  dialog.file_name = default_file_name(request, compiled->project_name);

  const std::optional<std::string> chosen = dialogs.save_file(dialog);
  if (!chosen) return std::optional<std::string>{};
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(compiled->bytes.data());
  if (auto written = export_to_chosen_file(state, *chosen, {bytes, compiled->bytes.size()}); !written) {
    return std::unexpected(std::move(written.error()));
  }
  return chosen;
}

Answer compile_project(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto request = ctx.args.required("request", read_compile_request);
  if (!request) return std::unexpected(request.error());
  return reply_optional_path(compile_to_file(**state, ctx.app().dialogs(), *request));
}

}  // namespace

void register_compile_commands(CommandRouter& router) {
  router.add("list_compile_presets", list_compile_presets);
  router.add("compile_preview", compile_preview);
  router.add("compile_project", compile_project);
}

}  // namespace wrenmoor
