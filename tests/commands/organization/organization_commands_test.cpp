// The organization commands through the real router: argument and id checks
// before any lock, the refusal order, stamping and the replies.
#include <gtest/gtest.h>

#include "../documents/binder_fixture.h"
#include "project/model/plain_text.h"

namespace wrenmoor::testing {
namespace {

using json::Value;

class OrganizationCommands : public BinderFixture {
 protected:
  // Members of `extra` are written last, so one with the same key replaces the id or name set
  // here.
  Value collection(const Uuid& id, std::string name, Value extra = Value::object()) {
    Value record = {{"id", str(id)}, {"name", std::move(name)}};
    for (auto it = extra.begin(); it != extra.end(); ++it) record[it.key()] = it.value();
    return record;
  }
  // Clears the modification time and the dirty flag together, so that a test can tell which of the
  // two the next command sets.
  void unstamp() {
    state->session->write()->project->manifest.modified_at = Timestamp{};
    clear_dirty();
  }
  // Meaningful only after unstamp(), since any time other than the default one counts as a stamp.
  bool stamped() { return project().manifest.modified_at != Timestamp{}; }
  // The id must belong to a document of the project, because the result of find() is dereferenced
  // without a test.
  Document& stored(const Uuid& id) { return *state->session->write()->project->find(id); }
  // Writes straight into the stored document, past the commands, and replaces all its labels with
  // the one given.
  void update_doc(const Uuid& id, std::string label, std::string status) {
    stored(id).labels = {std::move(label)};
    stored(id).status = std::move(status);
  }
  void update_text(const Uuid& id, std::string_view text) { stored(id).content.blocks = text_to_blocks(text); }
};

TEST_F(OrganizationCommands, MalformedIdsAreQuotedAsSentBeforeAnyLock) {
  const std::string ok = str(a);
  // Rows with several bad ids fix the order of the checks: the collection id comes before its
  // documents, and in a list the first bad one is quoted, so {ok, "y", "z"} reports "y".
  const struct {
    const char* command;
    Value args;
    const char* quoted;
  } cases[] = {
      {"get_links", {{"id", "abc"}}, "abc"},
      {"delete_collection", {{"id", "{x}"}}, "{x}"},
      {"move_collection", {{"id", "x"}, {"index", 0}}, "x"},
      {"add_to_collection", {{"id", "x"}, {"documents", {"y"}}}, "x"},
      {"add_to_collection", {{"id", ok}, {"documents", {ok, "y", "z"}}}, "y"},
      {"remove_from_collection", {{"id", "x"}, {"document", "y"}}, "x"},
      {"remove_from_collection", {{"id", ok}, {"document", "y"}}, "y"},
      {"collection_items", {{"id", "ABC"}}, "ABC"},
      {"delete_timeline_event", {{"id", "1"}}, "1"},
      {"reset_card_positions", {{"folder", "nope"}}, "nope"},
      {"get_card_excerpts", {{"ids", {ok, "zz", "y"}}}, "zz"},
  };
  // The project is closed in both rounds and read-only in the second. The reply is the same each
  // time, which shows that the id check comes before both of those refusals.
  for (const bool read_only : {false, true}) {
    close();
    set_read_only(read_only);
    for (const auto& t : cases) {
      // Collection, event and folder ids share this wording, although they need not name a
      // document.
      EXPECT_EQ(bench.err(t.command, t.args), std::string("document not found: ") + t.quoted) << t.command;
    }
  }
  // The shell refuses missing and malformed arguments before the ids.
  EXPECT_TRUE(bench.err("move_collection", {{"id", "x"}, {"index", -1}})
                  .starts_with("invalid args `index` for command `move_collection`: "));
  // The id is malformed here too, but the missing key is reported first.
  EXPECT_EQ(bench.err("add_to_collection", {{"id", "x"}}),
            "invalid args `documents` for command `add_to_collection`: command add_to_collection missing required "
            "key documents");
  // An id inside a record is parsed along with the record, so a bad one gives an argument error
  // and not the "document not found" of the plain ids above.
  EXPECT_TRUE(bench.err("save_collection", {{"collection", {{"id", "x"}, {"name", "n"}}}})
                  .starts_with("invalid args `collection` for command `save_collection`: UUID parsing failed"));
  EXPECT_EQ(bench.err("set_organization", {{"labelsList", Value::array()}, {"statuses", Value::array()}}),
            "invalid args `renames` for command `set_organization`: command set_organization missing required key "
            "renames");
  // All three arguments are wrong; only the first, `labelsList`, is reported.
  EXPECT_EQ(bench.err("set_organization", {{"labelsList", {{{"name", "A"}}}}, {"statuses", 1}, {"renames", 1}}),
            "invalid args `labelsList` for command `set_organization`: missing field `color`");
  EXPECT_EQ(bench.err("save_timeline_event", {{"event", {{"id", str(a)}}}}),
            "invalid args `event` for command `save_timeline_event`: missing field `title`");
  // The records of this area refuse a member named twice.
  EXPECT_EQ(bench.call_message(R"({"cmd":"save_collection","args":{"collection":{"id":")" + ok +
                               R"(","name":"A","name":"B"}}})"),
            (Value{{"err", "invalid args `collection` for command `save_collection`: duplicate field `name`"}}));
}

