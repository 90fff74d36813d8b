#include "commands/characters/relationship_map_commands.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/base64.h"
#include "characters/relationships.h"
#include "commands/dialog_commands.h"
#include "commands/documents/project_access.h"
#include "commands/images/data_url.h"
#include "commands/router.h"
#include "json/write.h"
#include "platform/dialogs.h"
#include "project/model/word_count.h"
#include "storage/archive/metadata_json.h"

namespace wrenmoor {

namespace {

constexpr std::string_view kPngDataUrlPrefix = "data:image/png;base64,";
// The characters no Windows file name may hold.
constexpr std::string_view kNameCharactersRemoved = "/\\:*?\"<>|";

struct MapAndRelationships {
  RelationshipMap map;
  std::vector<Relationship> relationships;
};

Answer get_relationship_map(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  // Copied under the lock, written after it.
  auto copied = read_open_project(**state, [](const Project& project) -> AppResult<MapAndRelationships> {
    return MapAndRelationships{project.relationship_map, gather_relationships(project)};
  });
  return reply_json(copied, [](json::Writer& w, const MapAndRelationships& reply) {
    w.begin_object().key("map");
    write_relationship_map(w, reply.map);
    w.key("relationships");
    write_relationships(w, reply.relationships);
    w.end_object();
  });
}

Answer list_relationships(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto gathered = read_open_project(**state, [](const Project& project) -> AppResult<std::vector<Relationship>> {
    return gather_relationships(project);
  });
  return reply_json(gathered, write_relationships);
}

Answer save_relationship_map(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto map = ctx.args.required("map", read_page_relationship_map, Repeats::LastCounts);
  if (!map) return std::unexpected(map.error());
  auto relationships = ctx.args.required("relationships", read_relationships, Repeats::LastCounts);
  if (!relationships) return std::unexpected(relationships.error());
  sanitize_relationship_map(*map);

  return reply_null(edit_open_project(**state, [&](Project& project) -> AppResult<void> {
    distribute_relationships(project, *relationships);
    project.relationship_map = std::move(*map);
    project.manifest.modified_at = Timestamp::now();
    return {};
  }));
}

// "{name}.png" with the characters no file name may hold taken out.
std::string picture_file_name(std::string_view name) {
  std::string kept;
  for (char c : name) {
    if (kNameCharactersRemoved.find(c) == std::string_view::npos) kept.push_back(c);
  }
  return std::string(trim_white_space(kept)) + ".png";
}

AppResult<std::vector<std::uint8_t>> decode_png_data_url(std::string_view data_url) {
  if (!data_url.starts_with(kPngDataUrlPrefix)) {
    return std::unexpected(AppError::other("invalid data URL: expected a PNG"));
  }
  auto bytes = base64_decode(data_url.substr(kPngDataUrlPrefix.size()));
  if (!bytes) return std::unexpected(AppError::other("invalid base64 payload: " + bytes.error()));
  if (auto png = check_image_signature(*bytes, "image/png"); !png) return std::unexpected(std::move(png.error()));
  return std::move(*bytes);
}

AppResult<std::optional<std::string>> export_picture(AppState& state, Dialogs& dialogs, std::string_view data_url,
                                                     std::string_view name) {
  auto bytes = decode_png_data_url(data_url);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  DialogRequest request;
  request.title = interface_is_spanish(state) ? "Guardar imagen" : "Save Image";
  request = add_dialog_filter(std::move(request), interface_is_spanish(state) ? "Imágenes" : "Images", {"png"});
  request.file_name = picture_file_name(name);

  std::optional<std::string> chosen = dialogs.save_file(request);
  if (!chosen) return chosen;
  if (auto written = export_to_chosen_file(state, *chosen, *bytes); !written) {
    return std::unexpected(std::move(written.error()));
  }
  return chosen;
}

Answer export_relationship_map(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto texts = read_texts(ctx.args, {"dataUrl", "name"});
  if (!texts) return std::unexpected(texts.error());
  const auto& [data_url, name] = *texts;
  return reply_optional_path(export_picture(**state, ctx.app().dialogs(), data_url, name));
}

}  // namespace

void register_relationship_map_commands(CommandRouter& router) {
  router.add("get_relationship_map", get_relationship_map);
  router.add("list_relationships", list_relationships);
  router.add("save_relationship_map", save_relationship_map);
  router.add("export_relationship_map", export_relationship_map);
}

}  // namespace wrenmoor
