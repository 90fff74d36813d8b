#include <gtest/gtest.h>

#include "../documents/binder_fixture.h"

namespace wrenmoor::testing {
namespace {

using json::Value;

class SearchCommands : public BinderFixture {};

Value options(std::string query) { return Value{{"query", query}}; }

TEST_F(SearchCommands, ArgumentRefusals) {
  const struct {
    const char* command;
    Value args;
    const char* text;
  } cases[] = {
      {"find_in_project", {{"options", {{"regex", true}}}},
       "invalid args `options` for command `find_in_project`: missing field `query`"},
      {"find_in_project", {{"options", {{"query", "a"}, {"documents", nullptr}}}},
       "invalid args `options` for command `find_in_project`: invalid type: null, expected a sequence"},
      {"find_in_project", {{"options", {{"query", "a"}, {"documents", {"nope"}}}}},
       "invalid args `options` for command `find_in_project`: UUID parsing failed: the text has 4 characters, "
       "expected 32, 36, 38 or 45"},
      {"find_in_project", {{"options", {{"query", "a"}, {"regex", nullptr}}}},
       "invalid args `options` for command `find_in_project`: invalid type: null, expected a boolean"},
      {"find_in_project", {{"options", options("a")}, {"replacement", 5}},
       "invalid args `replacement` for command `find_in_project`: invalid type: integer `5`, expected a string"},
      {"replace_in_project", {{"options", options("a")}},
       "invalid args `replacement` for command `replace_in_project`: command replace_in_project missing required key "
       "replacement"},
      {"replace_in_project", {{"options", options("a")}, {"replacement", "b"}, {"ids", "x"}},
       "invalid args `ids` for command `replace_in_project`: invalid type: string \"x\", expected a sequence"},
      {"search_project", Value::object(),
       "invalid args `query` for command `search_project`: command search_project missing required key query"},
  };
  for (const auto& refused : cases) {
    EXPECT_EQ(bench.err(refused.command, refused.args), refused.text) << refused.args.dump();
  }
}

TEST_F(SearchCommands, SessionAndPatternRefusalsInTheirOrder) {
  const Value replace_empty = {{"options", options("")}, {"replacement", "x"}};
  EXPECT_EQ(bench.err("find_in_project", {{"options", options("")}}), "the search text is empty");
  EXPECT_TRUE(bench.err("find_in_project", {{"options", {{"query", "("}, {"regex", true}}}})
                  .starts_with("invalid regular expression: "));
  set_read_only(true);
  EXPECT_EQ(bench.err("replace_in_project", replace_empty), "the project is open read-only");
  EXPECT_EQ(bench.ok("find_in_project", {{"options", options("one")}})["documents"], 3);
  EXPECT_EQ(bench.ok("search_project", {{"query", "scene"}}).size(), 1u);
  close();
  EXPECT_EQ(bench.err("replace_in_project", replace_empty), "project not open");
  EXPECT_EQ(bench.err("find_in_project", {{"options", options("one")}}), "project not open");
  EXPECT_EQ(bench.err("search_project", {{"query", "one"}}), "project not open");
  EXPECT_EQ(bench.ok("search_project", {{"query", " \n "}}), Value::array());
}

TEST_F(SearchCommands, ReplaceMarksDirtyAndStampsOnlyWhatItChanged) {
  const Timestamp before = project().manifest.modified_at;
  EXPECT_EQ(bench.ok("replace_in_project", {{"options", options("one")}, {"replacement", "1"}, {"ids", Value::array()}}),
            (Value{{"replaced", 0}, {"documents", Value::array()}}));
  EXPECT_TRUE(dirty());
  EXPECT_EQ(project().manifest.modified_at, before);

  clear_dirty();
  const Value found = bench.ok("find_in_project", {{"options", options("two")}, {"replacement", "2"}});
  ASSERT_EQ(found["matches"].size(), 3u);
  EXPECT_EQ(found["matches"][0]["replacement"], "2");
  EXPECT_EQ(bench.ok("replace_in_project", {{"options", options("two")}, {"replacement", "2"},
                                            {"ids", {found["matches"][2]["id"], found["matches"][0]["id"]}}}),
            (Value{{"replaced", 2}, {"documents", {str(a), str(c)}}}));
  EXPECT_TRUE(dirty());
  EXPECT_GT(project().manifest.modified_at, before);
  EXPECT_EQ(doc(b).word_count, 3u);
  EXPECT_EQ(project().snapshots.size(), 2u);
}

TEST_F(SearchCommands, ARefusedReplaceLeavesTheProjectAsItWas) {
  bench.ok("update_document",
           {{"args", {{"id", str(research)}, {"content", {{"blocks", {{{"type", "paragraph"}, {"spans", {{{"text", "one"}}}}}}}}}}}});
  clear_dirty();
  const Project original = project();
  EXPECT_EQ(bench.err("replace_in_project", {{"options", options("one")}, {"replacement", "1"}}),
            "operation not allowed on this document kind");
  EXPECT_FALSE(dirty());
  EXPECT_TRUE(same_project(project(), original));
}

}  // namespace
}  // namespace wrenmoor::testing