TEST_F(OrganizationCommands, ReadOnlyBeforeNotOpenAndQueriesServedReadOnly) {
  const std::string id = str(a);
  const Value defs = Value::array();
  // The flag is true for the commands that change the project, which a read-only session refuses;
  // the queries carry false.
  const CommandCase cases[] = {
      {"get_organization", Value::object(), false},
      {"set_organization", {{"labelsList", defs}, {"statuses", defs}, {"renames", defs}}, true},
      {"list_collections", Value::object(), false},
      {"save_collection", {{"collection", collection(a, "C")}}, true},
      {"delete_collection", {{"id", id}}, true},
      {"move_collection", {{"id", id}, {"index", 0}}, true},
      {"add_to_collection", {{"id", id}, {"documents", Value::array()}}, true},
      {"remove_from_collection", {{"id", id}, {"document", id}}, true},
      {"get_links", {{"id", id}}, false},
      {"get_timeline", Value::object(), false},
      {"save_timeline_event", {{"event", {{"id", id}, {"title", "T"}}}}, true},
      {"delete_timeline_event", {{"id", id}}, true},
      {"reset_card_positions", {{"folder", id}}, true},
      {"get_card_excerpts", {{"ids", {id}}}, false},
  };
  expect_read_only_then_not_open(cases);
  // No project is open at this point, so the read-only refusal two lines on shows that read-only
  // is tested before the missing project.
  EXPECT_EQ(bench.err("collection_items", {{"id", id}}), "project not open");
  set_read_only(true);
  EXPECT_EQ(bench.err("reset_card_positions", {{"folder", id}}), "the project is open read-only");
}

TEST_F(OrganizationCommands, IdsMatchingNothingStillStampAndMarkDirty) {
  // A well-formed id passes the id check, so these calls get as far as the search that finds
  // nothing.
  const std::string nobody = str(Uuid::new_v4());
  // These commands stamp and mark dirty whenever they run, without testing whether anything
  // changed.
  const std::pair<const char*, Value> stamping[] = {
      {"delete_collection", {{"id", nobody}}},
      {"remove_from_collection", {{"id", nobody}, {"document", nobody}}},
      {"delete_timeline_event", {{"id", nobody}}},
      {"reset_card_positions", {{"folder", nobody}}},
      {"set_organization", {{"labelsList", Value::array()}, {"statuses", Value::array()}, {"renames", Value::array()}}},
  };
  for (const auto& [command, args] : stamping) {
    // Reset before each command, or the stamp left by the first one would satisfy the checks for
    // all the others.
    unstamp();
    bench.ok(command, args);
    EXPECT_TRUE(stamped() && dirty()) << command;
  }
  unstamp();
  // Moving an unknown collection is the odd case: it succeeds and marks the project dirty but
  // leaves the modification time alone. The reply is the whole list, empty here.
  EXPECT_EQ(bench.ok("move_collection", {{"id", nobody}, {"index", 3}}), Value::array());
  EXPECT_TRUE(dirty());
  EXPECT_FALSE(stamped());

  unstamp();
  // Adding to an unknown collection is an error, unlike removing from one, and an error must leave
  // both marks untouched.
  EXPECT_EQ(bench.err("add_to_collection", {{"id", nobody}, {"documents", {str(a)}}}), "collection not found");
  EXPECT_EQ(bench.err("collection_items", {{"id", nobody}}), "collection not found");
  EXPECT_FALSE(dirty() || stamped());
}

