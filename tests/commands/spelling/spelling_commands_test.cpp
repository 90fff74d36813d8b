/*
 * Runs the spelling commands against the binder fixture's project, where the language and the
 * personal dictionary are kept. The three changing commands answer with the whole spelling state,
 * which info() builds for comparison. Checking and suggesting only read that state, and so they
 * still work in a read-only session. The steps of a test build on one another, so their order
 * matters.
 */
#include <gtest/gtest.h>

#include "../documents/binder_fixture.h"
#include "writing/spelling/dictionaries.h"
#include "writing/spelling/spell_check.h"

namespace wrenmoor::testing {
namespace {

using json::Value;

class SpellingCommands : public BinderFixture {};

// Starting from an explicit array keeps an empty dictionary as [], which is how the reply shows
// it.
Value info(std::string language, std::vector<std::string> words) {
  Value dictionary = Value::array();
  for (auto& w : words) dictionary.push_back(w);
  return Value{{"language", language}, {"dictionary", dictionary}};
}

TEST_F(SpellingCommands, RefusalsInTheirOrder) {
  // Name and arguments are both JSON values, so that one two-column array can hold a whole call.
  const Value changes[][2] = {{"set_spell_language", {{"language", "en"}}},
                              {"add_to_dictionary", {{"word", "word"}}},
                              {"remove_from_dictionary", {{"word", "word"}}}};
  const Value queries[][2] = {{"get_spelling", Value::object()},
                              {"spell_check", {{"words", {"wrold"}}}},
                              {"spell_suggest", {{"word", "wrold"}}}};
  set_read_only(true);
  for (const auto& [name, args] : changes) EXPECT_EQ(bench.err(name.get<std::string>(), args), "the project is open read-only");
  // Only the presence of "ok" is checked: what matters here is that a read-only session does not
  // refuse queries.
  for (const auto& [name, args] : queries) EXPECT_TRUE(bench.call(name.get<std::string>(), args).contains("ok")) << name;
  close();
  // In the braced list the two arrays decay to pointers and lose their length, hence the literal 3
  // below. It has to follow the number of rows in both tables.
  for (const auto& calls : {changes, queries}) {
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(bench.err(calls[i][0].get<std::string>(), calls[i][1]), "project not open") << calls[i][0];
    }
  }
  // A word that cannot be stored is refused first, project or not.
  EXPECT_EQ(bench.err("add_to_dictionary", {{"word", "two words"}}), "invalid name: cannot add two words to the dictionary");
  // The project is still closed, so these two also show that arguments are decoded before the
  // session is looked at.
  EXPECT_EQ(bench.err("spell_check", {{"words", "wrold"}}),
            "invalid args `words` for command `spell_check`: invalid type: string \"wrold\", expected a sequence");
  EXPECT_EQ(bench.err("spell_suggest"),
            "invalid args `word` for command `spell_suggest`: command spell_suggest missing required key word");
}

TEST_F(SpellingCommands, ChangesStampAndMarkDirtyEvenWhenNothingChanged) {
  EXPECT_EQ(bench.ok("get_spelling"), info("es", {}));
  struct Step {
    const char* command;
    Value args;
    Value reply;
  };
  // Each reply depends on the steps before it. " EN , es,en " is trimmed, lowercased and rid of
  // its repeat, giving "en,es"; an unknown language turns checking off. Curly quotes around a word
  // are dropped, so the second "Wrenmoor" is already there and adds nothing. Removal minds the
  // case: "wrenmoor" takes nothing out.
  const Step steps[] = {
      {"set_spell_language", {{"language", " EN , es,en "}}, info("en,es", {})},
      {"set_spell_language", {{"language", "klingon"}}, info("off", {})},
      {"add_to_dictionary", {{"word", "\u201cWrenmoor\u201d"}}, info("off", {"Wrenmoor"})},
      {"add_to_dictionary", {{"word", "Wrenmoor"}}, info("off", {"Wrenmoor"})},
      {"add_to_dictionary", {{"word", "brontë"}}, info("off", {"Wrenmoor", "brontë"})},
      {"remove_from_dictionary", {{"word", "wrenmoor"}}, info("off", {"Wrenmoor", "brontë"})},
      {"remove_from_dictionary", {{"word", "Wrenmoor"}}, info("off", {"brontë"})},
  };
  for (const Step& step : steps) {
    clear_dirty();
    // The comparison below is strict, so even a step that leaves the dictionary as it was must
    // move the time forward.
    const Timestamp before = project().manifest.modified_at;
    EXPECT_EQ(bench.ok(step.command, step.args), step.reply) << step.command << " " << step.args.dump();
    EXPECT_TRUE(dirty()) << step.command;
    EXPECT_GT(project().manifest.modified_at, before) << step.command;
  }
  clear_dirty();
  const Project unchanged = project();
  // A word of 65 letters is refused. Unlike an accepted change without effect, a refused one
  // leaves the flag clear.
  bench.err("add_to_dictionary", {{"word", std::string(65, 'x')}});
  EXPECT_FALSE(dirty());
  EXPECT_TRUE(same_project(project(), unchanged));
}

TEST_F(SpellingCommands, CheckAndSuggestAnswerFromThePool) {
  bench.ok("set_spell_language", {{"language", "en"}});
  bench.ok("add_to_dictionary", {{"word", "Wrenmoor"}});
  // "Wrenmoor" passes through the personal dictionary and "42nd" is not reported. "wrold" is sent
  // twice but reported once, and "corazón" is unknown while only English is on.
  EXPECT_EQ(bench.ok("spell_check", {{"words", {"Wrenmoor", "wrold", "window", "wrold", "42nd", "corazón"}}}),
            Value({"wrold", "corazón"}));
  // The command waits for the checker only so long (a loaded machine may
  // take longer): the suggestions worked out before are kept for it.
  ASSERT_TRUE(suggest_words("wrold", "en", builtin_dictionaries(), std::chrono::minutes(5)));
  const Value suggestions = bench.ok("spell_suggest", {{"word", "wrold"}});
  ASSERT_TRUE(suggestions.is_array());
  // Only the presence of "world" is required, not its rank.
  EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), Value("world")), suggestions.end());
  // With the language off, the word reported above gives empty lists and no error.
  bench.ok("set_spell_language", {{"language", "off"}});
  EXPECT_EQ(bench.ok("spell_check", {{"words", {"wrold"}}}), Value::array());
  EXPECT_EQ(bench.ok("spell_suggest", {{"word", "wrold"}}), Value::array());
}

}  // namespace
}  // namespace wrenmoor::testing
