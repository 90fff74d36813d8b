#include <gtest/gtest.h>

#include "../documents/binder_fixture.h"

namespace wrenmoor::testing {
namespace {

using json::Value;

class TrashCommands : public BinderFixture {
 protected:
  void trash_it(const Uuid& id) { EXPECT_EQ(bench.ok("move_to_trash", {{"id", str(id)}}), nullptr); }
  Value restore(const Uuid& id) { return bench.ok("restore_from_trash", {{"id", str(id)}}); }
};

TEST_F(TrashCommands, RoundTripsBackToTheOriginalParent) {
  const Timestamp stamped = doc(b).modified_at;
  trash_it(b);
  EXPECT_EQ(doc(b).parent, trash);
  EXPECT_EQ(doc(b).original_parent, manuscript);
  EXPECT_GT(doc(b).modified_at, stamped);
  EXPECT_EQ(children(manuscript), (std::vector<std::string>{"A", "C", "Part"}));
  EXPECT_EQ(children(trash), (std::vector<std::string>{"B"}));
  // Rows of trashed items say so; the copy of one stays beside it.
  EXPECT_EQ(bench.ok("rename_document", {{"id", str(b)}, {"title", "B"}})["in_trash"], true);
  const Value copy = bench.ok("duplicate_document", {{"id", str(b)}});
  EXPECT_EQ(copy["in_trash"], true);
  EXPECT_EQ(copy["parent"], str(trash));
  bench.ok("purge_document", {{"id", copy["id"]}});

  // A folder takes its subtree along; an item already in the Trash stays put.
  trash_it(part);
  EXPECT_EQ(doc(scene).parent, part);
  trash_it(scene);
  EXPECT_EQ(doc(scene).parent, part);
  EXPECT_EQ(children(trash), (std::vector<std::string>{"B", "Part"}));

  // Back by its old order, ties by title.
  const Value row = restore(b);
  EXPECT_EQ(row["parent"], str(manuscript));
  EXPECT_EQ(row["in_trash"], false);
  EXPECT_FALSE(doc(b).original_parent);
  EXPECT_EQ(children(manuscript), (std::vector<std::string>{"A", "B", "C"}));
  // Part kept its order in the Trash (0 once B left): a tie with A, broken by title.
  restore(part);
  EXPECT_EQ(children(manuscript), (std::vector<std::string>{"A", "Part", "B", "C"}));
  EXPECT_EQ(doc(scene).parent, part);
}

TEST_F(TrashCommands, RestoreGoesToTheRootOfItsKindWhenTheOriginIsGone) {
  const Uuid sub = *parse_uuid(
      bench.ok("create_document", {{"parent", str(part)}, {"kind", "folder"}, {"title", "Sub"}})["id"].get<std::string>());
  const Uuid kept = *parse_uuid(
      bench.ok("create_document", {{"parent", str(sub)}, {"kind", "research"}, {"title", "Clip"}})["id"].get<std::string>());
  trash_it(scene);  // origin Part, purged below
  trash_it(kept);   // origin Sub, itself in the Trash below
  trash_it(sub);
  bench.ok("purge_document", {{"id", str(part)}});
  EXPECT_EQ(restore(scene)["parent"], str(manuscript));
  EXPECT_EQ(restore(kept)["parent"], str(research));

  // A document inside a trashed folder comes back by itself.
  const Uuid inner = *parse_uuid(
      bench.ok("create_document", {{"parent", str(c)}, {"kind", "document"}, {"title", "Inner"}})["id"].get<std::string>());
  const Uuid other = *parse_uuid(
      bench.ok("create_document", {{"parent", str(c)}, {"kind", "document"}, {"title", "Other"}})["id"].get<std::string>());
  trash_it(c);
  EXPECT_EQ(restore(inner)["parent"], str(manuscript));
  EXPECT_EQ(doc(c).parent, trash);
  // Only the Trash root and the target are renumbered: Other keeps its order.
  EXPECT_EQ(doc(other).order, 1);
}

TEST_F(TrashCommands, RefusalsChangeNothing) {
  trash_it(c);
  const Uuid stranger = Uuid::new_v4();
  const struct {
    const char* command;
    Uuid id;
    std::string error;
  } cases[] = {
      {"move_to_trash", trash, "the Trash root cannot be modified"},
      {"move_to_trash", manuscript, "the Manuscript root cannot be modified"},
      {"move_to_trash", stranger, "document not found: " + str(stranger)},
      {"restore_from_trash", a, "operation not allowed on this document kind"},
      {"restore_from_trash", research, "operation not allowed on this document kind"},
      {"restore_from_trash", stranger, "operation not allowed on this document kind"},
      {"restore_from_trash", trash, "the Trash root cannot be modified"},
      {"purge_document", research, "the Research root cannot be modified"},
      {"purge_document", trash, "the Trash root cannot be modified"},
      {"purge_document", stranger, "document not found: " + str(stranger)},
  };
  const Project before = project();
  clear_dirty();
  // Ids sent in another text form are named in their canonical form.
  for (const auto& t : cases) EXPECT_EQ(bench.err(t.command, {{"id", braced_upper(t.id)}}), t.error) << t.command;
  EXPECT_TRUE(same_project(project(), before));
  EXPECT_FALSE(dirty());

  // Without a Manuscript root a text document has nowhere to go.
  {
    auto session = state->session->write();
    session->project->documents.erase(manuscript);
  }
  EXPECT_EQ(bench.err("restore_from_trash", {{"id", str(c)}}), "document not found: " + str(c));
}

TEST_F(TrashCommands, PurgeAndEmptyTrashCounts) {
  // Purging outside the Trash removes the subtree with its pictures.
  const Uuid picture = Uuid::new_v4();
  {
    auto session = state->session->write();
    Project& p = *session->project;
    ImageAttachment attachment;
    attachment.id = picture;
    p.find(scene)->attachments.push_back(attachment);
    insert_asset(p.assets, picture, Asset{{1}, "image/png", "x.png"});
  }
  EXPECT_EQ(bench.ok("purge_document", {{"id", str(part)}}), nullptr);
  EXPECT_FALSE(exists(part));
  EXPECT_FALSE(exists(scene));
  EXPECT_FALSE(project().assets.contains(picture));
  EXPECT_TRUE(dirty());

  clear_dirty();
  EXPECT_EQ(bench.ok("empty_trash"), 0);
  EXPECT_TRUE(dirty());

  // A folder holding three documents plus one loose document: five.
  const Uuid folder = *parse_uuid(
      bench.ok("create_document", {{"parent", str(manuscript)}, {"kind", "folder"}})["id"].get<std::string>());
  for (const Uuid& moved : {a, b, c}) bench.ok("move_document", {{"id", str(moved)}, {"newParent", str(folder)}});
  trash_it(folder);
  trash_it(note);
  EXPECT_EQ(bench.ok("empty_trash"), 5);
  EXPECT_TRUE(children(trash).empty());
  EXPECT_EQ(project().documents.size(), 3u);  // the roots
}

}  // namespace
}  // namespace wrenmoor::testing
