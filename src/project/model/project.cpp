/*
 * Builds projects and supports lookups and changes on them. new_project sets up the roots and the
 * session; create_from_template starts from that result, adds the template's documents and then
 * settles their order. An unknown template comes back as an error before a project is built.
 */
#include "project/model/project.h"

#include "project/model/binder.h"
#include "project/model/template_entry.h"

#include <utility>

namespace wrenmoor {

const Document* Project::find(const Uuid& id) const {
  auto it = documents.find(id);
  return it == documents.end() ? nullptr : &it->second;
}

Document* Project::find(const Uuid& id) {
  auto it = documents.find(id);
  return it == documents.end() ? nullptr : &it->second;
}

void keep_writing_session(Project& project, const Project& from) {
  project.session_started_at = from.session_started_at;
  project.session_added = from.session_added;
  project.session_removed = from.session_removed;
}

std::optional<Asset> insert_asset(AssetMap& assets, const Uuid& id, Asset asset) {
  // try_emplace leaves its argument untouched when the id already exists, so asset is still whole
  // for the exchange below.
  auto [it, inserted] = assets.try_emplace(id, std::move(asset));
  if (inserted) return std::nullopt;
  Asset previous = std::exchange(it->second, std::move(asset));
  return previous;
}

Project new_project(Manifest manifest) {
  Project project;
  const std::pair<const char*, DocumentKind> roots[] = {
      {"Manuscript", DocumentKind::DraftRoot},
      {"Research", DocumentKind::ResearchRoot},
      {"Trash", DocumentKind::TrashRoot},
  };
  std::int32_t order = 0;
  for (const auto& [title, kind] : roots) {
    Document root = new_document(title, kind, std::nullopt);
    // Manuscript, Research and Trash get 0, 1 and 2.
    root.order = order++;
    project.documents.emplace(root.id, std::move(root));
  }
  manifest.modified_at = Timestamp::now();
  project.manifest = std::move(manifest);
  project.session_started_at = Timestamp::now();
  return project;
}

AppResult<Project> create_from_template(std::string name, std::optional<std::string> author,
                                        std::string template_id) {
  const TemplateEntry* entry = find_template(template_id);
  if (!entry) return std::unexpected(AppError::template_not_found(std::move(template_id)));
  Project project = new_project(
      new_project_manifest(std::move(name), std::move(author), std::move(template_id), std::string(entry->category)));
  // A template without a build function yields just the roots.
  if (entry->build) {
    for (Document& doc : entry->build(project)) add_document(project, std::move(doc));
  }
  for (DocumentKind root : {DocumentKind::DraftRoot, DocumentKind::ResearchRoot}) {
    // The root's id isn't at hand, so it is found by kind. One match is enough because new_project
    // makes one root of each kind, and break leaves the loop right after the renumbering. The
    // trash is not renumbered.
    for (const auto& [id, doc] : project.documents) {
      if (doc.kind == root) {
        renumber_children(project, id);
        break;
      }
    }
  }
  project.manifest.modified_at = Timestamp::now();
  return project;
}

}  // namespace wrenmoor
