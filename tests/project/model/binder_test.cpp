#include <gtest/gtest.h>

#include "project/model/binder.h"
#include "project/model/plain_text.h"
#include "project/model/rows.h"
#include "test_support.h"

namespace wrenmoor {
namespace {

MapArrow arrow(int n, const Uuid& from, const Uuid& to) { return MapArrow{test::id(n), from, to, "", "", "", false}; }

struct Fixture {
  Project project = new_project(new_project_manifest("Novel", std::nullopt, "", ""));
  Uuid root(DocumentKind kind) const {
    for (const auto& [id, doc] : project.documents)
      if (doc.kind == kind) return id;
    return {};
  }
  Uuid draft() const { return root(DocumentKind::DraftRoot); }
  Uuid trash() const { return root(DocumentKind::TrashRoot); }
  Uuid add(std::string title, const Uuid& parent, DocumentKind kind = DocumentKind::Document) {
    return add_document(project, new_document(std::move(title), kind, parent));
  }
  std::vector<std::string> titles(const std::optional<Uuid>& parent) const {
    std::vector<std::string> out;
    for (const Document* d : sorted_children(project, parent)) out.push_back(d->title);
    return out;
  }
};

TEST(Binder, NewProjectHasThreeRoots) {
  Fixture f;
  EXPECT_EQ(f.project.documents.size(), 3u);
  EXPECT_EQ(f.titles(std::nullopt), (std::vector<std::string>{"Manuscript", "Research", "Trash"}));
  for (const auto& [id, doc] : f.project.documents) {
    EXPECT_EQ(doc.status, "First Draft");
    EXPECT_FALSE(doc.parent);
  }
  EXPECT_EQ(f.project.session_added, 0u);
  EXPECT_EQ(f.project.session_removed, 0u);
}

TEST(Binder, SiblingOrderIsOrderThenTitleBytesThenId) {
  Fixture f;
  const std::pair<int, const char*> docs[] = {{1, "b"}, {0, "z"}, {1, "B"}, {1, "a"}};
  for (const auto& [order, title] : docs) {
    Document d = new_document(title, DocumentKind::Document, f.draft());
    d.order = order;
    insert_document(f.project, d);
  }
  EXPECT_EQ(f.titles(f.draft()), (std::vector<std::string>{"z", "B", "a", "b"}));

  // Equal order and title: the id decides, whatever the insertion order.
  Fixture g;
  std::vector<Uuid> ids;
  for (int n : {9, 3, 7}) {
    Document d = new_document("same", DocumentKind::Document, g.draft());
    d.id = test::id(n);
    insert_document(g.project, d);
  }
  std::vector<Uuid> sorted;
  for (const Document* d : sorted_children(g.project, g.draft())) sorted.push_back(d->id);
  EXPECT_EQ(sorted, (std::vector<Uuid>{test::id(3), test::id(7), test::id(9)}));
  // A title that is a proper prefix sorts first.
  Document ab, abc;
  ab.title = "ab";
  abc.title = "abc";
  EXPECT_TRUE(sibling_before(ab, abc));
}

TEST(Binder, AddDocumentCountsSiblingsAndRenumberCloses) {
  Fixture f;
  const Uuid a = f.add("a", f.draft());
  const Uuid b = f.add("b", f.draft());
  const Uuid c = f.add("c", f.draft());
  EXPECT_EQ(f.project.find(c)->order, 2);
  f.project.find(b)->order = 5;
  f.project.find(c)->order = 9;
  const Uuid d = f.add("d", f.draft());
  EXPECT_EQ(f.project.find(d)->order, 3);  // between 0 and 5 until renumbered
  EXPECT_EQ(f.titles(f.draft()), (std::vector<std::string>{"a", "d", "b", "c"}));

  f.project.documents.erase(d);
  renumber_children(f.project, f.draft());
  EXPECT_EQ(f.project.find(a)->order, 0);
  EXPECT_EQ(f.project.find(b)->order, 1);
  EXPECT_EQ(f.project.find(c)->order, 2);

  Document text = new_text_document("t", f.draft(), "three small words");
  text.word_count = 0;
  const Uuid t = add_document(f.project, text);
  EXPECT_EQ(f.project.find(t)->word_count, 3u);
}

TEST(Binder, SetTitleTrimsAndRefuses) {
  Fixture f;
  const Uuid a = f.add("a", f.draft());
  ASSERT_TRUE(set_document_title(f.project, a, " New title\u00A0"));
  EXPECT_EQ(f.project.find(a)->title, "New title");
  EXPECT_EQ(set_document_title(f.project, a, "   ").error().text(), "operation not allowed on this document kind");
  EXPECT_EQ(f.project.find(a)->title, "New title");
  // A blank title is refused before the id is looked up.
  const Uuid unknown = test::id(99);
  EXPECT_EQ(set_document_title(f.project, unknown, " ").error().kind, BinderErrorKind::WrongKind);
  EXPECT_EQ(set_document_title(f.project, unknown, "x").error().text(),
            "document not found: " + unknown.to_string());
}

TEST(Binder, ErrorTexts) {
  EXPECT_EQ(BinderError::root_locked("Trash").text(), "the Trash root cannot be modified");
  EXPECT_EQ(BinderError::move_into_own_subtree().text(), "cannot move a folder inside itself or its descendants");
  EXPECT_EQ(BinderError::invalid_parent(test::id(1)).to_app_error().text(), "invalid parent: " + test::id(1).to_string());
}

TEST(Binder, IsWithin) {
  Fixture f;
  const Uuid folder = f.add("folder", f.draft(), DocumentKind::Folder);
  const Uuid child = f.add("child", folder);
  EXPECT_TRUE(is_within(f.project, f.draft(), child));
  EXPECT_TRUE(is_within(f.project, folder, child));
  EXPECT_FALSE(is_within(f.project, child, folder));
  EXPECT_TRUE(is_within(f.project, test::id(50), test::id(50)));
  EXPECT_FALSE(is_within(f.project, f.draft(), test::id(50)));
  EXPECT_FALSE(is_within(f.project, f.draft(), f.trash()));
}

TEST(Binder, LiesInTrashUpTheParents) {
  Fixture f;
  const Uuid trash = f.trash();
  const Uuid folder = f.add("folder", trash, DocumentKind::Folder);
  const Uuid deep = f.add("deep", folder);
  const Uuid kept = f.add("kept", f.draft());
  // A second Trash root (a damaged file) with a smaller id: only the first
  // in the table's order counts.
  Document other = new_document("Other trash", DocumentKind::TrashRoot, std::nullopt);
  other.id = test::id(0);
  insert_document(f.project, other);
  const Uuid under_other = f.add("under", other.id);
  // a <-> b: a parent cycle outside the roots.
  Document a = new_document("a", DocumentKind::Folder, test::id(2));
  a.id = test::id(1);
  Document b = new_document("b", DocumentKind::Folder, test::id(1));
  b.id = test::id(2);
  insert_document(f.project, a);
  insert_document(f.project, b);

  const std::pair<Uuid, bool> cases[] = {
      {other.id, true}, {under_other, true}, {trash, false},       {folder, false},
      {deep, false},    {kept, false},       {test::id(1), false}, {test::id(99), false},
  };
  for (const auto& [id, in_trash] : cases) EXPECT_EQ(lies_in_trash(f.project, id), in_trash) << id.to_string();
  f.project.documents.erase(other.id);
  EXPECT_TRUE(lies_in_trash(f.project, deep));
  EXPECT_FALSE(lies_in_trash(f.project, under_other));  // its parent is gone
}

TEST(Binder, WalksEndOnBrokenTrees) {
  Fixture f;
  // a -> b -> a: a cycle cut off from the roots; c's parent is missing.
  Document a = new_document("a", DocumentKind::Folder, test::id(2));
  a.id = test::id(1);
  Document b = new_document("b", DocumentKind::Folder, test::id(1));
  b.id = test::id(2);
  Document c = new_document("c", DocumentKind::Document, test::id(77));
  insert_document(f.project, a);
  insert_document(f.project, b);
  insert_document(f.project, c);

  EXPECT_FALSE(is_within(f.project, f.draft(), test::id(1)));
  EXPECT_TRUE(is_within(f.project, test::id(2), test::id(1)));
  EXPECT_EQ(collect_subtree_ids(f.project.documents, test::id(1)), (std::vector<Uuid>{test::id(1), test::id(2)}));

  // The memoised test answers as is_within does, in any order of asking.
  const Uuid folder = f.add("folder", f.draft(), DocumentKind::Folder);
  const Uuid inner = f.add("inner", folder);
  const std::vector<Uuid> ids = {inner, test::id(1), c.id, folder, test::id(2), f.draft(), f.trash(), test::id(77)};
  for (const Uuid& ancestor : {f.draft(), folder, f.trash(), test::id(1), test::id(2)}) {
    SubtreeTest within(f.project, ancestor);
    for (int pass = 0; pass < 2; ++pass) {
      for (const Uuid& id : ids) EXPECT_EQ(within.contains(id), is_within(f.project, ancestor, id)) << id.to_string();
    }
  }
  SubtreeTest placed(f.project, std::nullopt);
  for (const Uuid& id : ids) EXPECT_EQ(placed.contains(id), id != test::id(1) && id != test::id(2) && id != c.id && id != test::id(77));
  f.project.documents.erase(folder);
  f.project.documents.erase(inner);

  std::vector<DocumentSummary> rows;
  flatten_binder(f.project, std::nullopt, false, rows);
  EXPECT_EQ(rows.size(), 3u);  // the roots only
  rows.clear();
  flatten_binder(f.project, test::id(1), false, rows);
  ASSERT_EQ(rows.size(), 1u);  // b, and not a again
  EXPECT_EQ(rows[0].title, "b");

  ASSERT_TRUE(purge_documents(f.project, test::id(1)));
  EXPECT_EQ(f.project.documents.size(), 4u);
}

TEST(Binder, PurgeRemovesEverythingThatRefersToTheItems) {
  Fixture f;
  const Uuid sibling_before_id = f.add("before", f.draft());
  const Uuid folder = f.add("folder", f.draft(), DocumentKind::Folder);
  const Uuid sibling_after_id = f.add("after", f.draft());
  const Uuid child1 = f.add("c1", folder);
  const Uuid child2 = f.add("c2", folder);
  const Uuid keep = sibling_after_id;
  Project& p = f.project;

  const Uuid attachment = test::id(10), portrait = test::id(11), picture = test::id(12);
  p.find(child1)->attachments.push_back(ImageAttachment{attachment, "a.png", "image/png", 240, 180, {}});
  p.find(child2)->character = CharacterProfile{"", std::nullopt, Portrait{portrait, 0, 0, 1}, ""};
  for (const Uuid& asset : {attachment, portrait, picture}) insert_asset(p.assets, asset, Asset{{1}, "image/png", "x"});
  p.snapshots[folder].push_back(Snapshot{});
  p.snapshots[child2].push_back(Snapshot{});
  p.snapshots[keep].push_back(Snapshot{});
  Collection collection;
  collection.items = {child1, keep, folder, child2};
  p.collections.push_back(collection);
  TimelineEvent first, second;
  first.document = child1;
  first.characters = {child2, keep};
  second.document = keep;
  p.timeline = {first, second};
  RelationshipMap& map = p.relationship_map;
  const Uuid card_item = test::id(20), note_item = test::id(21);
  map.characters[child2] = Place{1, 2, false};
  map.characters[keep] = Place{3, 4, false};
  map.items.push_back(MapItem{card_item, 0, 0, 10, 10, MapDocument{child1}});
  map.items.push_back(MapItem{note_item, 0, 0, 10, 10, MapNote{}});
  map.arrows.push_back(arrow(30, child2, keep));
  map.arrows.push_back(arrow(31, card_item, note_item));
  map.arrows.push_back(arrow(32, keep, note_item));

  ASSERT_TRUE(purge_documents(p, folder));
  EXPECT_EQ(p.documents.size(), 5u);
  for (const Uuid& gone : {folder, child1, child2}) EXPECT_FALSE(p.find(gone));
  EXPECT_EQ(p.assets.size(), 1u);
  EXPECT_TRUE(p.assets.contains(picture));  // pictures in the text stay
  EXPECT_EQ(p.snapshots.size(), 1u);
  EXPECT_EQ(p.collections[0].items, std::vector<Uuid>{keep});
  EXPECT_FALSE(p.timeline[0].document);
  EXPECT_EQ(p.timeline[0].characters, std::vector<Uuid>{keep});
  EXPECT_EQ(p.timeline[1].document, keep);
  EXPECT_EQ(map.characters.size(), 1u);
  ASSERT_EQ(map.items.size(), 1u);
  EXPECT_EQ(map.items[0].id, note_item);
  ASSERT_EQ(map.arrows.size(), 1u);
  EXPECT_EQ(map.arrows[0].id, test::id(32));
  EXPECT_EQ(p.find(sibling_before_id)->order, 0);
  EXPECT_EQ(p.find(sibling_after_id)->order, 1);
}

TEST(Binder, PurgeRefusesRootsAndAcceptsUnknownIds) {
  Fixture f;
  EXPECT_EQ(purge_documents(f.project, f.draft()).error().text(), "the Manuscript root cannot be modified");
  EXPECT_EQ(purge_documents(f.project, f.trash()).error().text(), "the Trash root cannot be modified");
  EXPECT_EQ(f.project.documents.size(), 3u);
  f.project.snapshots[test::id(5)].push_back(Snapshot{});
  EXPECT_TRUE(purge_documents(f.project, test::id(5)));
  EXPECT_TRUE(f.project.snapshots.empty());

  // Several at once: a root among them refuses all; otherwise every subtree
  // goes and the siblings left are numbered again.
  const Uuid a = f.add("a", f.trash()), b = f.add("b", f.trash(), DocumentKind::Folder), c = f.add("c", b);
  const Uuid kept = f.add("kept", f.trash());
  EXPECT_FALSE(purge_documents(f.project, std::vector<Uuid>{a, f.draft()}));
  EXPECT_EQ(f.project.documents.size(), 7u);
  ASSERT_TRUE(purge_documents(f.project, std::vector<Uuid>{b, a, c}));
  EXPECT_EQ(f.project.documents.size(), 4u);
  EXPECT_EQ(f.project.documents.at(kept).order, 0);
}

TEST(Binder, SanitizeClampsAndDropsLooseArrows) {
  RelationshipMap map;
  map.characters[test::id(1)] = Place{1e9f, -INFINITY, false};
  map.bends[test::id(9)] = NAN;
  map.items.push_back(MapItem{test::id(2), -3e5f, 0, 1, 1e6f, MapText{"", "", 900}});
  map.items.push_back(MapItem{test::id(3), 0, 0, NAN, 5, MapDrawing{{-1, 0.5f, 2}, "", 200}});
  map.arrows = {arrow(4, test::id(1), test::id(2)), arrow(5, test::id(2), test::id(2)),
                arrow(6, test::id(1), test::id(8))};
  sanitize_relationship_map(map);
  EXPECT_EQ(map.characters[test::id(1)], (Place{200000, 0, false}));
  EXPECT_EQ(map.bends[test::id(9)], 0.0f);
  EXPECT_EQ(map.items[0].x, -200000.0f);
  EXPECT_EQ(map.items[0].width, 4.0f);
  EXPECT_EQ(map.items[0].height, 20000.0f);
  EXPECT_EQ(std::get<MapText>(map.items[0].kind).size, 400.0f);
  EXPECT_EQ(map.items[1].width, 4.0f);
  EXPECT_EQ(std::get<MapDrawing>(map.items[1].kind).points, (std::vector<float>{0, 0.5f, 1}));
  EXPECT_EQ(std::get<MapDrawing>(map.items[1].kind).size, 100.0f);
  ASSERT_EQ(map.arrows.size(), 1u);
  EXPECT_EQ(map.arrows[0].id, test::id(4));
}

TEST(Binder, CreateFromTemplate) {
  auto unknown = create_from_template("Novel", std::nullopt, "fiction/Novel");
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error().text(), "template not found: fiction/Novel");

  auto p = create_from_template("Novel", "Ana", "fiction/novel");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->manifest.template_id, "fiction/novel");
  EXPECT_EQ(p->manifest.template_category, "fiction");
  EXPECT_EQ(p->manifest.author, "Ana");
  EXPECT_GT(p->documents.size(), 3u);
  for (DocumentKind root : {DocumentKind::DraftRoot, DocumentKind::ResearchRoot}) {
    for (const auto& [id, doc] : p->documents) {
      if (doc.kind != root) continue;
      std::int32_t expected = 0;
      for (const Document* child : sorted_children(*p, id)) EXPECT_EQ(child->order, expected++);
    }
  }
  for (const auto& [id, doc] : p->documents) EXPECT_EQ(doc.word_count, content_word_count(doc.content)) << doc.title;
}

}  // namespace
}  // namespace wrenmoor
