/*
 * Drives the character commands through the command bench and checks both the JSON answers and the
 * project they leave behind. The fixture adds sheets to the binder project, the tests call
 * list_characters, update_character and get_character_portrait, and doc(), project() and dirty()
 * then show what was stored. Refusals are tested by comparing whole copies of the project, so a
 * partial change would show up. Tests that close the project do so last, because later reads need
 * it open.
 */
#include "commands/characters/character_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../documents/binder_fixture.h"
#include "../test_pictures.h"
#include "project/model/plain_text.h"

namespace wrenmoor::testing {
namespace {

using json::Value;


// The binder fixture with two characters in Research, Ana and then Ben, a
// place, and a character in the Trash. The text B names Ana twice.
class CharacterCommands : public BinderFixture {
 protected:
  // The session handle must outlive p, which refers into it; both end with the constructor, before
  // a test sends its first command.
  CharacterCommands() {
    auto session = state->session->write();
    Project& p = *session->project;
    ana = sheet(p, "Ana Luz", "character", research, 1);
    ben = sheet(p, "Ben", "character", research, 2);
    inn = sheet(p, "Inn", "place", research, 3);
    gone = sheet(p, "Gone", "character", trash, 4);
    // Two matches in different case: this is where Ana's total of 2 and the count of 2 for
    // document b come from.
    p.find(b)->content = RichDoc{text_to_blocks("Ana said hello to ANA.")};
  }

  // Gives the document a sheet of the wanted kind but no character data. The creation time is
  // fixed at 1700000000 plus order, so Ana's is 1700000001.
  static Uuid sheet(Project& p, const std::string& title, const std::string& kind, const Uuid& parent, int order) {
    Document d = new_document(title, DocumentKind::Document, parent);
    d.sheet = Sheet{kind, {}, {}};
    d.created_at = Timestamp{1700000000 + order, 0};
    return add_document(p, std::move(d));
  }

  // The command takes a single parameter that is itself called args, hence the wrapping here and
  // the doubled "args" in the raw message further down.
  Value update(Value args) { return bench.ok("update_character", {{"args", std::move(args)}}); }
  std::string refused(Value args) { return bench.err("update_character", {{"args", std::move(args)}}); }
  // Dereferences the character data without a check, so call it only for a document that has some,
  // as the tests do after an update.
  std::optional<Portrait> portrait(const Uuid& id) { return doc(id).character->portrait; }

