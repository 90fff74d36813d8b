#include "commands/templates/template_commands.h"

#include "commands/router.h"
#include "templates/catalog/catalog.h"

namespace wrenmoor {
namespace {

Answer list_categories(CommandContext&) { return templates::serialize_categories(); }

Answer list_templates(CommandContext& ctx) {
  auto category = ctx.args.text("category");
  if (!category) return std::unexpected(category.error());
  auto reply = templates::serialize_templates_of(*category);
  if (!reply) return reject(reply.error());
  return std::move(*reply);
}

Answer get_template_preview(CommandContext& ctx) {
  auto id = ctx.args.text("templateId");
  if (!id) return std::unexpected(id.error());
  auto info = templates::find_template(*id);
  if (!info) return reject(info.error());
  return templates::serialize_template_info(*info);
}

}  // namespace

void register_template_commands(CommandRouter& router) {
  router.add("list_categories", list_categories);
  router.add("list_templates", list_templates);
  router.add("get_template_preview", get_template_preview);
}

}  // namespace wrenmoor
