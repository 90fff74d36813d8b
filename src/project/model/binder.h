#pragma once
// The binder tree: sibling order and the operations that keep it.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "json/uuid.h"
#include "base/error.h"
#include "project/model/project.h"

namespace wrenmoor {

enum class BinderErrorKind { NotFound, RootLocked, MoveIntoOwnSubtree, InvalidParent, WrongKind };

struct BinderError {
  BinderErrorKind kind = BinderErrorKind::WrongKind;
  std::string payload;  // the id text or the root's name

  static BinderError not_found(const Uuid& id) { return {BinderErrorKind::NotFound, id.to_string()}; }
  static BinderError root_locked(std::string root) { return {BinderErrorKind::RootLocked, std::move(root)}; }
  static BinderError move_into_own_subtree() { return {BinderErrorKind::MoveIntoOwnSubtree, {}}; }
  static BinderError invalid_parent(const Uuid& id) { return {BinderErrorKind::InvalidParent, id.to_string()}; }
  static BinderError wrong_kind() { return {BinderErrorKind::WrongKind, {}}; }

  std::string text() const;
  AppError to_app_error() const { return AppError::other(text()); }
  bool operator==(const BinderError&) const = default;
};

template <class T>
using BinderResult = std::expected<T, BinderError>;

// "Manuscript", "Research" or "Trash" for a root kind, else empty.
std::string_view root_name(DocumentKind kind);

// Sibling order: smaller order first, then title bytes, then id, so that the
// order is the same on every run.
bool sibling_before(const Document& a, const Document& b);
// The same for two ids of the project; both must name documents.
bool compare_by_order(const Project& project, const Uuid& a, const Uuid& b);

// The children of `parent` (the parentless documents without one), sorted.
std::vector<const Document*> sorted_children(const Project& project, const std::optional<Uuid>& parent);
void renumber_children(Project& project, const std::optional<Uuid>& parent);

// Visits the documents below `parent` (the parentless ones without one)
// depth-first in sibling order, each before its children, with its depth
// (0 for a child of `parent`). Ends on any stored tree: a document is
// visited at most once. Builds every sibling list in one pass.
void walk_descendants(const Project& project, const std::optional<Uuid>& parent,
                      const std::function<void(const Document&, std::size_t depth)>& visit);

// Stores the document as the last child of its parent; returns its id.
Uuid add_document(Project& project, Document document);
// The same with the sibling order given, for builders that count each
// parent's children themselves (add_document scans every document).
Uuid add_document_at(Project& project, Document document, std::int32_t order);
// Stores the document under its id; returns the one it replaced.
std::optional<Document> insert_document(Project& project, Document document);

BinderResult<void> set_document_title(Project& project, const Uuid& id, std::string_view title);
void refresh_word_count(Document& document);

// True when id is the ancestor or lies below it. Ends on any stored tree,
// parent cycles included.
bool is_within(const Project& project, const Uuid& ancestor, const Uuid& id);

// is_within for many documents, each chain of parents followed only until it
// meets one already placed: the whole project costs one pass, however deep
// its binder, where asking is_within of every document costs its depth each
// time. Without an ancestor, `contains` tells whether the chain reaches a
// top-level item. Parent cycles and missing parents are outside.
class SubtreeTest {
 public:
  SubtreeTest(const Project& project, std::optional<Uuid> ancestor) : project_(project), ancestor_(ancestor) {}
  bool contains(const Uuid& id);

 private:
  enum class Place : std::uint8_t { OnPath, Outside, Inside };
  const Project& project_;
  std::optional<Uuid> ancestor_;
  std::unordered_map<Uuid, Place> known_;
  std::vector<Uuid> path_;
};

// The first document of that (root) kind, if the project has one.
std::optional<Uuid> find_root(const Project& project, DocumentKind kind);
std::optional<Uuid> find_trash_root(const Project& project);
// True when id is the Trash root or lies below it.
bool lies_in_trash(const Project& project, const Uuid& id);

// The id first, then its descendants depth-first (siblings in map order).
std::vector<Uuid> collect_subtree_ids(const DocumentMap& documents, const Uuid& id);
// The same for each of the ids in turn, every id listed once.
std::vector<Uuid> collect_subtree_ids(const DocumentMap& documents, std::span<const Uuid> ids);

// Removes a document, its descendants and everything that refers to them.
BinderResult<void> purge_documents(Project& project, const Uuid& id);
// The same for several documents in one pass over the project; nothing is
// removed when one of them is a root.
BinderResult<void> purge_documents(Project& project, std::span<const Uuid> ids);

}  // namespace wrenmoor