  Uuid ana, ben, inn, gone;
};

TEST_F(CharacterCommands, ListsLiveCharactersWithTheirCounts) {
  const Value rows = bench.ok("list_characters");
  // Four sheets were added, but the place and the character in the Trash are left out, which
  // leaves Ana and Ben.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["id"], str(ana));
  // Ana has no aliases of her own yet, so the first word of her title is offered as a short name
  // beside the full one.
  EXPECT_EQ(rows[0]["names"], (Value{"Ana Luz", "Ana"}));
  EXPECT_EQ(rows[0]["total"], 2);
  EXPECT_EQ(rows[0]["by_document"], (Value{{str(b), 2}}));
  EXPECT_EQ(rows[1]["name"], "Ben");
  // No colour was stored for Ben; the row still carries one, so the page always has a value to
  // draw with.
  EXPECT_EQ(rows[1]["color"], "#3c7cc0");
  EXPECT_EQ(rows[1]["portrait"], nullptr);
  EXPECT_EQ(rows[1]["by_document"], Value::object());
  EXPECT_FALSE(dirty());
  close();
  EXPECT_EQ(bench.err("list_characters"), "project not open");
}

TEST_F(CharacterCommands, UpdateStoresTidiedValuesAndAnswersTheRows) {
  const Timestamp before = project().manifest.modified_at;
  // The id is accepted in braces and upper case. Of the five aliases one survives: the first two
  // equal the name once spaces and case are evened out, the third is empty, "Annie  B" becomes
  // "Annie B", and "annie b" repeats it. The role is kept exactly as typed, spaces included.
  const Value rows = update({{"id", braced_upper(ana)},
                             {"name", "  Ana \t  Luz "},
                             {"color", "#A0B1C2"},
                             {"aliases", {"Ana Luz", " ana  luz ", "", "Annie  B", "annie b"}},
                             {"role", " lead "}});
  EXPECT_EQ(rows[0]["name"], "Ana Luz");
  EXPECT_EQ(rows[0]["color"], "#a0b1c2");
  EXPECT_EQ(rows[0]["aliases"], (Value{"Annie B"}));
  EXPECT_EQ(rows[0]["role"], " lead ");
  const Document stored = doc(ana);
  EXPECT_EQ(stored.title, "Ana Luz");
  EXPECT_EQ(stored.character->aliases, (std::vector<std::string>{"Annie B"}));
  // Compared with Ana's fixed creation second, so the edit must have stamped the document with a
  // later time.
  EXPECT_GT(stored.modified_at.seconds, 1700000001);
  EXPECT_GE(project().manifest.modified_at, before);
  EXPECT_TRUE(dirty());

  // An empty list is the user's own: no derived short names any more.
  EXPECT_EQ(update({{"id", str(ana)}, {"aliases", Value::array()}, {"color", nullptr}})[0]["aliases"], Value::array());
  EXPECT_EQ(doc(ana).character->aliases, std::vector<std::string>{});
  // A null colour counts as not given and leaves the earlier one in place, unlike the empty alias
  // list, which is stored.
  EXPECT_EQ(doc(ana).character->color, "#a0b1c2");

  // A character in the Trash can be edited but is not listed.
  const Value after = update({{"id", str(gone)}, {"role", "ghost"}});
  EXPECT_EQ(after.size(), 2u);
  EXPECT_EQ(doc(gone).character->role, "ghost");
}

TEST_F(CharacterCommands, EveryRefusalLeavesTheProjectAsItWas) {
  const std::string place = str(inn);
  const std::string unknown = "aaaaaaaa-0000-4000-8000-0000000000ff";
  // Rows with two faults pin down the order of the checks: a malformed id is reported before a bad
  // colour, a bad portrait URL before a bad colour, and a bad colour before a blank name. A place,
  // a folder-like part and an unknown id get the same "document not found" answer.
  const struct {
    Value args;
    std::string error;
  } cases[] = {
      {{{"name", "X"}}, "invalid args `args` for command `update_character`: missing field `id`"},
      {{{"id", str(ana)}, {"portrait_view", {{"x", 1}, {"y", 1}}}},
       "invalid args `args` for command `update_character`: missing field `zoom`"},
      {{{"id", str(ana)}, {"portrait_view", 5}},
       "invalid args `args` for command `update_character`: invalid type: integer `5`, expected struct PortraitView"},
      {{{"id", str(ana)}, {"remove_portrait", nullptr}},
       "invalid args `args` for command `update_character`: invalid type: null, expected a boolean"},
      {{{"id", "nope"}, {"color", "bad"}}, "document not found: nope"},
      {{{"id", str(ana)}, {"portrait", "png"}, {"color", "bad"}}, "invalid data URL: missing 'data:' prefix"},
      {{{"id", str(ana)}, {"color", ""}}, "invalid colour"},
      {{{"id", str(ana)}, {"color", "#12345g"}, {"name", " "}}, "invalid colour"},
      {{{"id", str(ana)}, {"name", " \u00a0\t"}}, "invalid name: name cannot be empty"},
      {{{"id", place}}, "document not found: " + place},
      {{{"id", str(part)}}, "document not found: " + str(part)},
      {{{"id", unknown}}, "document not found: " + unknown},
  };
  // One copy serves all the cases: if any of them changed something, the comparison after the loop
  // fails.
  const Project before = project();
  for (const auto& t : cases) EXPECT_EQ(refused(t.args), t.error) << t.args.dump();
  EXPECT_TRUE(same_project(project(), before));
  EXPECT_FALSE(dirty());

  // Even a request with nothing but an id, which would change no field, is refused while the
  // project is read-only.
  set_read_only(true);
  EXPECT_EQ(refused({{"id", str(ana)}}), "the project is open read-only");
  close();
  EXPECT_EQ(refused({{"id", str(ana)}}), "project not open");
  // The request is checked before the session is looked at.
  EXPECT_EQ(refused({{"id", str(ana)}, {"color", "red"}}), "invalid colour");
}

TEST_F(CharacterCommands, AMemberNamedTwiceCountsWithItsLastValue) {
  // Sent as raw text so that the repeated member reaches the parser; the later "rival" must win
  // over "lead".
  const Value answer = bench.call_message(R"({"cmd":"update_character","args":{"args":{"id":")" + str(ana) +
                                          R"(","role":"lead","role":"rival"}}})");
  ASSERT_TRUE(answer.contains("ok")) << answer.dump();
  EXPECT_EQ(doc(ana).character->role, "rival");
}

