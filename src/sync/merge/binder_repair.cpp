#include "sync/merge/binder_repair.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <unordered_set>
#include <vector>

#include "project/model/binder.h"

namespace wrenmoor {
namespace {

// A moved document sorts after the siblings it joins.
constexpr std::int32_t kLastOrder = std::numeric_limits<std::int32_t>::max();

void set_parent(Document& document, const std::optional<Uuid>& parent) {
  if (document.parent == parent) return;
  document.parent = parent;
  document.order = kLastOrder;
}

// Follows parent links from each document not yet known to reach the top;
// a walk that comes back onto itself has found a loop, which is cut at its
// first member by id.
void cut_parent_loops(Project& project, const std::optional<Uuid>& manuscript) {
  std::unordered_set<Uuid> settled;  // their chain of parents ends
  std::vector<Uuid> path;
  std::unordered_set<Uuid> on_path;
  for (auto& [start, document] : project.documents) {
    path.clear();
    on_path.clear();
    std::optional<Uuid> current = start;
    while (current && !settled.contains(*current)) {
      if (!on_path.insert(*current).second) {
        const auto loop_begin = std::find(path.begin(), path.end(), *current);
        const Uuid cut = *std::min_element(loop_begin, path.end());
        set_parent(*project.find(cut), manuscript);
        break;
      }
      path.push_back(*current);
      const Document* at = project.find(*current);
      current = at ? at->parent : std::nullopt;
    }
    settled.insert(path.begin(), path.end());
  }
}

void renumber_all_children(Project& project) {
  std::map<std::optional<Uuid>, std::vector<Document*>> by_parent;
  for (auto& [id, document] : project.documents) by_parent[document.parent].push_back(&document);
  for (auto& [parent, children] : by_parent) {
    std::stable_sort(children.begin(), children.end(),
                     [](const Document* a, const Document* b) { return sibling_before(*a, *b); });
    std::int32_t order = 0;
    for (Document* child : children) child->order = order++;
  }
}

}  // namespace

void repair_binder(Project& project) {
  const std::optional<Uuid> manuscript = find_root(project, DocumentKind::DraftRoot);
  for (auto& [id, document] : project.documents) {
    if (is_root_kind(document.kind)) {
      set_parent(document, std::nullopt);
    } else if (!document.parent || !project.documents.contains(*document.parent)) {
      set_parent(document, manuscript);
    }
  }
  cut_parent_loops(project, manuscript);
  renumber_all_children(project);
}

}  // namespace wrenmoor
