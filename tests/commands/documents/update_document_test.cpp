#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "binder_fixture.h"
#include "json/write.h"
#include "project/model/parts_json.h"
#include "project/model/plain_text.h"
#include "project/model/rich_text_json.h"

namespace wrenmoor::testing {
namespace {

using json::Value;

// The stored JSON form of content holding `text` as paragraphs.
Value content_of(std::string_view text) {
  std::string out;
  json::Writer w(out);
  write_content(w, RichDoc{text_to_blocks(text)});
  return *json::parse(out);
}

std::string words(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "word ";
  return text;
}

class UpdateDocument : public BinderFixture {
 protected:
  Value update(const Uuid& id, Value members) {
    members["id"] = str(id);
    return bench.ok("update_document", {{"args", members}});
  }
};

TEST_F(UpdateDocument, EachMemberWithItsRule) {
  const Sheet sheet{"character", {{"Age", "40"}}, {}};
  std::string sheet_json;
  {
    json::Writer w(sheet_json);
    w.begin_object();
    write_sheet_field(w, sheet);
    w.end_object();
  }
  const Value sheet_value = (*json::parse(sheet_json))["sheet"];
  const Value comments = Value::parse(R"([{"id":")" + str(Uuid::new_v4()) +
                                      R"(","text":"fix","resolved":false,"created_at":"2024-01-01T00:00:00Z","modified_at":"2024-01-01T00:00:00Z"}])");

  const struct {
    const char* name;
    Value members;
    std::function<void(const Document&)> check;
  } cases[] = {
      {"title trimmed", {{"title", "  Chapter One  "}}, [](const Document& d) { EXPECT_EQ(d.title, "Chapter One"); }},
      {"synopsis kept", {{"synopsis", "  Intro  "}}, [](const Document& d) { EXPECT_EQ(d.synopsis, "  Intro  "); }},
      {"card title trimmed", {{"card_title", "  Intro  "}}, [](const Document& d) { EXPECT_EQ(d.card_title, "Intro"); }},
      {"icon trimmed to empty", {{"icon", " \t "}}, [](const Document& d) { EXPECT_EQ(d.icon, ""); }},
      {"notes", {{"notes", " n "}}, [](const Document& d) { EXPECT_EQ(d.notes, " n "); }},
      {"labels as given", {{"labels", {"", " kw "}}},
       [](const Document& d) { EXPECT_EQ(d.labels, (std::vector<std::string>{"", " kw "})); }},
      {"status unchecked", {{"status", "Whatever"}}, [](const Document& d) { EXPECT_EQ(d.status, "Whatever"); }},
      {"word goal capped", {{"word_goal", 25000000}}, [](const Document& d) { EXPECT_EQ(d.word_goal, 10000000u); }},
      {"word goal zero", {{"word_goal", 0}}, [](const Document& d) { EXPECT_EQ(d.word_goal, 0u); }},
      {"comments replaced", {{"comments", comments}},
       [](const Document& d) { ASSERT_EQ(d.comments.size(), 1u); EXPECT_EQ(d.comments[0].text, "fix"); }},
      {"sheet", {{"sheet", sheet_value}}, [&](const Document& d) { EXPECT_EQ(d.sheet, sheet); }},
      {"sheet null removes nothing", {{"sheet", nullptr}}, [&](const Document& d) { EXPECT_EQ(d.sheet, sheet); }},
      {"sheet and remove", {{"sheet", sheet_value}, {"remove_sheet", true}},
       [](const Document& d) { EXPECT_FALSE(d.sheet); }},
      {"card pos clamped", {{"card_pos", {{"x", -40}, {"y", 35000}}}},
       [](const Document& d) { EXPECT_EQ(d.card_pos, (CardPos{0, 20000})); }},
      {"card pos as given", {{"card_pos", {12.5, 3}}},
       [](const Document& d) { EXPECT_EQ(d.card_pos, (CardPos{12.5f, 3})); }},
      {"card pos beyond f32 ignored", {{"card_pos", {{"x", 1e300}, {"y", 1}}}},
       [](const Document& d) { EXPECT_EQ(d.card_pos, (CardPos{12.5f, 3})); }},
      {"card pos null removes nothing", {{"card_pos", nullptr}},
       [](const Document& d) { EXPECT_EQ(d.card_pos, (CardPos{12.5f, 3})); }},
      {"card pos and clear", {{"card_pos", {1, 1}}, {"clear_card_pos", true}},
       [](const Document& d) { EXPECT_FALSE(d.card_pos); }},
      {"content recounted", {{"content", content_of("three small words")}},
       [](const Document& d) { EXPECT_EQ(d.word_count, 3u); }},
  };
  for (const auto& t : cases) {
    clear_dirty();
    const Timestamp project_stamp = project().manifest.modified_at;
    const Timestamp stamp = doc(a).modified_at;
    update(a, t.members);
    const Document d = doc(a);
    t.check(d);
    EXPECT_GT(d.modified_at, stamp) << t.name;
    EXPECT_EQ(project().manifest.modified_at, project_stamp) << t.name;
    EXPECT_TRUE(dirty()) << t.name;
  }
}

