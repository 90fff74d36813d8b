#include "commands/documents/project_access.h"

namespace wrenmoor {

AppResult<Uuid> parse_document_id(std::string_view text) {
  auto id = parse_uuid(text);
  if (!id) return std::unexpected(AppError::document_not_found(std::string(text)));
  return *id;
}

ArgResult<std::vector<Uuid>> parse_document_ids(const std::vector<std::string>& texts) {
  std::vector<Uuid> ids;
  ids.reserve(texts.size());
  for (const std::string& text : texts) {
    auto id = parse_document_id(text);
    if (!id) return std::unexpected(Rejection::from(id.error()));
    ids.push_back(*id);
  }
  return ids;
}

ArgResult<IdArg> read_id_arg(const Args& args, std::string_view key) {
  auto text = args.text(key);
  if (!text) return std::unexpected(std::move(text.error()));
  auto id = parse_document_id(*text);
  if (!id) return std::unexpected(Rejection::from(id.error()));
  return IdArg{std::move(*text), *id};
}

Answer reply_null(const AppResult<void>& done) {
  if (!done) return reject(done.error());
  return std::string("null");
}

Answer reply_summary(const AppResult<DocumentSummary>& row) {
  auto reply = reply_document_summary(row);
  if (!reply) return reject(reply.error());
  return std::move(*reply);
}

bool interface_is_spanish(AppState& state) { return state.settings->read()->general.language == "es"; }


}  // namespace wrenmoor
