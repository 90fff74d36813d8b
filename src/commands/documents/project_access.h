#pragma once
// The opening steps that the document, binder, trash, image and organization
// commands share: reading an id argument, the interface language, and running
// work on the open project under the session lock with the read-only and
// not-open refusals in their fixed order.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "commands/args.h"
#include "commands/call.h"
#include "commands/router.h"
#include "json/uuid.h"
#include "json/write.h"
#include "base/error.h"
#include "project/model/binder.h"
#include "project/model/project.h"
#include "project/model/rows.h"
#include "state/app_state.h"

namespace wrenmoor {

// The id in any of the UUID text forms; otherwise "document not found: "
// with the text exactly as sent.
AppResult<Uuid> parse_document_id(std::string_view text);

// An id argument: the text as sent, and the id it reads as.
struct IdArg {
  std::string text;
  Uuid id;
};

// Reads `key` as a text and parses it: the shell's refusal, or "document not
// found: " with the text as sent.
ArgResult<IdArg> read_id_arg(const Args& args, std::string_view key);

// Reads the texts under `keys` in order (the first refusal wins), so that
// every argument is read before any id is parsed.
template <std::size_t N>
ArgResult<std::array<std::string, N>> read_texts(const Args& args, const std::string_view (&keys)[N]) {
  std::array<std::string, N> texts;
  for (std::size_t i = 0; i < N; ++i) {
    auto text = args.text(keys[i]);
    if (!text) return std::unexpected(std::move(text.error()));
    texts[i] = std::move(*text);
  }
  return texts;
}

// Parses each text as an id, in order; the first that does not read is refused.
template <std::size_t N>
ArgResult<std::array<Uuid, N>> parse_document_ids(const std::array<std::string, N>& texts) {
  std::array<Uuid, N> ids;
  for (std::size_t i = 0; i < N; ++i) {
    auto id = parse_document_id(texts[i]);
    if (!id) return std::unexpected(Rejection::from(id.error()));
    ids[i] = *id;
  }
  return ids;
}

// The same for a list of any length.
ArgResult<std::vector<Uuid>> parse_document_ids(const std::vector<std::string>& texts);

// Whether the interface language is exactly "es" (under the settings read lock).
bool interface_is_spanish(AppState& state);


// The answers of commands that reply null or a binder row.
Answer reply_null(const AppResult<void>& done);
Answer reply_summary(const AppResult<DocumentSummary>& row);

// The compact JSON that `write(writer, value)` makes of a result, or its refusal.
template <class T, class Write>
Answer reply_json(const AppResult<T>& value, Write write) {
  if (!value) return reject(value.error());
  std::string out;
  out.reserve(128);
  json::Writer w(out);
  write(w, *value);
  return out;
}

inline AppError binder_failure(const BinderError& error) { return error.to_app_error(); }
// "the {} root cannot be modified", the root named by its kind.
inline AppError root_locked(const Document& root) {
  return binder_failure(BinderError::root_locked(std::string(root_name(root.kind))));
}

// Whether a change is one the next save must write.
enum class Marks { Dirty, Nothing };

// Runs `work(Project&)`, which returns an AppResult, under the session write
// lock: a read-only session is refused first, then a missing project. The
// dirty flag is set when the work succeeds, unless it changes only what is
// never saved. The lock is released on return.
template <class F>
auto edit_open_project(AppState& state, F&& work, Marks marks = Marks::Dirty) -> std::invoke_result_t<F, Project&> {
  auto session = state.session->write();
  if (session->read_only) return std::unexpected(AppError::read_only());
  if (!session->project) return std::unexpected(AppError::project_not_open());
  auto result = std::forward<F>(work)(*session->project);
  if (result && marks == Marks::Dirty) session->dirty = true;
  return result;
}

// Runs `work(const Project&)` under the session read lock; a missing project
// is refused.
template <class F>
auto read_open_project(AppState& state, F&& work) -> std::invoke_result_t<F, const Project&> {
  auto session = state.session->read();
  if (!session->project) return std::unexpected(AppError::project_not_open());
  return std::forward<F>(work)(*session->project);
}

// A command on one item: the state, the id under `key` parsed before any
// lock, then `work(project, id)` under the session write lock (see
// edit_open_project), answered through `reply`.
template <class Work, class Reply>
Answer edit_item(CommandContext& ctx, std::string_view key, Work work, Reply reply) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto arg = read_id_arg(ctx.args, key);
  if (!arg) return std::unexpected(arg.error());
  return reply(edit_open_project(**state, [&](Project& project) { return work(project, arg->id); }));
}

// The same as a query: `work(const project, id)` under the session read lock.
template <class Work, class Reply>
Answer read_item(CommandContext& ctx, std::string_view key, Work work, Reply reply) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto arg = read_id_arg(ctx.args, key);
  if (!arg) return std::unexpected(arg.error());
  return reply(read_open_project(**state, [&](const Project& project) { return work(project, arg->id); }));
}

}  // namespace wrenmoor
