#pragma once
// The opening steps that the document, binder, trash and image commands
// share: reading an id argument, the interface language, and running work on
// the open project under the session lock with the read-only and not-open
// refusals in their fixed order.
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "commands/call.h"
#include "json/uuid.h"
#include "lib/error.h"
#include "project/model/binder.h"
#include "project/model/project.h"
#include "project/model/rows.h"
#include "state/app_state.h"

namespace wrenmoor {

// The id in any of the UUID text forms; otherwise "document not found: "
// with the text exactly as sent.
AppResult<Uuid> parse_document_id(std::string_view text);

// Whether the interface language is exactly "es" (under the settings read lock).
bool interface_is_spanish(AppState& state);

// The Trash root of the project (the first one found), if any.
std::optional<Uuid> find_trash_root(const Project& project);
// The first document of `kind`, if any.
std::optional<Uuid> find_root(const Project& project, DocumentKind kind);
bool lies_in_trash(const Project& project, const Uuid& id);

// The answers of commands that reply null or a binder row.
Answer reply_null(const AppResult<void>& done);
Answer reply_summary(const AppResult<DocumentSummary>& row);

inline AppError binder_failure(const BinderError& error) { return error.to_app_error(); }

// Runs `work(Project&)`, which returns an AppResult, under the session write
// lock: a read-only session is refused first, then a missing project. The
// dirty flag is set when the work succeeds. The lock is released on return.
template <class F>
auto edit_open_project(AppState& state, F&& work) -> std::invoke_result_t<F, Project&> {
  auto session = state.session->write();
  if (session->read_only) return std::unexpected(AppError::read_only());
  if (!session->project) return std::unexpected(AppError::project_not_open());
  auto result = std::forward<F>(work)(*session->project);
  if (result) session->dirty = true;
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

}  // namespace wrenmoor
