#include "commands/snapshots/snapshot_commands.h"

#include <array>
#include <optional>
#include <string>
#include <type_traits>

#include "commands/documents/document_view.h"
#include "commands/documents/project_access.h"
#include "commands/router.h"
#include "project/model/plain_text.h"
#include "state/app_state.h"
#include "storage/archive/metadata_json.h"
#include "storage/archive/project_limits.h"
#include "writing/diff/diff.h"
#include "writing/snapshots/snapshots.h"

namespace wrenmoor {

namespace {

// The document and snapshot ids, as sent and as read. Every argument is read
// before any id is parsed, and all of that before any lock.
struct SnapshotIds {
  IdArg document;
  IdArg snapshot;
};

ArgResult<SnapshotIds> parse_snapshot_ids(std::array<std::string, 2> texts) {
  auto ids = parse_document_ids(texts);
  if (!ids) return std::unexpected(ids.error());
  return SnapshotIds{{std::move(texts[0]), (*ids)[0]}, {std::move(texts[1]), (*ids)[1]}};
}

ArgResult<SnapshotIds> read_snapshot_ids(const Args& args) {
  auto texts = read_texts(args, {"documentId", "snapshotId"});
  if (!texts) return std::unexpected(texts.error());
  return parse_snapshot_ids(std::move(*texts));
}

template <class T>
AppResult<T> binder_result(BinderResult<T> done) {
  if (!done) return std::unexpected(binder_failure(done.error()));
  if constexpr (std::is_void_v<T>) {
    return {};
  } else {
    return std::move(*done);
  }
}

Answer create_snapshot(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto text = ctx.args.text("documentId");
  if (!text) return std::unexpected(text.error());
  auto name = ctx.args.optional_text("name");
  if (!name) return std::unexpected(name.error());
  auto document = parse_document_id(*text);
  if (!document) return reject(document.error());
  auto meta = edit_open_project(**state, [&](Project& project) {
    return binder_result(take_snapshot(project, *document, name->value_or("")));
  });
  return reply_json(meta, write_snapshot_meta);
}

Answer list_snapshots(CommandContext& ctx) {
  return read_item(
      ctx, "documentId",
      [](const Project& project, const Uuid& document) -> AppResult<std::vector<SnapshotMeta>> {
        return list_snapshot_metas(project, document);
      },
      [](const AppResult<std::vector<SnapshotMeta>>& rows) { return reply_json(rows, write_snapshot_list); });
}

Answer get_snapshot(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto ids = read_snapshot_ids(ctx.args);
  if (!ids) return std::unexpected(ids.error());
  auto copy = read_open_project(**state, [&](const Project& project) -> AppResult<Snapshot> {
    const Snapshot* snapshot = find_snapshot(project, ids->document.id, ids->snapshot.id);
    if (!snapshot) return std::unexpected(AppError::document_not_found(ids->snapshot.text));
    return *snapshot;
  });
  return reply_json(copy, write_snapshot);
}

Answer rename_snapshot(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto texts = read_texts(ctx.args, {"documentId", "snapshotId", "name"});
  if (!texts) return std::unexpected(texts.error());
  auto ids = parse_document_ids(std::array<std::string, 2>{(*texts)[0], (*texts)[1]});
  if (!ids) return std::unexpected(ids.error());
  return reply_null(edit_open_project(**state, [&](Project& project) {
    return binder_result(rename_snapshot_record(project, (*ids)[0], (*ids)[1], (*texts)[2]));
  }));
}

Answer delete_snapshot(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto ids = read_snapshot_ids(ctx.args);
  if (!ids) return std::unexpected(ids.error());
  return reply_null(edit_open_project(**state, [&](Project& project) {
    return binder_result(delete_snapshot_record(project, ids->document.id, ids->snapshot.id));
  }));
}

Answer restore_snapshot(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto ids = read_snapshot_ids(ctx.args);
  if (!ids) return std::unexpected(ids.error());
  return serialize_document(edit_open_project(**state, [&](Project& project) -> AppResult<DocumentView> {
    // The restored text and the snapshot of the current one must both fit
    // the project file before either is put in.
    const Document* document = project.find(ids->document.id);
    const Snapshot* snapshot = find_snapshot(project, ids->document.id, ids->snapshot.id);
    if (document && snapshot) {
      Document restored = *document;
      restored.content = snapshot->content;
      const std::uint64_t current = document_entry_size(*document);
      ChangeSize change;
      change.replaced(current, document_entry_size(restored));
      change.added(snapshot_entry_size(new_snapshot(document->id, before_restoring_name(*snapshot), document->title,
                                                    document->content)));
      if (auto fits = check_change_fits(project, change, (*state)->project_limits); !fits) {
        return std::unexpected(std::move(fits.error()));
      }
    }
    if (auto restored = restore_snapshot_content(project, ids->document.id, ids->snapshot.id); !restored) {
      return std::unexpected(binder_failure(restored.error()));
    }
    return document_view(*project.find(ids->document.id));
  }));
}

Answer diff_snapshot(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto texts = read_texts(ctx.args, {"documentId", "snapshotId"});
  if (!texts) return std::unexpected(texts.error());
  auto other_text = ctx.args.optional_text("otherId");
  if (!other_text) return std::unexpected(other_text.error());
  auto ids = parse_snapshot_ids(std::move(*texts));
  if (!ids) return std::unexpected(ids.error());
  std::optional<Uuid> other;
  if (*other_text) {
    auto parsed = parse_document_id(**other_text);
    if (!parsed) return reject(parsed.error());
    other = *parsed;
  }

  auto result = read_open_project(**state, [&](const Project& project) -> AppResult<DiffResult> {
    const Snapshot* snapshot = find_snapshot(project, ids->document.id, ids->snapshot.id);
    if (!snapshot) return std::unexpected(AppError::document_not_found(ids->snapshot.text));
    if (!other) {
      const Document* document = project.find(ids->document.id);
      if (!document) return std::unexpected(AppError::document_not_found(ids->document.text));
      return diff_texts(blocks_to_plain_text(snapshot->content.blocks), blocks_to_plain_text(document->content.blocks));
    }
    const Snapshot* second = find_snapshot(project, ids->document.id, *other);
    if (!second) return std::unexpected(AppError::document_not_found(other->to_string()));
    // The older one is the before side, whichever id came first.
    const bool swap = second->created_at < snapshot->created_at;
    const Snapshot& before = swap ? *second : *snapshot;
    const Snapshot& after = swap ? *snapshot : *second;
    return diff_texts(blocks_to_plain_text(before.content.blocks), blocks_to_plain_text(after.content.blocks));
  });
  return reply_json(result, write_diff_result);
}

}  // namespace

void register_snapshot_commands(CommandRouter& router) {
  router.add("create_snapshot", create_snapshot);
  router.add("list_snapshots", list_snapshots);
  router.add("get_snapshot", get_snapshot);
  router.add("rename_snapshot", rename_snapshot);
  router.add("delete_snapshot", delete_snapshot);
  router.add("restore_snapshot", restore_snapshot);
  router.add("diff_snapshot", diff_snapshot);
}

}  // namespace wrenmoor
