/*
 * Edits the project's ordered list of collections and works out which binder rows a collection
 * shows. The edits find a collection by id, change project.collections in place and stamp the
 * project; moving and adding return early, with no stamp, when the id is unknown. For reading,
 * collection_items takes the binder's live rows: a manual collection picks its rows from them by
 * id, and the other kind filters them through a CollectionSearch. Rows are worked out again at
 * each call, so a manual collection may keep the ids of trashed or deleted documents without
 * showing them.
 */
#include "organization/collections.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "base/ascii.h"
#include "json/utf8.h"
#include "json/write.h"
#include "project/model/binder.h"
#include "project/model/plain_text.h"
#include "project/model/word_count.h"
#include "storage/archive/metadata_json.h"

namespace wrenmoor {

namespace {

void stamp(Project& project) { project.manifest.modified_at = Timestamp::now(); }

AppError collection_not_found() { return AppError::other("collection not found"); }

// The first collection with the id, in a const or a changeable list.
template <class List>
auto find_collection(List& list, const Uuid& id) {
  return std::find_if(list.begin(), list.end(), [&](const Collection& c) { return c.id == id; });
}

// The first of equal ids stays in its place, so a, b, a becomes a, b. The set is captured by
// reference because the algorithm may copy its predicate.
void drop_repeats(std::vector<Uuid>& ids) {
  std::unordered_set<Uuid> seen;
  std::erase_if(ids, [&](const Uuid& id) { return !seen.insert(id).second; });
}

// The pieces of `text` between runs of white space.
std::vector<std::string> split_words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    const std::optional<char32_t> c = next_code_point(text, i);
    if (c && is_white_space(*c)) {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word.append(text.substr(start, i - start));
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

bool is_searched_kind(DocumentKind kind, bool documents_only) {
  if (kind == DocumentKind::Document || kind == DocumentKind::Research) return true;
  return kind == DocumentKind::Folder && !documents_only;
}

}  // namespace

void save_collection(Project& project, Collection collection) {
  const std::string_view name = trim_white_space(collection.name);
  // The name is a view into collection.name, so a new string is built from it before the
  // assignment overwrites that text.
  collection.name = name.empty() ? std::string(kUntitledCollection) : std::string(name);
  drop_repeats(collection.items);
  auto& list = project.collections;
  if (auto it = find_collection(list, collection.id); it != list.end()) {
    *it = std::move(collection);
  } else {
    list.push_back(std::move(collection));
  }
  stamp(project);
}

void delete_collection(Project& project, const Uuid& id) {
  std::erase_if(project.collections, [&](const Collection& c) { return c.id == id; });
  stamp(project);
}

bool move_collection(Project& project, const Uuid& id, std::uint64_t index) {
  auto& list = project.collections;
  auto it = find_collection(list, id);
  if (it == list.end()) return false;
  const std::size_t last = list.size() - 1;
  Collection moved = std::move(*it);
  list.erase(it);
  // The index counts places after the removal. With four collections, index 9 becomes 3, the end
  // of the three left; the comparison comes before the cast, so a huge index is not narrowed
  // first.
  const std::size_t place = index < last ? static_cast<std::size_t>(index) : last;
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(place), std::move(moved));
  stamp(project);
  return true;
}

AppResult<void> add_to_collection(Project& project, const Uuid& id, std::span<const Uuid> documents) {
  auto it = find_collection(project.collections, id);
  if (it == project.collections.end()) return std::unexpected(collection_not_found());
  std::unordered_set<Uuid> present(it->items.begin(), it->items.end());
  for (const Uuid& document : documents) {
    // New ids join the set as they are appended, so a document given twice is added once.
    if (present.insert(document).second) it->items.push_back(document);
  }
  stamp(project);
  return {};
}

void remove_from_collection(Project& project, const Uuid& id, const Uuid& document) {
  if (auto it = find_collection(project.collections, id); it != project.collections.end()) {
    std::erase(it->items, document);
  }
  stamp(project);
}

std::string collections_to_json(const std::vector<Collection>& collections) {
  std::string out;
  json::Writer w(out);
  write_collection_list(w, collections);
  return out;
}

std::vector<DocumentSummary> live_rows(const Project& project) {
  std::vector<DocumentSummary> rows;
  rows.reserve(project.documents.size());
  flatten_binder(project, std::nullopt, false, rows);
  std::erase_if(rows, [](const DocumentSummary& row) { return row.in_trash; });
  return rows;
}

std::vector<DocumentSummary> manual_collection_rows(const Collection& collection,
                                                    const std::vector<DocumentSummary>& live) {
  std::unordered_map<Uuid, const DocumentSummary*> by_id;
  for (const DocumentSummary& row : live) by_id.emplace(row.id, &row);
  std::vector<DocumentSummary> rows;
  for (const Uuid& id : collection.items) {
    if (auto it = by_id.find(id); it != by_id.end()) rows.push_back(*it->second);
  }
  return rows;
}

// The search keeps references to the query and the project, so both must outlive it. Query text is
// folded and split here once, not per row.
CollectionSearch::CollectionSearch(const CollectionQuery& query, const Project& project)
    : query_(query),
      project_(project),
      research_root_(find_root(project, DocumentKind::ResearchRoot)),
      in_research_(project, research_root_),
      keyword_(ascii_lowercase(query.keyword)),
      words_(split_words(ascii_lowercase(trim_white_space(query.text)))) {}

// A scope other than "research" or "manuscript" sets no limit. Manuscript means outside the
// research subtree, so without a research root it takes in each id and "research" takes none.
bool CollectionSearch::in_scope(const Uuid& id) const {
  const bool research = query_.scope == "research";
  if (!research && query_.scope != "manuscript") return true;
  const bool in_research = research_root_ && in_research_.contains(id);
  return research == in_research;
}

// Words may stand in different fields and in any order, and match inside longer words: "art" is
// found in "party". The line feeds stop a match across two fields, as the words hold no white
// space. The buffer is shared by calls, so one search object must not serve two threads at once.
bool CollectionSearch::has_every_word(const Document& document) const {
  searchable_.clear();
  searchable_ += document.title;
  searchable_ += '\n';
  searchable_ += document.synopsis;
  searchable_ += '\n';
  searchable_ += document.notes;
  searchable_ += '\n';
  append_plain_text(searchable_, document.content.blocks);
  ascii_lower_in_place(searchable_);
  return std::all_of(words_.begin(), words_.end(),
                     [&](const std::string& word) { return searchable_.find(word) != std::string::npos; });
}

// Cheap row tests run first and the full text is built last, if there are words to look for. An
// empty filter lets the row through.
bool CollectionSearch::matches(const DocumentSummary& row) const {
  const CollectionQuery& q = query_;
  if (!is_searched_kind(row.kind, q.documents_only) || !in_scope(row.id)) return false;
  if (!q.status.empty() && !equals_ignoring_ascii_case(row.status, q.status)) return false;
  if (!q.label.empty() && (row.labels.empty() || !equals_ignoring_ascii_case(row.labels.front(), q.label))) {
    return false;
  }
  if (!q.keyword.empty()) {
    // The first entry is the label and the rest are keywords; starting at 0 for an empty list
    // keeps the iterator within range.
    const bool found = std::any_of(row.labels.begin() + (row.labels.empty() ? 0 : 1), row.labels.end(),
                                   [&](const std::string& k) { return ascii_lowercase(k).find(keyword_) != std::string::npos; });
    if (!found) return false;
  }
  if (q.sheet == "any" && !row.sheet_kind) return false;
  if (!q.sheet.empty() && q.sheet != "any" && row.sheet_kind != q.sheet) return false;
  if (words_.empty()) return true;
  const Document* document = project_.find(row.id);
  return document && has_every_word(*document);
}

// Prepares a whole search for one row; for many rows, build one CollectionSearch and reuse it.
bool matches_collection_query(const DocumentSummary& row, const CollectionQuery& query, const Project& project) {
  return CollectionSearch(query, project).matches(row);
}

AppResult<std::vector<DocumentSummary>> collection_items(const Project& project, const Uuid& id) {
  auto it = find_collection(project.collections, id);
  if (it == project.collections.end()) return std::unexpected(collection_not_found());
  std::vector<DocumentSummary> live = live_rows(project);
  if (it->kind == CollectionKind::Manual) return manual_collection_rows(*it, live);
  const CollectionSearch search(it->query, project);
  std::erase_if(live, [&](const DocumentSummary& row) { return !search.matches(row); });
  return live;
}

}  // namespace wrenmoor
