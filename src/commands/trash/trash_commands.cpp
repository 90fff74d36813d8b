#include "commands/trash/trash_commands.h"

#include <string>
#include <vector>

#include "commands/documents/project_access.h"
#include "commands/router.h"
#include "project/model/rows.h"

namespace wrenmoor {

namespace {

AppResult<void> trash_item(Project& project, const Uuid& id) {
  Document* item = project.find(id);
  // An id that names nothing is refused rather than reported as trashed.
  if (!item) return std::unexpected(binder_failure(BinderError::not_found(id)));
  if (is_root_kind(item->kind)) return std::unexpected(root_locked(*item));
  const std::optional<Uuid> trash = find_trash_root(project);
  if (!trash) return std::unexpected(binder_failure(BinderError::not_found(id)));
  if (is_within(project, *trash, id)) return {};

  const std::optional<Uuid> old_parent = item->parent;
  item->original_parent = old_parent;
  item->parent = *trash;
  refresh_word_count(*item);
  renumber_children(project, old_parent);
  renumber_children(project, *trash);
  project.manifest.modified_at = Timestamp::now();
  return {};
}

AppResult<DocumentSummary> restore_item(Project& project, const Uuid& id) {
  const std::optional<Uuid> trash = find_trash_root(project);
  if (!trash || !is_within(project, *trash, id)) return std::unexpected(binder_failure(BinderError::wrong_kind()));
  Document* item = project.find(id);
  if (!item || id == *trash) return std::unexpected(root_locked(*project.find(*trash)));

  std::optional<Uuid> target;
  if (item->original_parent && project.find(*item->original_parent) &&
      !is_within(project, *trash, *item->original_parent)) {
    target = item->original_parent;
  } else {
    target = find_root(project, item->kind == DocumentKind::Research ? DocumentKind::ResearchRoot
                                                                     : DocumentKind::DraftRoot);
  }
  if (!target) return std::unexpected(binder_failure(BinderError::not_found(id)));

  item->parent = *target;
  item->original_parent.reset();
  refresh_word_count(*item);
  renumber_children(project, *trash);
  renumber_children(project, *target);
  project.manifest.modified_at = Timestamp::now();
  return make_document_summary(*item, false);
}

AppResult<void> purge_item(Project& project, const Uuid& id) {
  // An id that names nothing is refused rather than reported as purged.
  if (!project.find(id)) return std::unexpected(binder_failure(BinderError::not_found(id)));
  if (auto purged = purge_documents(project, id); !purged) return std::unexpected(binder_failure(purged.error()));
  return {};
}

Answer move_to_trash(CommandContext& ctx) { return edit_item(ctx, "id", trash_item, reply_null); }
Answer restore_from_trash(CommandContext& ctx) { return edit_item(ctx, "id", restore_item, reply_summary); }
Answer purge_document(CommandContext& ctx) { return edit_item(ctx, "id", purge_item, reply_null); }

Answer empty_trash(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto session = (*state)->session->write();
  if (session->read_only) return reject(AppError::read_only());
  if (!session->project) return reject(AppError::project_not_open());
  std::uint32_t removed = 0;
  auto emptied = empty_trash_documents(*session->project, removed);
  // A purge that failed half way still changed the project.
  if (emptied || removed > 0) session->dirty = true;
  if (!emptied) return reject(binder_failure(emptied.error()));
  return std::to_string(removed);
}

}  // namespace

BinderResult<void> empty_trash_documents(Project& project, std::uint32_t& removed) {
  const std::optional<Uuid> trash = find_trash_root(project);
  if (!trash) return {};
  std::vector<Uuid> items;
  for (const Document* child : sorted_children(project, *trash)) items.push_back(child->id);
  // In one pass: a Trash of many items is not walked once per item.
  const auto count = static_cast<std::uint32_t>(collect_subtree_ids(project.documents, items).size());
  if (auto purged = purge_documents(project, items); !purged) return purged;
  removed += count;
  return {};
}

void register_trash_commands(CommandRouter& router) {
  router.add("move_to_trash", move_to_trash);
  router.add("restore_from_trash", restore_from_trash);
  router.add("purge_document", purge_document);
  router.add("empty_trash", empty_trash);
}

}  // namespace wrenmoor