TEST_F(OrganizationCommands, DefinitionsAreRenamedOnDocumentsAndStoredCleaned) {
  update_doc(a, "Scene", "First Draft");
  update_doc(b, "Chapter", "Revised");
  // Definitions and renames may be sent as objects or as arrays in field order, so {"Chapter",
  // "bad"} is a name and a color.
  const Value reply = bench.ok("set_organization",
                               {{"labelsList", {{{"name", " Beat "}, {"color", "#3C7CC0"}}, {"Chapter", "bad"}}},
                                {"statuses", Value::array()},
                                {"renames", {{{"kind", "label"}, {"from", "Scene"}, {"to", "Beat"}},
                                             {"label", "Chapter", "Scene"},
                                             {"status", "First Draft", "Revised"},
                                             {"status", "Revised", "First Draft"}}}});
  // Names are trimmed and colors put in lower case; "bad" is no color and becomes #9a948a. The
  // status list is stored empty even though documents still carry statuses.
  EXPECT_EQ(reply.dump(), R"({"labels":[{"name":"Beat","color":"#3c7cc0"},{"name":"Chapter","color":"#9a948a"}],)"
                          R"("statuses":[]})");
  EXPECT_EQ(bench.ok("get_organization"), reply);
  EXPECT_EQ(doc(a).labels[0], "Beat");
  // The new label is written although no stored definition is called Scene, so rename targets are
  // not checked against the definitions.
  EXPECT_EQ(doc(b).labels[0], "Scene");
  // The two statuses swap, which works only if each value is mapped once from what it was. Applied
  // one after the other, the renames would take "First Draft" to "Revised" and straight back.
  EXPECT_EQ(doc(a).status, "Revised");
  EXPECT_EQ(doc(b).status, "First Draft");
}

TEST_F(OrganizationCommands, CollectionsRoundTripAndListTheirItems) {
  const Uuid picks = Uuid::new_v4(), drafts = Uuid::new_v4();
  // A blank name becomes "Untitled Collection", and a repeated item keeps only its first place: C,
  // A, C is stored as C, A.
  bench.ok("save_collection", {{"collection", collection(picks, "  ", {{"items", {str(c), str(a), str(c)}}})}});
  const Value list = bench.ok(
      "save_collection",
      {{"collection", collection(drafts, "Drafts", {{"kind", "search"}, {"query", {{"text", "scene WORDS"}}}})}});
  // The dump also fixes the order of the members. The query defaults differ by case: the manual
  // collection sent no query and gets an empty scope and false, while the search query that gave
  // only its text gets "all" and true.
  EXPECT_EQ(list.dump(), "[" + std::string(R"({"id":")") + str(picks) +
                             R"(","name":"Untitled Collection","color":"","kind":"manual","items":[")" + str(c) +
                             R"(",")" + str(a) +
                             R"("],"query":{"text":"","status":"","label":"","keyword":"","sheet":"","scope":"",)"
                             R"("documents_only":false}},{"id":")" + str(drafts) +
                             R"(","name":"Drafts","color":"","kind":"search","items":[],"query":{"text":"scene WORDS",)"
                             R"("status":"","label":"","keyword":"","sheet":"","scope":"all","documents_only":true}}])");
  EXPECT_EQ(bench.ok("list_collections"), list);

  // Collects the titles in the order of the reply, so the comparisons below check order as well as
  // content.
  const auto item_titles = [&](const Uuid& id) {
    std::vector<std::string> titles;
    for (const Value& row : bench.ok("collection_items", {{"id", str(id)}})) titles.push_back(row["title"]);
    return titles;
  };
  // A manual collection lists its items in their stored order.
  EXPECT_EQ(item_titles(picks), (std::vector<std::string>{"C", "A"}));
  // The search collection has an empty `items` list, so this row comes from running its query.
  EXPECT_EQ(item_titles(drafts), std::vector<std::string>{"Scene"});
  // Trashing a document takes it out of the listing without any call to remove it from the
  // collection.
  bench.ok("move_to_trash", {{"id", str(c)}});
  EXPECT_EQ(item_titles(picks), std::vector<std::string>{"A"});

  // A is already in the collection and B is sent twice; each ends up there once, with the new one
  // at the end.
  bench.ok("add_to_collection", {{"id", str(picks)}, {"documents", {str(b), str(a), str(b)}}});
  bench.ok("remove_from_collection", {{"id", str(picks)}, {"document", str(c)}});
  // Drafts was saved second, so index 0 puts it ahead of the other collection.
  const Value moved = bench.ok("move_collection", {{"id", str(drafts)}, {"index", 0}});
  EXPECT_EQ(moved[0]["name"], "Drafts");
  EXPECT_EQ(moved[1]["items"], Value({str(a), str(b)}));
  // The reply is the list that remains after the deletion.
  EXPECT_EQ(bench.ok("delete_collection", {{"id", str(drafts)}}).size(), 1u);
}

