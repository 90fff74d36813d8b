/*
 * Keeps a tree that exists only as a parent id and an order number in each document of one flat
 * map; sibling lists are rebuilt by scanning that map and sorting with sibling_before. Stored
 * parent links may form cycles or name absent documents, so the walks up and down carry a visited
 * set, a memo or a step limit. Adding, retitling and purging also stamp the manifest's
 * modification time. Purging gathers the whole subtree before it erases, then clears references
 * and closes the gaps among the remaining siblings.
 */
#include "project/model/binder.h"

#include <algorithm>
#include <utility>
#include <cstdlib>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "project/model/plain_text.h"
#include "project/model/word_count.h"

namespace wrenmoor {

std::string BinderError::text() const {
  switch (kind) {
    case BinderErrorKind::NotFound: return "document not found: " + payload;
    case BinderErrorKind::RootLocked: return "the " + payload + " root cannot be modified";
    case BinderErrorKind::MoveIntoOwnSubtree: return "cannot move a folder inside itself or its descendants";
    case BinderErrorKind::InvalidParent: return "invalid parent: " + payload;
    case BinderErrorKind::WrongKind: return "operation not allowed on this document kind";
  }
  // Reached only by a value outside the enumerators; the switch has no default.
  return payload;
}

std::string_view root_name(DocumentKind kind) {
  switch (kind) {
    case DocumentKind::DraftRoot: return "Manuscript";
    case DocumentKind::ResearchRoot: return "Research";
    case DocumentKind::TrashRoot: return "Trash";
    default: return {};
  }
}

bool sibling_before(const Document& a, const Document& b) {
  if (a.order != b.order) return a.order < b.order;
  // std::string compares as unsigned bytes, a proper prefix first.
  if (const int c = a.title.compare(b.title); c != 0) return c < 0;
  // Distinct ids settle the last tie, so the result of a sort does not depend on the map's
  // iteration order.
  return a.id < b.id;
}

bool compare_by_order(const Project& project, const Uuid& a, const Uuid& b) {
  const Document* da = project.find(a);
  const Document* db = project.find(b);
  // An id without a document has no place in the order, and an invented answer could break the
  // consistency a sort relies on.
  if (!da || !db) {
    std::fputs("compare_by_order: id names no document\n", stderr);
    std::abort();
  }
  return sibling_before(*da, *db);
}

namespace {

// Doc is const Document for readers and Document for renumber_children, so one scan serves both.
// The pointers lead into the map and last only as long as their entries.
template <class Doc, class Map>
std::vector<Doc*> children_of(Map& documents, const std::optional<Uuid>& parent) {
  std::vector<Doc*> out;
  for (auto& [id, doc] : documents) {
    if (doc.parent == parent) out.push_back(&doc);
  }
  std::stable_sort(out.begin(), out.end(), [](const Doc* a, const Doc* b) { return sibling_before(*a, *b); });
  return out;
}

}  // namespace

std::vector<const Document*> sorted_children(const Project& project, const std::optional<Uuid>& parent) {
  return children_of<const Document>(project.documents, parent);
}

void walk_descendants(const Project& project, const std::optional<Uuid>& parent,
                      const std::function<void(const Document&, std::size_t depth)>& visit) {
  std::unordered_map<Uuid, std::vector<const Document*>> children;
  std::vector<const Document*> top;
  for (const auto& [id, doc] : project.documents) {
    if (doc.parent) {
      children[*doc.parent].push_back(&doc);
    } else {
      // Only documents without a parent land here. One that names an absent parent is filed under
      // that id, so a walk from the top does not reach it.
      top.push_back(&doc);
    }
  }
  const auto by_order = [](const Document* a, const Document* b) { return sibling_before(*a, *b); };
  for (auto& [id, list] : children) std::sort(list.begin(), list.end(), by_order);
  std::sort(top.begin(), top.end(), by_order);

  const std::vector<const Document*>* start = &top;
  if (parent) {
    auto it = children.find(*parent);
    if (it == children.end()) return;
    start = &it->second;
  }
  struct Frame {
    const std::vector<const Document*>* list;
    std::size_t next;
  };
  std::unordered_set<Uuid> visited;
  // Marking the start as visited keeps a parent cycle from leading back to it and reporting it as
  // its own descendant.
  if (parent) visited.insert(*parent);
  std::vector<Frame> stack{{start, 0}};
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next == frame.list->size()) {
      stack.pop_back();
      continue;
    }
    const Document* doc = (*frame.list)[frame.next++];
    if (!visited.insert(doc->id).second) continue;
    // The stack holds one frame per open level: one frame while visiting a child of the start
    // gives depth 0, two frames give depth 1.
    visit(*doc, stack.size() - 1);
    // The push may move the frames, so the reference taken above is not used after it. The list
    // pointers stay good because children is no longer changed.
    if (auto it = children.find(doc->id); it != children.end()) stack.push_back({&it->second, 0});
  }
}

