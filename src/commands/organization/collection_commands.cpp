/*
 * Serves the commands that list, change and read the project's collections. Arguments are read and
 * ids parsed before the project is touched, so a malformed call changes nothing. The editing
 * commands answer with the complete list after the change, taken in the same locked step, so the
 * reply matches the state that the edit produced. Reading a collection's items is the exception,
 * with document summaries as its answer.
 */
#include <string>
#include <utility>
#include <vector>

#include "commands/documents/project_access.h"
#include "commands/organization/organization_commands.h"
#include "commands/router.h"
#include "organization/collections.h"
#include "project/model/rows.h"
#include "storage/archive/metadata_json.h"

namespace wrenmoor {

namespace {

using CollectionList = std::vector<Collection>;

// The whole list after the command, copied under the lock and written after it.
Answer reply_collections(const AppResult<CollectionList>& list) {
  // The one place where a failed read or edit becomes a rejection, shared by the commands that
  // answer with the list.
  if (!list) return reject(list.error());
  return collections_to_json(*list);
}

// `change(project)` under the session write lock, answered with the whole list.
template <class Change>
Answer edit_collections(AppState& state, Change change) {
  // The list is returned by value, so the JSON can be written from the copy once edit_open_project
  // has returned. A failing change returns its error before the list is copied.
  return reply_collections(edit_open_project(state, [&](Project& project) -> AppResult<CollectionList> {
    if (auto done = change(project); !done) return std::unexpected(std::move(done.error()));
    return project.collections;
  }));
}

Answer list_collections_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  return reply_collections(read_open_project(**state, [](const Project& project) -> AppResult<CollectionList> {
    return project.collections;
  }));
}

Answer save_collection_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto collection = ctx.args.required("collection", read_collection);
  if (!collection) return std::unexpected(collection.error());
  // The collection is moved into the project, so this change can run once per call.
  return edit_collections(**state, [&](Project& project) -> AppResult<void> {
    save_collection(project, std::move(*collection));
    return {};
  });
}

Answer delete_collection_command(CommandContext& ctx) {
  // The change has no failure path of its own: once it runs, the answer is the list as it stands
  // afterwards.
  return edit_item(
      ctx, "id",
      [](Project& project, const Uuid& id) -> AppResult<CollectionList> {
        delete_collection(project, id);
        return project.collections;
      },
      reply_collections);
}

Answer move_collection_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto id_text = ctx.args.text("id");
  if (!id_text) return std::unexpected(id_text.error());
  auto index = ctx.args.uint("index");
  if (!index) return std::unexpected(index.error());
  // The id is parsed after both arguments have been read, so a missing index is reported before a
  // malformed id.
  auto id = parse_document_id(*id_text);
  if (!id) return reject(id.error());
  return edit_collections(**state, [&](Project& project) -> AppResult<void> {
    move_collection(project, *id, *index);
    return {};
  });
}

Answer add_to_collection_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto id_text = ctx.args.text("id");
  if (!id_text) return std::unexpected(id_text.error());
  auto document_texts = ctx.args.texts("documents");
  if (!document_texts) return std::unexpected(document_texts.error());
  auto id = parse_document_id(*id_text);
  if (!id) return reject(id.error());
  auto documents = parse_document_ids(*document_texts);
  if (!documents) return std::unexpected(documents.error());
  // Here the result of the change is passed through, so a refusal by add_to_collection reaches the
  // caller in place of the list.
  return edit_collections(**state, [&](Project& project) { return add_to_collection(project, *id, *documents); });
}

Answer remove_from_collection_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto texts = read_texts(ctx.args, {"id", "document"});
  if (!texts) return std::unexpected(texts.error());
  auto ids = parse_document_ids(*texts);
  if (!ids) return std::unexpected(ids.error());
  // The two ids come in the order of the names given to read_texts: the collection first, then the
  // document. Swapping the names there would swap the ids here.
  const auto& [id, document] = *ids;
  return edit_collections(**state, [&](Project& project) -> AppResult<void> {
    remove_from_collection(project, id, document);
    return {};
  });
}

Answer collection_items_command(CommandContext& ctx) {
  // Rows are gathered while the project is being read, and the second function turns them into
  // JSON from that result alone.
  return read_item(
      ctx, "id", [](const Project& project, const Uuid& id) { return collection_items(project, id); },
      [](const AppResult<std::vector<DocumentSummary>>& rows) { return reply_json(rows, write_document_summaries); });
}

}  // namespace

// These names are what a call's "cmd" has to match; changing one here breaks callers that use the
// old name.
void register_collection_commands(CommandRouter& router) {
  router.add("list_collections", list_collections_command);
  router.add("save_collection", save_collection_command);
  router.add("delete_collection", delete_collection_command);
  router.add("move_collection", move_collection_command);
  router.add("add_to_collection", add_to_collection_command);
  router.add("remove_from_collection", remove_from_collection_command);
  router.add("collection_items", collection_items_command);
}

}  // namespace wrenmoor