TEST_F(OrganizationCommands, TimelineRepliesAreSortedWhileTheStoreKeepsItsOrder) {
  const std::string late = str(Uuid::new_v4()), early = str(Uuid::new_v4());
  bench.ok("save_timeline_event", {{"event", {{"id", late}, {"title", "Late"}, {"date", "Day 10"}}}});
  // A blank title gets a default, the date is trimmed, and a null document is accepted as no
  // document.
  const Value reply = bench.ok("save_timeline_event",
                               {{"event", {{"id", early}, {"title", "  "}, {"date", " Day 3 "}, {"document", nullptr}}}});
  // "Day 3" comes before "Day 10", which a plain text comparison would reverse because '1' sorts
  // before '3'. Numbers inside dates are therefore compared by value.
  EXPECT_EQ(reply.dump(), R"([{"id":")" + early +
                              R"(","title":"Untitled event","date":"Day 3","time":"","description":"","track":"",)"
                              R"("color":"","document":null,"characters":[]},{"id":")" + late +
                              R"(","title":"Late","date":"Day 10","time":"","description":"","track":"","color":"",)"
                              R"("document":null,"characters":[]}])");
  EXPECT_EQ(bench.ok("get_timeline"), reply);
  // The event saved first is still at the front, so sorting works on the reply and never reorders
  // the project.
  EXPECT_EQ(project().timeline.front().title, "Late");
  EXPECT_EQ(bench.ok("delete_timeline_event", {{"id", late}}).size(), 1u);
}

TEST_F(OrganizationCommands, CardPositionsResetForDirectChildrenOnly) {
  // Sets the position directly in the store, so that only the reset command under test goes
  // through the router.
  const auto place = [&](const Uuid& id) { stored(id).card_pos = CardPos{10, 20}; };
  place(a);
  place(part);
  place(scene);
  EXPECT_EQ(bench.ok("reset_card_positions", {{"folder", str(manuscript)}}), Value());
  // The two direct children of the manuscript lose their position. The scene lies deeper and keeps
  // its own, and the document that never had one still has none.
  EXPECT_FALSE(doc(a).card_pos);
  EXPECT_FALSE(doc(part).card_pos);
  EXPECT_EQ(doc(scene).card_pos, (CardPos{10, 20}));
  EXPECT_FALSE(doc(b).card_pos);
}

TEST_F(OrganizationCommands, CardExcerptsOfManyDocumentsInOneReply) {
  // The blank line only separates paragraphs; the excerpt joins them with a single line break.
  update_text(a, "First paragraph\n\nSecond");
  const std::string nobody = str(Uuid::new_v4());
  const Value reply = bench.ok("get_card_excerpts", {{"ids", {str(a), nobody, str(part)}}});
  // The unknown id is left out without an error, while a document without text is present with an
  // empty excerpt. A caller can thus tell the two apart.
  EXPECT_EQ(reply.dump(), R"({")" + str(a) + R"(":"First paragraph\nSecond",")" + str(part) + R"(":""})");
  // An empty list is a valid request with an empty reply; leaving out the key, as below, is an
  // error.
  EXPECT_EQ(bench.ok("get_card_excerpts", {{"ids", Value::array()}}), Value::object());
  EXPECT_EQ(bench.err("get_card_excerpts", Value::object()),
            "invalid args `ids` for command `get_card_excerpts`: command get_card_excerpts missing required key ids");
  // Neither the query nor the direct write in update_text() marks the project dirty.
  EXPECT_FALSE(dirty());
}

TEST_F(OrganizationCommands, LinksOfADocument) {
  // One link has spaces inside its brackets and resolves, the other carries a second part after
  // the bar and matches no document.
  update_text(a, "Meet at [[ scene ]] or [[Nowhere|x]].");
  const Value reply = bench.ok("get_links", {{"id", str(scene)}});
  // The context quotes the paragraph with its link marks intact and ends with an added space,
  // which is part of the expected text.
  EXPECT_EQ(reply.dump(), R"({"outgoing":[],"backlinks":[{"id":")" + str(a) +
                              R"(","title":"A","via":"link","context":"Meet at [[ scene ]] or [[Nowhere|x]]. "}]})");
  // Spaces are trimmed from the title, and only the part before the bar is used. A link without a
  // matching document is still listed, with a null target, so it is not lost from the reply.
  EXPECT_EQ(bench.ok("get_links", {{"id", str(a)}})["outgoing"],
            Value::parse(R"([{"title":"scene","target":")" + str(scene) + R"("},{"title":"Nowhere","target":null}])"));
}

}  // namespace
}  // namespace wrenmoor::testing
