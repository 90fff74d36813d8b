#include "commands/images/image_commands.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "commands/dialog_commands.h"
#include "commands/documents/project_access.h"
#include "commands/images/data_url.h"
#include "commands/router.h"
#include "json/write.h"
#include "platform/dialogs.h"
#include "storage/archive/archive_writer.h"
#include "storage/archive/project_limits.h"

namespace wrenmoor {

namespace {

constexpr std::uint32_t kMinDisplaySize = 32;
constexpr std::uint32_t kMaxDisplaySize = 4096;

AppError missing_asset(const Uuid& id) { return AppError::other("missing asset bytes for " + id.to_string()); }

// The ImageAttachmentReply of one attachment.
void write_attachment_reply(json::Writer& w, const ImageAttachment& attachment, const Uuid& document_id,
                            const Asset& asset) {
  w.begin_object();
  w.key("id").uuid(attachment.id);
  w.key("document_id").uuid(document_id);
  w.key("filename").string(attachment.filename);
  w.key("mime_type").string(asset.mime_type);
  w.key("display_width").u64(attachment.display_width);
  w.key("display_height").u64(attachment.display_height);
  w.key("data_url").string(format_data_url(asset.mime_type, asset.bytes));
  w.end_object();
}

AppResult<std::string> attachment_reply(const Project& project, const ImageAttachment& attachment,
                                        const Uuid& document_id) {
  auto asset = project.assets.find(attachment.id);
  if (asset == project.assets.end()) return std::unexpected(missing_asset(attachment.id));
  std::string out;
  json::Writer w(out);
  write_attachment_reply(w, attachment, document_id, asset->second);
  return out;
}

Answer text_reply(const AppResult<std::string>& json_text) {
  if (!json_text) return reject(json_text.error());
  return *json_text;
}

ImageAttachment* find_attachment(Document& document, const Uuid& id) {
  auto it = std::find_if(document.attachments.begin(), document.attachments.end(),
                         [&](const ImageAttachment& a) { return a.id == id; });
  return it == document.attachments.end() ? nullptr : &*it;
}

std::uint32_t clamp_display_size(std::uint32_t size) { return std::clamp(size, kMinDisplaySize, kMaxDisplaySize); }

// Stores a picture under `id`, with `attach` run on the project after it, but
// only when the project could then still be saved and opened again; when it
// could not, `detach` undoes `attach` and the picture is dropped.
template <class Attach, class Detach>
AppResult<void> store_picture(Project& project, const ProjectLimits& limits, const Uuid& id, Asset asset,
                              Attach attach, Detach detach) {
  insert_asset(project.assets, id, std::move(asset));
  attach();
  if (auto fits = check_project_fits(project, limits); !fits) {
    detach();
    project.assets.erase(id);
    return fits;
  }
  return {};
}

Answer add_image_attachment(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto texts = read_texts(ctx.args, {"documentId", "dataUrl"});
  if (!texts) return std::unexpected(texts.error());
  auto filename = ctx.args.optional_text("filename");
  if (!filename) return std::unexpected(filename.error());

  const auto& [document_text, data_url_text] = *texts;
  auto document_id = parse_document_id(document_text);
  if (!document_id) return reject(document_id.error());
  auto picture = parse_data_url(data_url_text);
  if (!picture) return reject(picture.error());
  std::string name = filename->value_or("image." + std::string(extension_from_mime(picture->mime_type)));

  return text_reply(edit_open_project(**state, [&](Project& project) -> AppResult<std::string> {
    Document* document = project.find(*document_id);
    if (!document) return std::unexpected(AppError::document_not_found(document_text));
    ImageAttachment attachment;
    attachment.id = Uuid::new_v4();
    attachment.filename = name;
    attachment.mime_type = picture->mime_type;
    attachment.created_at = Timestamp::now();
    auto stored = store_picture(
        project, (*state)->project_limits, attachment.id,
        Asset{std::move(picture->bytes), picture->mime_type, std::move(name)},
        [&] { document->attachments.push_back(attachment); }, [&] { document->attachments.pop_back(); });
    if (!stored) return std::unexpected(std::move(stored.error()));
    refresh_word_count(*document);
    return attachment_reply(project, attachment, *document_id);
  }));
}

Answer list_image_attachments(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto arg = read_id_arg(ctx.args, "documentId");
  if (!arg) return std::unexpected(arg.error());

  return text_reply(read_open_project(**state, [&](const Project& project) -> AppResult<std::string> {
    const Document* document = project.find(arg->id);
    if (!document) return std::unexpected(AppError::document_not_found(arg->text));
    std::string out;
    json::Writer w(out);
    w.begin_array();
    for (const ImageAttachment& attachment : document->attachments) {
      auto asset = project.assets.find(attachment.id);
      if (asset == project.assets.end()) return std::unexpected(missing_asset(attachment.id));
      write_attachment_reply(w, attachment, arg->id, asset->second);
    }
    w.end_array();
    return out;
  }));
}

Answer resize_image_attachment(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto texts = read_texts(ctx.args, {"documentId", "attachmentId"});
  if (!texts) return std::unexpected(texts.error());
  auto width = ctx.args.u32("width");
  if (!width) return std::unexpected(width.error());
  auto height = ctx.args.u32("height");
  if (!height) return std::unexpected(height.error());
  auto ids = parse_document_ids(*texts);
  if (!ids) return std::unexpected(ids.error());
  const auto& [document_id, attachment_id] = *ids;

  return text_reply(edit_open_project(**state, [&](Project& project) -> AppResult<std::string> {
    Document* document = project.find(document_id);
    if (!document) return std::unexpected(AppError::document_not_found((*texts)[0]));
    ImageAttachment* attachment = find_attachment(*document, attachment_id);
    if (!attachment) return std::unexpected(AppError::document_not_found((*texts)[1]));
    if (!project.assets.contains(attachment->id)) return std::unexpected(missing_asset(attachment->id));
    attachment->display_width = clamp_display_size(*width);
    attachment->display_height = clamp_display_size(*height);
    refresh_word_count(*document);
    return attachment_reply(project, *attachment, document_id);
  }));
}

Answer remove_image_attachment(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto texts = read_texts(ctx.args, {"documentId", "attachmentId"});
  if (!texts) return std::unexpected(texts.error());
  auto ids = parse_document_ids(*texts);
  if (!ids) return std::unexpected(ids.error());
  const auto& [document_id, attachment_id] = *ids;

  return reply_null(edit_open_project(**state, [&](Project& project) -> AppResult<void> {
    Document* document = project.find(document_id);
    if (!document) return std::unexpected(AppError::document_not_found((*texts)[0]));
    const auto removed =
        std::erase_if(document->attachments, [&](const ImageAttachment& a) { return a.id == attachment_id; });
    if (removed == 0) return std::unexpected(AppError::document_not_found((*texts)[1]));
    refresh_word_count(*document);
    project.assets.erase(attachment_id);
    return {};
  }));
}

struct ExportedPicture {
  std::vector<std::uint8_t> bytes;
  std::string mime_type;
  std::string filename;
};

AppResult<std::optional<std::string>> export_attachment(AppState& state, Dialogs& dialogs, const Uuid& id,
                                                        const std::string& id_text) {
  auto picture = read_open_project(state, [&](const Project& project) -> AppResult<ExportedPicture> {
    for (const auto& [document_id, document] : project.documents) {
      for (const ImageAttachment& attachment : document.attachments) {
        if (attachment.id != id) continue;
        auto asset = project.assets.find(id);
        if (asset == project.assets.end()) return std::unexpected(missing_asset(id));
        return ExportedPicture{asset->second.bytes, asset->second.mime_type, attachment.filename};
      }
    }
    return std::unexpected(AppError::document_not_found(id_text));
  });
  if (!picture) return std::unexpected(std::move(picture.error()));

  DialogRequest request;
  request.title = interface_is_spanish(state) ? "Guardar imagen" : "Save Image";
  request = add_dialog_filter(std::move(request), interface_is_spanish(state) ? "Imágenes" : "Images",
                              {"png", "jpg", "jpeg", "gif", "webp", "bmp", "svg"});
  request.file_name = export_file_name(picture->filename, id_text, picture->mime_type);

  const std::optional<std::string> chosen = dialogs.save_file(request);
  if (!chosen) return std::optional<std::string>{};
  if (auto written = export_to_chosen_file(state, *chosen, picture->bytes); !written) {
    return std::unexpected(std::move(written.error()));
  }
  return chosen;
}

Answer export_image_attachment(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto arg = read_id_arg(ctx.args, "attachmentId");
  if (!arg) return std::unexpected(arg.error());
  return reply_optional_path(export_attachment(**state, ctx.app().dialogs(), arg->id, arg->text));
}

Answer add_text_image(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto data_url_text = ctx.args.text("dataUrl");
  if (!data_url_text) return std::unexpected(data_url_text.error());
  auto picture = parse_data_url(*data_url_text);
  if (!picture) return reject(picture.error());
  const Uuid id = Uuid::new_v4();

  // A picture for the text belongs to no document: no time stamp changes.
  auto stored = edit_open_project(**state, [&](Project& project) -> AppResult<void> {
    return store_picture(
        project, (*state)->project_limits, id, Asset{std::move(picture->bytes), std::move(picture->mime_type), "picture"},
        [] {}, [] {});
  });
  if (!stored) return reject(stored.error());
  std::string out;
  json::Writer(out).uuid(id);
  return out;
}

}  // namespace

Answer reply_asset_data_url(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto arg = read_id_arg(ctx.args, "id");
  if (!arg) return std::unexpected(arg.error());

  return text_reply(read_open_project(**state, [&](const Project& project) -> AppResult<std::string> {
    auto asset = project.assets.find(arg->id);
    if (asset == project.assets.end()) return std::unexpected(missing_asset(arg->id));
    std::string out;
    json::Writer(out).string(format_data_url(asset->second.mime_type, asset->second.bytes));
    return out;
  }));
}

std::string export_file_name(std::string_view filename, std::string_view id_text, std::string_view mime_type) {
  // A stored name may carry folders or a drive (from another system); only
  // its last part is offered.
  const std::size_t cut = filename.find_last_of("/\\:");
  const std::string_view plain = cut == std::string_view::npos ? filename : filename.substr(cut + 1);
  if (!plain.empty() && plain != "." && plain != "..") return std::string(plain);
  // The id text read as a UUID, so it is ASCII: eight bytes are eight characters.
  return "image-" + std::string(id_text.substr(0, 8)) + "." + std::string(extension_from_mime(mime_type));
}

void register_image_commands(CommandRouter& router) {
  router.add("add_image_attachment", add_image_attachment);
  router.add("list_image_attachments", list_image_attachments);
  router.add("resize_image_attachment", resize_image_attachment);
  router.add("remove_image_attachment", remove_image_attachment);
  router.add("export_image_attachment", export_image_attachment);
  router.add("add_text_image", add_text_image);
  router.add("get_text_image", reply_asset_data_url);
}

}  // namespace wrenmoor
