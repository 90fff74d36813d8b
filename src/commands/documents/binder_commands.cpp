#include "commands/documents/binder_commands.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "characters/colours.h"
#include "commands/documents/document_view.h"
#include "commands/documents/project_access.h"
#include "commands/router.h"
#include "project/model/rows.h"
#include "project/model/update.h"
#include "state/app_state.h"
#include "storage/archive/project_limits.h"
#include "writing/stats/word_history.h"

namespace wrenmoor {

namespace {

struct KindTitles {
  std::string_view kind;
  DocumentKind value;
  std::string_view english;
  std::string_view spanish;
};

constexpr std::array<KindTitles, 3> kCreatableKinds = {{
    {"folder", DocumentKind::Folder, "New Folder", "Nueva carpeta"},
    {"document", DocumentKind::Document, "Untitled Document", "Documento sin título"},
    {"research", DocumentKind::Research, "New Note", "Nueva nota"},
}};

DocumentSummary summary_of(const Project& project, const Uuid& id) {
  return make_document_summary(*project.find(id), lies_in_trash(project, id));
}

Answer create_document(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto texts = read_texts(ctx.args, {"parent", "kind"});
  if (!texts) return std::unexpected(texts.error());
  auto given_title = ctx.args.optional_text("title");
  if (!given_title) return std::unexpected(given_title.error());

  const auto& [parent_text, kind_text] = *texts;
  auto parent = parse_document_id(parent_text);
  if (!parent) return reject(parent.error());
  const auto kind = std::find_if(kCreatableKinds.begin(), kCreatableKinds.end(),
                                 [&](const KindTitles& k) { return k.kind == kind_text; });
  if (kind == kCreatableKinds.end()) return reject(AppError::other("invalid document kind: " + kind_text));
  std::string title;
  if (*given_title) {
    title = std::move(**given_title);
  } else {
    title = std::string(interface_is_spanish(**state) ? kind->spanish : kind->english);
  }

  return reply_summary(edit_open_project(**state, [&](Project& project) -> AppResult<DocumentSummary> {
    if (!project.find(*parent)) return std::unexpected(binder_failure(BinderError::invalid_parent(*parent)));
    if (lies_in_trash(project, *parent)) return std::unexpected(binder_failure(BinderError::wrong_kind()));
    const Uuid id = add_document(project, new_document(std::move(title), kind->value, *parent));
    return make_document_summary(*project.find(id), false);
  }));
}

Answer rename_document(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto texts = read_texts(ctx.args, {"id", "title"});
  if (!texts) return std::unexpected(texts.error());
  auto id = parse_document_id((*texts)[0]);
  if (!id) return reject(id.error());

  return reply_summary(edit_open_project(**state, [&](Project& project) -> AppResult<DocumentSummary> {
    if (auto renamed = set_document_title(project, *id, (*texts)[1]); !renamed) {
      return std::unexpected(binder_failure(renamed.error()));
    }
    return summary_of(project, *id);
  }));
}

// A copy of the asset under `from`, when there is one, stored under `to`.
void copy_asset(Project& project, const Uuid& from, const Uuid& to) {
  if (auto it = project.assets.find(from); it != project.assets.end()) {
    Asset copy = it->second;
    insert_asset(project.assets, to, std::move(copy));
  }
}

Document copy_of(Project& project, const Document& original, std::string_view suffix) {
  Document copy = original;
  const Timestamp now = Timestamp::now();
  copy.id = Uuid::new_v4();
  copy.title = original.title + " " + std::string(suffix);
  copy.created_at = now;
  for (ImageAttachment& attachment : copy.attachments) {
    const Uuid old_id = attachment.id;
    attachment.id = Uuid::new_v4();
    attachment.created_at = now;
    copy_asset(project, old_id, attachment.id);
  }
  if (copy.character && copy.character->portrait) {
    Portrait& portrait = *copy.character->portrait;
    const Uuid old_id = portrait.id;
    portrait.id = Uuid::new_v4();
    copy_asset(project, old_id, portrait.id);
  }
  if (copy.sheet) {
    for (SheetRelation& relation : copy.sheet->relations) relation.id = Uuid::nil();
  }
  refresh_word_count(copy);
  copy.modified_at = now;
  return copy;
}

Answer duplicate_document(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto arg = read_id_arg(ctx.args, "id");
  if (!arg) return std::unexpected(arg.error());
  const Uuid& id = arg->id;
  const std::string_view suffix = interface_is_spanish(**state) ? "(copia)" : "(copy)";

  return reply_summary(edit_open_project(**state, [&](Project& project) -> AppResult<DocumentSummary> {
    const Document* original = project.find(id);
    if (!original) return std::unexpected(binder_failure(BinderError::not_found(id)));
    if (is_root_kind(original->kind)) return std::unexpected(root_locked(*original));
    Document copy = copy_of(project, *original, suffix);
    // The copy goes right after the original; later siblings move up one.
    const std::int32_t place =
        original->order == std::numeric_limits<std::int32_t>::max() ? original->order : original->order + 1;
    copy.order = place;
    for (auto& [other_id, other] : project.documents) {
      if (other.parent == copy.parent && other.order >= place && other.order < std::numeric_limits<std::int32_t>::max()) {
        ++other.order;
      }
    }
    const Uuid copy_id = copy.id;
    const std::optional<Uuid> parent = copy.parent;
    insert_document(project, std::move(copy));
    ensure_character_colour(project, copy_id);
    renumber_children(project, parent);
    project.manifest.modified_at = Timestamp::now();
    return summary_of(project, copy_id);
  }));
}

Answer move_document(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto texts = read_texts(ctx.args, {"id", "newParent"});
  if (!texts) return std::unexpected(texts.error());
  auto index = ctx.args.optional_int("index");
  if (!index) return std::unexpected(index.error());
  auto ids = parse_document_ids(*texts);
  if (!ids) return std::unexpected(ids.error());
  const auto& [id, new_parent] = *ids;

  return reply_null(edit_open_project(**state, [&](Project& project) -> AppResult<void> {
    Document* item = project.find(id);
    // An id that names nothing is refused rather than reported as moved.
    if (!item) return std::unexpected(binder_failure(BinderError::not_found(id)));
    if (is_root_kind(item->kind)) return std::unexpected(root_locked(*item));
    if (!project.find(new_parent)) return std::unexpected(binder_failure(BinderError::invalid_parent(new_parent)));
    if (is_within(project, id, new_parent)) return std::unexpected(binder_failure(BinderError::move_into_own_subtree()));
    if (const auto trash = find_trash_root(project); trash && new_parent != *trash && is_within(project, *trash, new_parent)) {
      return std::unexpected(binder_failure(BinderError::wrong_kind()));
    }

    const std::optional<Uuid> old_parent = item->parent;
    std::vector<Uuid> siblings;
    for (const Document* child : sorted_children(project, new_parent)) {
      if (child->id != id) siblings.push_back(child->id);
    }
    const std::size_t position =
        index->has_value() ? std::min<std::size_t>(static_cast<std::size_t>(std::max(**index, 0)), siblings.size())
                           : siblings.size();
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(position), id);

    item->parent = new_parent;
    refresh_word_count(*item);
    std::int32_t order = 0;
    for (const Uuid& sibling : siblings) {
      if (Document* doc = project.find(sibling)) doc->order = order;
      ++order;
    }
    if (old_parent != std::optional<Uuid>(new_parent)) renumber_children(project, old_parent);
    project.manifest.modified_at = Timestamp::now();
    return {};
  }));
}

Answer update_document(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto args = ctx.args.required("args", read_update_document_args);
  if (!args) return std::unexpected(args.error());
  auto id = parse_document_id(args->id);
  if (!id) return reject(id.error());

  return serialize_document(edit_open_project(**state, [&](Project& project) -> AppResult<DocumentView> {
    Document* document = project.find(*id);
    if (!document) return std::unexpected(AppError::document_not_found(id->to_string()));
    const std::uint32_t old_count = document->word_count;
    // Changed on a copy and measured before it replaces the document: a
    // text the project file could not hold is refused, not kept unsavable.
    Document changed = *document;
    auto applied = apply_document_update(changed, *args);
    if (!applied) return std::unexpected(std::move(applied.error()));
    ChangeSize change;
    change.replaced(document_entry_size(*document), document_entry_size(changed));
    if (auto fits = check_change_fits(project, change, (*state)->project_limits); !fits) {
      return std::unexpected(std::move(fits.error()));
    }
    *document = std::move(changed);
    DocumentView view = document_view(*document);
    if (applied->sheet_given) ensure_character_colour(project, *id);
    if (applied->content_given) {
      record_word_delta(project, *id, static_cast<std::int64_t>(document->word_count) - old_count);
    }
    return view;
  }));
}

}  // namespace

void register_document_commands(CommandRouter& router) {
  register_document_view_commands(router);
  router.add("create_document", create_document);
  router.add("rename_document", rename_document);
  router.add("duplicate_document", duplicate_document);
  router.add("move_document", move_document);
  router.add("update_document", update_document);
}

}  // namespace wrenmoor