TEST_F(CharacterCommands, PortraitsKeepOneAssetAndAClampedCrop) {
  // Later counts are relative to this number, so assets already in the fixture do not matter.
  const std::size_t assets_before = project().assets.size();
  update({{"id", str(ana)}, {"portrait", kPngUrl}, {"portrait_view", {{"x", 2}, {"y", -1}, {"zoom", 9}}}});
  const Portrait first = *portrait(ana);
  // Finite crop values are pulled to the nearest limit: x 2 becomes 1, y -1 becomes 0 and zoom 9
  // becomes 5.
  EXPECT_EQ(first.x, 1.0f);
  EXPECT_EQ(first.y, 0.0f);
  EXPECT_EQ(first.zoom, 5.0f);
  const Asset stored = project().assets.at(first.id);
  EXPECT_EQ(stored.mime_type, "image/png");
  EXPECT_EQ(stored.file_name, "portrait");
  EXPECT_EQ(bench.ok("get_character_portrait", {{"id", str(first.id)}}), kPngUrl);

  // Beyond the float range a number is infinite: not a crop value.
  update({{"id", str(ana)}, {"portrait_view", {{"x", 1e39}, {"y", 0.25}, {"zoom", -1e39}}}});
  // 1e39 is above the largest float, about 3.4e38. Such values fall back to the defaults, 0.5 for
  // x and 1 for zoom, instead of going to a limit, while y keeps its 0.25. The picture id stays,
  // as no new picture was sent.
  EXPECT_EQ(*portrait(ana), (Portrait{first.id, 0.5f, 0.25f, 1.0f}));

  // A new picture (sent with a removal) replaces the old one and its asset.
  const Value rows = update({{"id", str(ana)}, {"portrait", kGifUrl}, {"remove_portrait", true}});
  const Portrait second = *portrait(ana);
  EXPECT_NE(second.id, first.id);
  // The new picture starts with the default crop; y is 0.5 again and not the 0.25 set for the old
  // one.
  EXPECT_EQ(second, (Portrait{second.id, 0.5f, 0.5f, 1.0f}));
  EXPECT_EQ(rows[0]["portrait"], (Value{{"id", str(second.id)}, {"x", 0.5}, {"y", 0.5}, {"zoom", 1.0}}));
  EXPECT_FALSE(project().assets.contains(first.id));
  // Still one more than at the start: the second asset came in and the first went out.
  EXPECT_EQ(project().assets.size(), assets_before + 1);
  EXPECT_EQ(bench.err("get_character_portrait", {{"id", str(first.id)}}), "missing asset bytes for " + str(first.id));

  update({{"id", str(ana)}, {"remove_portrait", true}});
  EXPECT_FALSE(portrait(ana));
  EXPECT_EQ(project().assets.size(), assets_before);
  // Nothing to remove, and a crop without a picture, change nothing.
  update({{"id", str(ben)}, {"remove_portrait", true}, {"portrait_view", {{"x", 0}, {"y", 0}, {"zoom", 2}}}});
  EXPECT_FALSE(portrait(ben));
  EXPECT_EQ(project().assets.size(), assets_before);

  // A picture the project could not be saved with is refused, the old one kept.
  update({{"id", str(ana)}, {"portrait", kPngUrl}});
  const Project with_portrait = project();
  // The dirty flag is cleared after the valid portrait was stored, so the check below speaks for
  // the refused call alone.
  clear_dirty();
  std::vector<std::uint8_t> large = kPngBytes;
  // Growing or cutting the real PNG to 64 bytes keeps its leading signature, so the refusal comes
  // from the 32-byte limit and not from the type check.
  large.resize(64);
  state->project_limits = ProjectLimits{.max_entry_size = 32};
  EXPECT_EQ(refused({{"id", str(ana)}, {"portrait", "data:image/png;base64," + base64_encode(large)}}),
            "the project would be too large to save: a picture may take at most 32 bytes");
  EXPECT_TRUE(same_project(project(), with_portrait));
  EXPECT_FALSE(dirty());
  state->project_limits = ProjectLimits{};

  EXPECT_EQ(bench.err("get_character_portrait", {{"id", "x"}}), "document not found: x");
  close();
  // This asset was removed earlier, yet the answer names the closed project: that is checked
  // before the asset is looked up.
  EXPECT_EQ(bench.err("get_character_portrait", {{"id", str(second.id)}}), "project not open");
}

}  // namespace
}  // namespace wrenmoor::testing