void renumber_children(Project& project, const std::optional<Uuid>& parent) {
  std::int32_t order = 0;
  // The list is sorted before numbering, so orders 2, 5, 5 become 0, 1, 2, with the title and then
  // the id deciding between the two fives.
  for (Document* doc : children_of<Document>(project.documents, parent)) doc->order = order++;
}

Uuid add_document(Project& project, Document document) {
  // The count serves as the new order, which puts the document last when its siblings are numbered
  // from 0 without gaps: three siblings hold 0, 1, 2 and the new one gets 3.
  std::int32_t siblings = 0;
  for (const auto& [id, doc] : project.documents) {
    if (doc.parent == document.parent) ++siblings;
  }
  return add_document_at(project, std::move(document), siblings);
}

Uuid add_document_at(Project& project, Document document, std::int32_t order) {
  document.order = order;
  document.word_count = content_word_count(document.content);
  document.modified_at = Timestamp::now();
  // Copied before the document is moved away, since the id is also the return value.
  const Uuid id = document.id;
  insert_document(project, std::move(document));
  project.manifest.modified_at = Timestamp::now();
  return id;
}

std::optional<Document> insert_document(Project& project, Document document) {
  const Uuid id = document.id;
  auto [it, inserted] = project.documents.try_emplace(id, std::move(document));
  if (inserted) return std::nullopt;
  // try_emplace leaves its argument untouched when the key exists, so the document is still whole
  // here and can be swapped in for the old one.
  return std::exchange(it->second, std::move(document));
}

BinderResult<void> set_document_title(Project& project, const Uuid& id, std::string_view title) {
  const std::string_view trimmed = trim_white_space(title);
  // A title of nothing but white space is refused before the lookup, so it gives WrongKind even
  // for an unknown id.
  if (trimmed.empty()) return std::unexpected(BinderError::wrong_kind());
  Document* doc = project.find(id);
  if (!doc) return std::unexpected(BinderError::not_found(id));
  doc->title = std::string(trimmed);
  doc->word_count = content_word_count(doc->content);
  doc->modified_at = Timestamp::now();
  project.manifest.modified_at = Timestamp::now();
  return {};
}

void refresh_word_count(Document& document) {
  document.word_count = content_word_count(document.content);
  document.modified_at = Timestamp::now();
}

bool is_within(const Project& project, const Uuid& ancestor, const Uuid& id) {
  if (id == ancestor) return true;
  std::unordered_set<Uuid> visited{id};
  const Document* current = project.find(id);
  while (current && current->parent) {
    const Uuid& parent = *current->parent;
    if (parent == ancestor) return true;
    if (!visited.insert(parent).second) return false;  // a parent cycle
    current = project.find(parent);
  }
  return false;
}

// Climbs from id until the answer is certain, then stores it for every id passed. With C under B
// under the ancestor, asking for C also places B, and a later question about a child of C stops at
// C. Answers are kept between calls, so parents must not change during the object's life.
bool SubtreeTest::contains(const Uuid& id) {
  path_.clear();
  Uuid current = id;
  bool inside = false;
  for (;;) {
    if (ancestor_ && current == *ancestor_) {
      inside = true;
      break;
    }
    // OnPath marks ids of the climb in progress; meeting one again means a cycle, which compares
    // unequal to Inside and ends as outside.
    const auto [known, fresh] = known_.try_emplace(current, Place::OnPath);
    if (!fresh) {
      inside = known->second == Place::Inside;  // on this very path: a parent cycle
      break;
    }
    path_.push_back(current);
    const Document* document = project_.find(current);
    if (!document) break;
    if (!document->parent) {
      // The chain ended at a top-level item without meeting the ancestor, which counts as inside
      // only when none was asked for.
      inside = !ancestor_;
      break;
    }
    current = *document->parent;
  }
  // Replaces each OnPath mark, so that none is left to look like a cycle in the next call.
  for (const Uuid& each : path_) known_[each] = inside ? Place::Inside : Place::Outside;
  return inside;
}

std::vector<Uuid> collect_subtree_ids(const DocumentMap& documents, const Uuid& id) {
  return collect_subtree_ids(documents, std::span<const Uuid>(&id, 1));
}

