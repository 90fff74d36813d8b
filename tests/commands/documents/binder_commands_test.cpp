#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <utility>

#include "binder_fixture.h"
#include "json/write.h"
#include "project/model/plain_text.h"

namespace wrenmoor::testing {
namespace {

using json::Value;

class DocumentCommands : public BinderFixture {};

std::vector<std::string> keys_of(const Value& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

TEST_F(DocumentCommands, GetDocumentAnswersTheFifteenMembersInOrder) {
  {
    auto session = state->session->write();
    Document& d = *session->project->find(a);
    d.card_title = "card";
    d.icon = "star";
    d.card_pos = CardPos{1, 2};
    d.sheet = Sheet{"character", {{"Age", "40"}}, {SheetRelation{Uuid::nil(), b, "sister", "", false, "", "", "", ""}}};
  }
  set_read_only(true);  // a query needs no write access
  // Upper case in braces finds the document; ids are compared as UUIDs.
  const Value view = bench.ok("get_document", {{"id", braced_upper(a)}});
  EXPECT_EQ(keys_of(view), (std::vector<std::string>{"id", "title", "kind", "content", "synopsis", "notes", "labels",
                                                     "status", "word_count", "created_at", "modified_at",
                                                     "attachments", "word_goal", "comments", "sheet"}));
  EXPECT_EQ(view["id"], str(a));
  EXPECT_EQ(view["kind"], "document");
  EXPECT_EQ(view["word_count"], 2);
  EXPECT_EQ(view["word_goal"], 0);
  EXPECT_EQ(view["labels"], Value::array());
  EXPECT_EQ(view["attachments"], Value::array());
  EXPECT_EQ(view["comments"], Value::array());
  // A nil relation id, no back text, not mutual: only target and label.
  EXPECT_EQ(view["sheet"]["relations"].dump(), R"([{"target":")" + str(b) + R"(","label":"sister"}])");
  EXPECT_EQ(bench.ok("get_document", {{"id", str(b)}})["sheet"], nullptr);

  // A well-formed id naming nothing is quoted as sent, braces included.
  const std::string braced = "{" + str(Uuid::new_v4()) + "}";
  EXPECT_EQ(bench.err("get_document", {{"id", braced}}), "document not found: " + braced);
}

TEST_F(DocumentCommands, CreateDocumentDefaultTitlesAndPlacement) {
  const struct {
    const char* kind;
    const char* language;
    const char* title;
  } cases[] = {
      {"folder", "en", "New Folder"},       {"document", "en", "Untitled Document"}, {"research", "en", "New Note"},
      {"folder", "es", "Nueva carpeta"},    {"document", "es", "Documento sin título"},
      {"research", "es", "Nueva nota"},     {"folder", "ES", "New Folder"},
  };
  for (const auto& t : cases) {
    set_language(t.language);
    const Value row = bench.ok("create_document", {{"parent", str(part)}, {"kind", t.kind}});
    EXPECT_EQ(row["title"], t.title) << t.kind << " " << t.language;
    EXPECT_EQ(row["kind"], t.kind);
    EXPECT_EQ(row["parent"], str(part));
    EXPECT_EQ(row["in_trash"], false);
  }
  // Given titles are kept exactly; the new item follows its siblings.
  const Value empty = bench.ok("create_document", {{"parent", str(manuscript)}, {"kind", "document"}, {"title", ""}});
  EXPECT_EQ(empty["title"], "");
  EXPECT_EQ(empty["order"], 4);
  EXPECT_EQ(bench.ok("create_document", {{"parent", str(a)}, {"kind", "folder"}, {"title", "  x  "}})["title"], "  x  ");
  EXPECT_TRUE(dirty());

  // Refusals, nothing stored.
  const Value in_trash = bench.ok("create_document", {{"parent", str(manuscript)}, {"kind", "folder"}, {"title", "Bin"}});
  const std::string bin = in_trash["id"];
  ASSERT_EQ(bench.ok("move_document", {{"id", bin}, {"newParent", str(trash)}}), nullptr);
  const std::size_t count = project().documents.size();
  clear_dirty();
  const Uuid stranger = Uuid::new_v4();
  EXPECT_EQ(bench.err("create_document", {{"parent", str(trash)}, {"kind", "folder"}}),
            "operation not allowed on this document kind");
  EXPECT_EQ(bench.err("create_document", {{"parent", bin}, {"kind", "document"}}),
            "operation not allowed on this document kind");
  EXPECT_EQ(bench.err("create_document", {{"parent", str(stranger)}, {"kind", "document"}}),
            "invalid parent: " + str(stranger));
  EXPECT_EQ(project().documents.size(), count);
  EXPECT_FALSE(dirty());
}

TEST_F(DocumentCommands, RenameTrimsAndRefusesBlankTitles) {
  const Timestamp before = project().manifest.modified_at;
  const Value row = bench.ok("rename_document", {{"id", str(a)}, {"title", " \u00a0Opening\t"}});
  EXPECT_EQ(row["title"], "Opening");
  EXPECT_GT(project().manifest.modified_at, before);
  EXPECT_EQ(bench.ok("rename_document", {{"id", str(trash)}, {"title", "Bin"}})["title"], "Bin");

  clear_dirty();
  EXPECT_EQ(bench.err("rename_document", {{"id", str(a)}, {"title", "   "}}),
            "operation not allowed on this document kind");
  const Uuid stranger = Uuid::new_v4();
  // A well-formed id naming nothing is quoted in its canonical form.
  EXPECT_EQ(bench.err("rename_document", {{"id", braced_upper(stranger)}, {"title", "T"}}),
            "document not found: " + str(stranger));
  EXPECT_EQ(doc(a).title, "Opening");
  EXPECT_FALSE(dirty());
}

TEST_F(DocumentCommands, DuplicatePlacesTheCopyAfterTheOriginal) {
  {
    auto session = state->session->write();
    Project& p = *session->project;
    Document& d = *p.find(a);
    ImageAttachment attachment;
    attachment.id = Uuid::new_v4();
    attachment.filename = "map.png";
    d.attachments.push_back(attachment);
    insert_asset(p.assets, attachment.id, Asset{{1, 2, 3}, "image/png", "map.png"});
    d.sheet = Sheet{"place", {}, {SheetRelation{Uuid::new_v4(), b, "near", "", true, "", "", "", ""}}};
    const Uuid portrait = Uuid::new_v4();
    d.character = CharacterProfile{"#112233", std::nullopt, Portrait{portrait, 0.5f, 0.25f, 2.0f}, "lead"};
    insert_asset(p.assets, portrait, Asset{{4, 5}, "image/png", "portrait"});
  }
  const Value row = bench.ok("duplicate_document", {{"id", str(a)}});
  EXPECT_EQ(row["title"], "A (copy)");
  EXPECT_EQ(row["word_count"], 2);
  EXPECT_EQ(children(manuscript), (std::vector<std::string>{"A", "A (copy)", "B", "C", "Part"}));

  const Document copy = doc(*parse_uuid(row["id"].get<std::string>()));
  const Document original = doc(a);
  ASSERT_EQ(copy.attachments.size(), 1u);
  EXPECT_NE(copy.attachments[0].id, original.attachments[0].id);
  EXPECT_EQ(copy.attachments[0].filename, "map.png");
  EXPECT_EQ(project().assets.at(copy.attachments[0].id).bytes, (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_TRUE(copy.sheet->relations[0].id.is_nil());
  EXPECT_EQ(copy.sheet->relations[0].target, b);
  EXPECT_EQ(copy.content, original.content);
  // The portrait gets its own id and picture, keeping its crop.
  ASSERT_TRUE(copy.character && copy.character->portrait);
  const Portrait& portrait = *copy.character->portrait;
  EXPECT_NE(portrait.id, original.character->portrait->id);
  EXPECT_EQ((std::tuple{portrait.x, portrait.y, portrait.zoom}), (std::tuple{0.5f, 0.25f, 2.0f}));
  EXPECT_EQ(project().assets.at(portrait.id).bytes, (std::vector<std::uint8_t>{4, 5}));
  // So purging the copy leaves the original's pictures alone.
  bench.ok("purge_document", {{"id", row["id"]}});
  EXPECT_TRUE(project().assets.contains(original.attachments[0].id));
  EXPECT_TRUE(project().assets.contains(original.character->portrait->id));
  const Value again = bench.ok("duplicate_document", {{"id", str(a)}});

  // A title that ends in the suffix gets one more; Spanish uses its own.
  EXPECT_EQ(bench.ok("duplicate_document", {{"id", again["id"]}})["title"], "A (copy) (copy)");
  set_language("es");
  EXPECT_EQ(bench.ok("duplicate_document", {{"id", str(b)}})["title"], "B (copia)");

  // A folder is copied alone, without its children.
  const Value folder = bench.ok("duplicate_document", {{"id", str(part)}});
  EXPECT_TRUE(children(*parse_uuid(folder["id"].get<std::string>())).empty());

  EXPECT_EQ(bench.err("duplicate_document", {{"id", str(manuscript)}}), "the Manuscript root cannot be modified");
  const Uuid stranger = Uuid::new_v4();
  EXPECT_EQ(bench.err("duplicate_document", {{"id", braced_upper(stranger)}}), "document not found: " + str(stranger));
}

TEST_F(DocumentCommands, ADuplicatedCharacterGetsItsOwnColour) {
  {
    auto session = state->session->write();
    Project& p = *session->project;
    p.find(a)->sheet = Sheet{"character", {}, {}};
    p.find(a)->character = CharacterProfile{"#c2475a", std::nullopt, std::nullopt, "lead"};
    p.find(b)->sheet = Sheet{"character", {}, {}};  // no card yet
  }
  const Value copy_of_b = bench.ok("duplicate_document", {{"id", str(b)}});
  // b, older than its copy, shows the second palette colour; the copy takes the third.
  const Document copy = doc(*parse_uuid(copy_of_b["id"].get<std::string>()));
  EXPECT_EQ(copy.character, (CharacterProfile{"#c9981f", std::nullopt, std::nullopt, ""}));
  EXPECT_FALSE(doc(b).character);
  // A copy of a coloured character keeps the colour and the rest of the card.
  const Value copy_of_a = bench.ok("duplicate_document", {{"id", str(a)}});
  EXPECT_EQ(doc(*parse_uuid(copy_of_a["id"].get<std::string>())).character, doc(a).character);
}

// Binder changes stamp the project and the item they change (a new item is
// created now); nothing else is stamped.
TEST_F(DocumentCommands, BinderChangesStampTheProjectAndTheItem) {
  const auto change = [&](const char* command, Value args) {
    clear_dirty();
    const Timestamp before = project().manifest.modified_at;
    const Value reply = bench.ok(command, std::move(args));
    EXPECT_GT(project().manifest.modified_at, before) << command;
    EXPECT_TRUE(dirty()) << command;
    return std::pair{reply, before};
  };

  const Timestamp original = doc(a).modified_at;
  const Timestamp sibling = doc(b).modified_at;
  for (const auto& [command, args] : {std::pair<const char*, Value>{"create_document", {{"parent", str(manuscript)}, {"kind", "document"}}},
                                      std::pair<const char*, Value>{"duplicate_document", {{"id", str(a)}}}}) {
    const auto [row, before] = change(command, args);
    const Document made = doc(*parse_uuid(row["id"].get<std::string>()));
    EXPECT_GT(made.created_at, before) << command;
    EXPECT_GE(made.modified_at, made.created_at) << command;
  }
  // The original and the siblings moved up behind the copy keep their stamps.
  EXPECT_EQ(doc(a).modified_at, original);
  EXPECT_EQ(doc(b).modified_at, sibling);

  const struct {
    const char* command;
    Value args;
    Uuid item;
  } cases[] = {
      {"rename_document", {{"id", str(a)}, {"title", "X"}}, a},
      {"move_document", {{"id", str(b)}, {"newParent", str(part)}}, b},
      {"move_to_trash", {{"id", str(c)}}, c},
      {"restore_from_trash", {{"id", str(c)}}, c},
  };
  for (const auto& t : cases) {
    const Timestamp item = doc(t.item).modified_at;
    change(t.command, t.args);
    EXPECT_GT(doc(t.item).modified_at, item) << t.command;
  }
  change("purge_document", {{"id", str(b)}});
  bench.ok("move_to_trash", {{"id", str(c)}});
  change("empty_trash", Value::object());
}

TEST_F(DocumentCommands, MoveOrders) {
  const struct {
    Value index;
    std::vector<std::string> order;
  } cases[] = {
      {-5, {"C", "A", "B", "Part"}},
      {99, {"A", "B", "Part", "C"}},
      {nullptr, {"A", "B", "Part", "C"}},
      {1, {"A", "C", "B", "Part"}},
  };
  for (const auto& t : cases) {
    Value args = {{"id", str(c)}, {"newParent", str(manuscript)}};
    if (!t.index.is_null()) args["index"] = t.index;
    EXPECT_EQ(bench.ok("move_document", args), nullptr);
    EXPECT_EQ(children(manuscript), t.order) << t.index.dump();
    // Back to the start for the next case.
    bench.ok("move_document", {{"id", str(c)}, {"newParent", str(manuscript)}, {"index", 2}});
  }

  // Within one parent: A to index 2 gives B, C, A and stamps A.
  const Timestamp stamped = doc(a).modified_at;
  bench.ok("move_document", {{"id", str(a)}, {"newParent", str(manuscript)}, {"index", 2}});
  EXPECT_EQ(children(manuscript), (std::vector<std::string>{"B", "C", "A", "Part"}));
  EXPECT_GT(doc(a).modified_at, stamped);

  // To another parent: both parents are renumbered.
  bench.ok("move_document", {{"id", str(b)}, {"newParent", str(part)}, {"index", 0}});
  EXPECT_EQ(children(manuscript), (std::vector<std::string>{"C", "A", "Part"}));
  EXPECT_EQ(children(part), (std::vector<std::string>{"B", "Scene"}));

  // Straight into the Trash root: allowed, with no recorded origin.
  bench.ok("move_document", {{"id", str(c)}, {"newParent", str(trash)}});
  EXPECT_EQ(doc(c).parent, trash);
  EXPECT_FALSE(doc(c).original_parent);
}

TEST_F(DocumentCommands, MoveRefusalsChangeNothing) {
  bench.ok("move_document", {{"id", str(part)}, {"newParent", str(trash)}});
  const Uuid stranger = Uuid::new_v4();
  const struct {
    Uuid id, parent;
    std::string error;
  } cases[] = {
      {research, manuscript, "the Research root cannot be modified"},
      {a, stranger, "invalid parent: " + str(stranger)},
      {part, part, "cannot move a folder inside itself or its descendants"},
      {part, scene, "cannot move a folder inside itself or its descendants"},
      {a, part, "operation not allowed on this document kind"},  // a folder inside the Trash
      // An id that names nothing is refused, not reported as moved.
      {stranger, manuscript, "document not found: " + str(stranger)},
  };
  const Project before = project();
  clear_dirty();
  // Ids sent in another text form are named in their canonical form.
  for (const auto& t : cases) {
    EXPECT_EQ(bench.err("move_document", {{"id", braced_upper(t.id)}, {"newParent", braced_upper(t.parent)}}), t.error);
  }
  EXPECT_TRUE(same_project(project(), before));
  EXPECT_FALSE(dirty());
}

}  // namespace
}  // namespace wrenmoor::testing
