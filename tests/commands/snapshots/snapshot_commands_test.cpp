/*
 * Runs the snapshot commands through the bench against the binder fixture's project and compares
 * the JSON reply or the exact error text. Tests that care about saving call clear_dirty first and
 * read dirty() after the command, so the flag can only come from that one step. Write access to
 * the session is taken directly just where no command can set up the state, as with a snapshot's
 * time. The picture test leaves the fixture aside and works on a project file of its own, since
 * its point is what comes back after a save and a reopen.
 */
#include "commands/snapshots/snapshot_commands.h"

#include <gtest/gtest.h>

#include "../../state/session_fixture.h"
#include "../documents/binder_fixture.h"
#include "base/base64.h"
#include "state/session_install.h"
#include "state/session_save.h"
#include "storage/archive/project_limits.h"

namespace wrenmoor::testing {
namespace {

using json::Value;

class SnapshotCommands : public BinderFixture {
 protected:
  // Requires success and hands back the new snapshot's row; the tests take the id for later calls
  // from it.
  Value create(const Uuid& document, const std::string& name) {
    return bench.ok("create_snapshot", {{"documentId", str(document)}, {"name", name}});
  }
  // The snapshot id is a plain string so that a test can pass a malformed one such as "abc", while
  // the document id is always well formed.
  Value ids(const Uuid& document, const std::string& snapshot) {
    return {{"documentId", str(document)}, {"snapshotId", snapshot}};
  }
  // Goes through update_document, whose fields sit inside one outer `args` object.
  void set_content(const Uuid& id, const Value& content) {
    bench.ok("update_document", {{"args", {{"id", str(id)}, {"content", content}}}});
  }
  // One paragraph with one span. Bold adds a mark and leaves the text alone, which the diff test
  // relies on.
  static Value paragraph(const std::string& text, bool bold = false) {
    Value span{{"text", text}};
    if (bold) span["marks"] = Value::array({Value{{"type", "bold"}}});
    return {{"blocks", Value::array({Value{{"type", "paragraph"}, {"spans", Value::array({span})}}})}};
  }
};

// Pins which refusal wins when several apply: argument types, then malformed ids, then a read-only
// session, then a missing project.
TEST_F(SnapshotCommands, RefusalsInTheirOrder) {
  // Both ids are well formed, so a refusal of these arguments has to come from the state of the
  // session.
  const Value good = ids(a, str(Uuid::new_v4()));
  // The second case has a malformed document id and a number as name, and the name is reported:
  // arguments are decoded before ids are parsed. With both ids malformed, "x" is named and not
  // "y", so the document id is parsed first.
  const struct {
    const char* command;
    Value args;
    std::string error;
  } cases[] = {
      {"create_snapshot", {{"documentId", "abc"}}, "document not found: abc"},
      {"create_snapshot", {{"documentId", "abc"}, {"name", 5}},
       "invalid args `name` for command `create_snapshot`: invalid type: integer `5`, expected a string"},
      {"list_snapshots", {{"documentId", "abc"}}, "document not found: abc"},
      {"get_snapshot", {{"documentId", "x"}, {"snapshotId", "y"}}, "document not found: x"},
      {"get_snapshot", ids(a, "abc"), "document not found: abc"},
      {"rename_snapshot", {{"documentId", str(a)}, {"snapshotId", "abc"}, {"name", "n"}}, "document not found: abc"},
      {"delete_snapshot", ids(a, "abc"), "document not found: abc"},
      {"restore_snapshot", ids(a, "abc"), "document not found: abc"},
      {"diff_snapshot", {{"documentId", str(a)}, {"snapshotId", str(a)}, {"otherId", "abc"}}, "document not found: abc"},
  };
  // Ids are parsed before the session is looked at.
  close();
  // The project is closed by now, yet no case answers "project not open".
  for (const auto& each : cases) EXPECT_EQ(bench.err(each.command, each.args), each.error) << each.command;
  for (const char* query : {"list_snapshots", "get_snapshot", "diff_snapshot"})
    EXPECT_EQ(bench.err(query, good), "project not open") << query;
  // A read-only session is refused before a missing project.
  set_read_only(true);
  // rename_snapshot needs a name, otherwise the missing argument would be reported instead of the
  // read-only session.
  Value rename = good;
  rename["name"] = "n";
  // Only the first element spells out std::pair: the list's element type is deduced from it, and
  // the bare braces after it are converted to that type.
  for (const auto& [command, args] : {std::pair{"create_snapshot", good}, {"rename_snapshot", rename},
                                      {"delete_snapshot", good}, {"restore_snapshot", good}}) {
    EXPECT_EQ(bench.err(command, args), "the project is open read-only") << command;
  }
}

TEST_F(SnapshotCommands, CreateListGetRenameDelete) {
  EXPECT_EQ(bench.ok("list_snapshots", {{"documentId", str(a)}}), Value::array());
  // The name is trimmed at both ends. The row also records the document's title and word count at
  // that moment, 2 for "one two".
  const Value first = create(a, "  First draft  ");
  EXPECT_TRUE(dirty());
  EXPECT_EQ(first["name"], "First draft");
  EXPECT_EQ(first["title"], "A");
  EXPECT_EQ(first["word_count"], 2);
  // A null name is taken like a blank one and stored as an empty string. A folder may have
  // snapshots; the Manuscript root below may not.
  const Value unnamed = bench.ok("create_snapshot", {{"documentId", str(part)}, {"name", nullptr}});
  EXPECT_EQ(unnamed["name"], "");
  EXPECT_EQ(bench.err("create_snapshot", {{"documentId", str(manuscript)}}),
            "operation not allowed on this document kind");
  // The id is sent in another text form, but the error names it in canonical form. The lookup
  // further down finds the snapshot from such a form too.
  const Uuid missing = Uuid::new_v4();
  EXPECT_EQ(bench.err("create_snapshot", {{"documentId", braced_upper(missing)}}), "document not found: " + str(missing));

  const std::string id = first["id"].get<std::string>();
  const Value got = bench.ok("get_snapshot", ids(a, braced_upper(*parse_uuid(id))));
  EXPECT_EQ(got["id"], id);
  EXPECT_EQ(got["content"]["blocks"][0]["spans"][0]["text"], "one two");

  clear_dirty();
  // A blank name is allowed when renaming: it is trimmed to nothing, stored, and still marks the
  // project dirty.
  EXPECT_EQ(bench.ok("rename_snapshot", {{"documentId", str(a)}, {"snapshotId", id}, {"name", "   "}}), Value());
  EXPECT_TRUE(dirty());
  EXPECT_EQ(bench.ok("list_snapshots", {{"documentId", str(a)}})[0]["name"], "");

  const std::string unknown = str(Uuid::new_v4());
  clear_dirty();
  EXPECT_EQ(bench.err("delete_snapshot", ids(a, unknown)), "document not found: " + unknown);
  // A snapshot is looked up under the document given with it, so A's snapshot is not found through
  // B, and the error names the snapshot and not the document.
  EXPECT_EQ(bench.err("get_snapshot", ids(b, id)), "document not found: " + id);
  EXPECT_FALSE(dirty());
  EXPECT_EQ(bench.ok("delete_snapshot", ids(a, id)), Value());
  EXPECT_TRUE(dirty());
  EXPECT_EQ(bench.ok("list_snapshots", {{"documentId", str(a)}}), Value::array());
  // Deleting the last snapshot also removes the document's key from the map; no empty list stays
  // behind.
  EXPECT_FALSE(project().snapshots.contains(a));
}

TEST_F(SnapshotCommands, RestoreAnswersTheDocumentAndKeepsWhatWasThere) {
  // The snapshot holds "one two" under the title "A". Text and title both change afterwards, which
  // shows that a restore brings back the text and leaves the title.
  const std::string id = create(a, "v1")["id"].get<std::string>();
  set_content(a, paragraph("a newer text of six words"));
  bench.ok("rename_document", {{"id", str(a)}, {"title", "Renamed"}});
  // Taken after the edit, so that the comparison below covers the restore alone: putting old text
  // back must not count as writing.
  const WritingStats history = project().stats;
  clear_dirty();

  const Value restored = bench.ok("restore_snapshot", ids(a, id));
  EXPECT_TRUE(dirty());
  EXPECT_EQ(restored["id"], str(a));
  EXPECT_EQ(restored["title"], "Renamed");
  EXPECT_EQ(restored["word_count"], 2);
  EXPECT_EQ(restored["content"]["blocks"][0]["spans"][0]["text"], "one two");
  EXPECT_EQ(project().stats, history);
  // Each restore first keeps the present text as a snapshot of its own, even here, where that text
  // already equals v1. That makes v1 plus two automatic ones, 3 rows, with the automatic ones
  // listed first.
  bench.ok("restore_snapshot", ids(a, id));
  const Value rows = bench.ok("list_snapshots", {{"documentId", str(a)}});
  ASSERT_EQ(rows.size(), 3u);
  for (std::size_t i : {0u, 1u}) EXPECT_EQ(rows[i]["name"], "Before restoring \u201cv1\u201d");
}

TEST_F(SnapshotCommands, DiffAgainstTheTextOrAnotherSnapshot) {
  set_content(a, paragraph("The cat sat."));
  const std::string older = create(a, "old")["id"].get<std::string>();
  set_content(a, paragraph("The cats sat.", true));  // marks make no difference
  const std::string newer = create(a, "new")["id"].get<std::string>();
  {
    // Both snapshots were probably taken within one clock tick: make the
    // order plain.
    auto session = state->session->write();
    // Index 1 is the snapshot taken second. The surrounding braces give up the write access before
    // the next command needs the session.
    session->project->snapshots[a][1].created_at.seconds += 60;
  }
  // Words are compared whole: "cat" against "cats" is one word removed and one added, not a single
  // added letter. The paragraph's end counts as a newline in the last chunk.
  const Value expected = *json::parse(
      R"({"chunks":[{"kind":"equal","text":"The "},{"kind":"delete","text":"cat"},)"
      R"({"kind":"insert","text":"cats"},{"kind":"equal","text":" sat.\n"}],"words_added":1,"words_removed":1})");
  set_read_only(true);  // a query
  // The two calls swap snapshotId and otherId and expect the same answer: created_at decides which
  // text is the old one, not the order of the arguments.
  Value with_other = ids(a, newer);
  with_other["otherId"] = older;
  EXPECT_EQ(bench.ok("diff_snapshot", with_other), expected);
  with_other = ids(a, older);
  with_other["otherId"] = newer;
  EXPECT_EQ(bench.ok("diff_snapshot", with_other), expected);
  // Without otherId the snapshot is compared with the document's present text. That is still the
  // newer snapshot's text, so the older one gives the same diff and the newer one a single equal
  // chunk.
  EXPECT_EQ(bench.ok("diff_snapshot", ids(a, older)), expected);
  EXPECT_EQ(bench.ok("diff_snapshot", ids(a, newer))["chunks"],
            Value::array({Value{{"kind", "equal"}, {"text", "The cats sat.\n"}}}));

  const Uuid missing = Uuid::new_v4();
  with_other["otherId"] = braced_upper(missing);
  EXPECT_EQ(bench.err("diff_snapshot", with_other), "document not found: " + str(missing));
  EXPECT_EQ(bench.err("diff_snapshot", ids(b, older)), "document not found: " + older);
}

// A picture that only a snapshot still shows is written with the project.
TEST(SnapshotPictures, SurviveSaveAndReopen) {
  Sandbox box;
  auto state = device_state(kDeviceA, "Laptop");
  CommandBench bench(*state);
  const std::filesystem::path path = box / "Book.wmr";
  install_from_file(*state, sample_project("Book"), path);
  const Uuid chapter = chapter_id(*state->session->read()->project);
  // The six signature characters and two more bytes are enough for add_text_image to accept the
  // data URL.
  const std::string gif = "data:image/gif;base64," + base64_encode(std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a', 1, 2});
  const std::string picture = bench.ok("add_text_image", {{"dataUrl", gif}});
  RichDoc with_picture;
  with_picture.blocks.push_back(ImageBlock{TextImage{.id = *parse_uuid(picture)}});
  bench.ok("update_document", {{"args", {{"id", str(chapter)}, {"content", content_value(with_picture)}}}});
  const std::string snapshot = bench.ok("create_snapshot", {{"documentId", str(chapter)}})["id"];
  // Emptying the chapter after the snapshot leaves the snapshot's block as the last one that
  // refers to the picture when the project is saved.
  bench.ok("update_document", {{"args", {{"id", str(chapter)}, {"content", {{"blocks", Value::array()}}}}}});
  ASSERT_TRUE(save_open_project(*state));
  reopen_from_file(*state, path);
  // The whole data URL is compared, so the bytes and the picture's type must both survive, and the
  // snapshot's block must still carry the same id.
  EXPECT_EQ(bench.ok("get_text_image", {{"id", picture}}), gif);
  EXPECT_EQ(bench.ok("get_snapshot", {{"documentId", str(chapter)}, {"snapshotId", snapshot}})["content"]["blocks"][0]["id"], picture);
}

}  // namespace
// A change that would leave the project unsavable is refused before any of
// it is put in: the text, the snapshots and the dirty flag stay as they were.
TEST_F(SnapshotCommands, ChangesTheProjectFileCouldNotHoldAreRefusedWhole) {
  const std::string longer(400, 'x');
  set_content(a, paragraph(longer));
  // The long text has to be kept as a snapshot before the limit is lowered, or there would be
  // nothing too large to restore.
  const std::string big = create(a, "big")["id"].get<std::string>();
  set_content(a, paragraph("short"));
  const std::size_t current = document_entry_size(*project().find(a));
  // Leaves room for 200 bytes more than the document takes now. Going from "short" to 400 letters
  // adds 395, so each attempt below is over the limit.
  state->project_limits.max_json_entry_size = current + 200;
  const std::string refused =
      "the project would be too large to save: a document may take at most " + size_text(current + 200);
  const Project before = project();
  clear_dirty();

  EXPECT_EQ(bench.err("update_document", {{"args", {{"id", str(a)}, {"content", paragraph(longer)}}}}), refused);
  EXPECT_EQ(bench.err("replace_in_project", {{"options", {{"query", "short"}}}, {"replacement", longer}}), refused);
  EXPECT_EQ(bench.err("restore_snapshot", ids(a, big)), refused);
  EXPECT_EQ(*project().find(a), *before.find(a));
  // A restore normally adds a "Before restoring" snapshot. Equal snapshots show that the size is
  // checked before that one is stored.
  EXPECT_EQ(project().snapshots, before.snapshots);
  EXPECT_FALSE(dirty());

  // Within the limits the same changes go through.
  state->project_limits = {};
  bench.ok("restore_snapshot", ids(a, big));
  bench.ok("update_document", {{"args", {{"id", str(a)}, {"content", paragraph("short")}}}});
}

}  // namespace wrenmoor::testing
