#include "commands/dialog_commands.h"

#include "commands/router.h"
#include "json/write.h"
#include "platform/dialogs.h"

namespace wrenmoor {

Answer reply_optional_path(const AppResult<std::optional<std::string>>& outcome) {
  if (!outcome) return reject(outcome.error());
  if (!*outcome) return std::string("null");
  std::string out;
  json::append_escaped(out, **outcome);
  return out;
}

static Answer pick_directory(CommandContext& ctx) {
  auto title = ctx.args.optional_text("title");
  if (!title) return std::unexpected(title.error());
  DialogRequest request;
  request.title = std::move(*title);
  return reply_optional_path(ctx.app().dialogs().pick_folder(request));
}

void register_dialog_commands(CommandRouter& router) { router.add("pick_directory", pick_directory); }

}  // namespace wrenmoor