TEST_F(UpdateDocument, ReplyAndRefusals) {
  // An id alone recounts, stamps and sets the dirty flag, and touches no history.
  const Value view = update(b, Value::object());
  EXPECT_EQ(view["title"], "B");
  EXPECT_EQ(view["word_count"], 3);
  EXPECT_FALSE(view.contains("card_title"));
  EXPECT_TRUE(project().stats.empty());
  EXPECT_TRUE(dirty());
  // Roots accept a title.
  EXPECT_EQ(update(trash, {{"title", "Bin"}})["title"], "Bin");

  clear_dirty();
  const Document before = doc(b);
  const Uuid stranger = Uuid::new_v4();
  const struct {
    Value args;
    std::string error;
  } cases[] = {
      {{{"id", str(b)}, {"title", "   "}, {"synopsis", "lost"}}, "invalid name: title cannot be empty"},
      {{{"id", braced_upper(stranger)}}, "document not found: " + str(stranger)},
      {{{"id", "abc"}}, "document not found: abc"},
      {{{"id", str(b)}, {"word_goal", -1}},
       "invalid args `args` for command `update_document`: invalid value: integer `-1`, expected u32"},
      {{{"title", "x"}}, "invalid args `args` for command `update_document`: missing field `id`"},
  };
  for (const auto& t : cases) EXPECT_EQ(bench.err("update_document", {{"args", t.args}}), t.error) << t.args.dump();
  EXPECT_EQ(doc(b), before);
  EXPECT_FALSE(dirty());
}

TEST_F(UpdateDocument, ASentCharacterSheetGetsItsColour) {
  const Value character = {{"kind", "character"}, {"fields", Value::array()}, {"relations", Value::array()}};
  {
    // Creation order a, b, c; b already has a colour of its own, valid or not.
    auto session = state->session->write();
    Project& p = *session->project;
    p.find(a)->created_at = Timestamp{100, 0};
    p.find(b)->created_at = Timestamp{200, 0};
    p.find(b)->character = CharacterProfile{"Teal", std::nullopt, std::nullopt, "lead"};
    p.find(c)->created_at = Timestamp{300, 0};
    p.find(c)->sheet = Sheet{"character", {}, {}};
  }
  // Without a sheet in the call nothing is coloured.
  update(c, {{"title", "C"}});
  EXPECT_FALSE(doc(c).character);

  update(a, {{"sheet", character}});
  EXPECT_EQ(doc(a).character, (CharacterProfile{"#c2475a", std::nullopt, std::nullopt, ""}));
  update(b, {{"sheet", character}});
  EXPECT_EQ(doc(b).character->color, "Teal");
  // b shows a palette colour, so c comes after it.
  update(c, {{"sheet", character}});
  EXPECT_EQ(doc(c).character->color, "#c9981f");
  // Sent again, a colour already set stays.
  update(a, {{"sheet", character}});
  EXPECT_EQ(doc(a).character->color, "#c2475a");

  // A place, a sheet removed in the same call, and a character in the Trash get no card.
  update(scene, {{"sheet", {{"kind", "place"}}}});
  update(note, {{"sheet", character}, {"remove_sheet", true}});
  bench.ok("move_to_trash", {{"id", str(part)}});
  const Value trashed = update(part, {{"sheet", character}});
  EXPECT_EQ(trashed["sheet"]["kind"], "character");
  EXPECT_FALSE(doc(scene).character);
  EXPECT_FALSE(doc(note).character);
  EXPECT_FALSE(doc(part).character);
}

TEST_F(UpdateDocument, WordHistoryCountsGainsAndLossesOfTextOnly) {
  const Date today = Date::today_local();
  const Value gained = update(a, {{"content", content_of(words(120))}});
  EXPECT_EQ(gained["word_count"], 120);
  update(a, {{"content", content_of(words(100))}});
  update(note, {{"content", content_of(words(13))}});  // research counts too
  update(a, {{"content", content_of(words(100))}});   // no change: no entry touched
  {
    const Project p = project();
    ASSERT_TRUE(p.stats.contains(today));
    // a: +118 then -20; note: +10
    EXPECT_EQ(p.stats.at(today), (DayStats{128, 20}));
    EXPECT_EQ(p.session_added, 128u);
    EXPECT_EQ(p.session_removed, 20u);
  }

  // A folder, a root and a document in the Trash change their counts but no figure.
  bench.ok("move_to_trash", {{"id", str(b)}});
  update(part, {{"content", content_of(words(50))}});
  update(manuscript, {{"content", content_of(words(5))}});
  const Value trashed = update(b, {{"content", content_of(words(40))}});
  EXPECT_EQ(trashed["word_count"], 40);
  const Project p = project();
  EXPECT_EQ(p.stats.at(today), (DayStats{128, 20}));
  EXPECT_EQ(p.session_added, 128u);
  EXPECT_EQ(p.session_removed, 20u);
}

}  // namespace
}  // namespace wrenmoor::testing