std::vector<Uuid> collect_subtree_ids(const DocumentMap& documents, std::span<const Uuid> ids) {
  std::unordered_map<Uuid, std::vector<Uuid>> children;
  for (const auto& [child, doc] : documents) {
    if (doc.parent) children[*doc.parent].push_back(child);
  }
  std::vector<Uuid> out;
  std::unordered_set<Uuid> listed;
  // Depth-first, each item before its children, siblings in map order.
  std::vector<std::pair<const std::vector<Uuid>*, std::size_t>> stack;
  const auto enter = [&](const Uuid& id) {
    // An id already listed is skipped with its children, which ends cycles and keeps overlapping
    // requests from repeating a subtree.
    if (!listed.insert(id).second) return;
    out.push_back(id);
    if (auto it = children.find(id); it != children.end()) stack.emplace_back(&it->second, 0);
  };
  for (const Uuid& id : ids) {
    enter(id);
    while (!stack.empty()) {
      auto& [list, next] = stack.back();
      if (next == list->size()) {
        stack.pop_back();
        continue;
      }
      // The index advances before enter runs, because enter may grow the stack and invalidate both
      // references.
      enter((*list)[next++]);
    }
  }
  return out;
}

BinderResult<void> purge_documents(Project& project, const Uuid& id) {
  return purge_documents(project, std::span<const Uuid>(&id, 1));
}

BinderResult<void> purge_documents(Project& project, std::span<const Uuid> items) {
  std::vector<std::optional<Uuid>> parents;
  for (const Uuid& id : items) {
    const Document* doc = project.find(id);
    if (!doc) continue;
    if (is_root_kind(doc->kind)) return std::unexpected(BinderError::root_locked(std::string(root_name(doc->kind))));
    // Parents are noted now, while the documents still exist, and each once, so that a sibling
    // group is renumbered a single time.
    if (std::find(parents.begin(), parents.end(), doc->parent) == parents.end()) parents.push_back(doc->parent);
  }
  const std::vector<Uuid> ids = collect_subtree_ids(project.documents, items);
  const std::unordered_set<Uuid> purged(ids.begin(), ids.end());
  for (const Uuid& each : ids) {
    // collect_subtree_ids also lists requested ids that have no document, so snapshots and
    // references left under such an id are still removed.
    if (auto it = project.documents.find(each); it != project.documents.end()) {
      const Document& doc = it->second;
      for (const ImageAttachment& a : doc.attachments) project.assets.erase(a.id);
      if (doc.character && doc.character->portrait) project.assets.erase(doc.character->portrait->id);
      project.documents.erase(it);
    }
    remove_document_snapshots(project.snapshots, each);
  }
  for (Collection& c : project.collections) {
    std::erase_if(c.items, [&](const Uuid& item) { return purged.contains(item); });
  }
  for (TimelineEvent& e : project.timeline) {
    if (e.document && purged.contains(*e.document)) e.document.reset();
    std::erase_if(e.characters, [&](const Uuid& c) { return purged.contains(c); });
  }
  RelationshipMap& map = project.relationship_map;
  std::erase_if(map.characters, [&](const auto& entry) { return purged.contains(entry.first); });
  std::erase_if(map.items, [&](const MapItem& item) {
    const auto* shown = std::get_if<MapDocument>(&item.kind);
    return shown && purged.contains(shown->document);
  });
  // Runs after both removals above, so that it sees the map without the purged characters and
  // items.
  sanitize_relationship_map(map);
  // A parent that was purged itself has no children left, so renumbering it changes nothing.
  for (const std::optional<Uuid>& parent : parents) renumber_children(project, parent);
  project.manifest.modified_at = Timestamp::now();
  return {};
}

std::optional<Uuid> find_root(const Project& project, DocumentKind kind) {
  for (const auto& [id, document] : project.documents) {
    if (document.kind == kind) return id;
  }
  return std::nullopt;
}

std::optional<Uuid> find_trash_root(const Project& project) { return find_root(project, DocumentKind::TrashRoot); }

bool lies_in_trash(const Project& project, const Uuid& id) {
  // Up the document's parents: only a Trash root among them needs the scan
  // that tells which Trash root counts. A chain longer than the number of
  // documents has met a parent cycle.
  std::optional<std::optional<Uuid>> trash;
  const Uuid* current = &id;
  for (std::size_t steps = 0; steps <= project.documents.size(); ++steps) {
    const Document* document = project.find(*current);
    if (!document) return false;
    // Finding a Trash root is not enough: only the one find_trash_root returns counts, and the
    // climb goes on past another. The outer optional records that the scan was done, the inner one
    // its result.
    if (document->kind == DocumentKind::TrashRoot) {
      if (!trash) trash = find_trash_root(project);
      if (*trash == *current) return true;
    }
    if (!document->parent) return false;
    current = &*document->parent;
  }
  return false;
}

}  // namespace wrenmoor
