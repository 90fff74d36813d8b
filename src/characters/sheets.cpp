#include "characters/sheets.h"

#include <algorithm>
#include <optional>

#include "project/model/binder.h"

namespace wrenmoor {

std::vector<const Document*> collect_character_sheets(const Project& project) {
  std::vector<const Document*> characters;
  // Looked up once: finding it walks the whole binder.
  const std::optional<Uuid> trash = find_trash_root(project);
  SubtreeTest in_trash(project, trash);
  for (const auto& [id, document] : project.documents) {
    if (!document.sheet || document.sheet->kind != CHARACTER_SHEET_KIND) continue;
    if (trash && in_trash.contains(id)) continue;
    characters.push_back(&document);
  }
  // Ids are unique, so the order is total.
  std::stable_sort(characters.begin(), characters.end(), [](const Document* a, const Document* b) {
    if (a->created_at != b->created_at) return a->created_at < b->created_at;
    return a->id < b->id;
  });
  return characters;
}

}  // namespace wrenmoor
