/*
 * Tests the readers and writers for the parts nested in a document: comments, image attachments,
 * sheets, character profiles and card positions. Refusal tables fix the message for each malformed
 * input, a second test covers defaults and tolerated forms, and a third writes values, compares
 * the exact text and reads it back. Sheet, profile and position readers return a result that wraps
 * an optional, so a failure, a null and a present value are three different outcomes. The field
 * writers emit a member name with its value and therefore need an object already opened by the
 * caller.
 */
#include <gtest/gtest.h>

#include "json/read.h"
#include "project/model/parts_json.h"
#include "test_support.h"

namespace wrenmoor {
namespace {

constexpr const char* kT = "\"2024-05-01T10:20:30Z\"";
const std::string kId = "\"00000000-0000-4000-0000-000000000001\"";

TEST(PartsJson, Refusals) {
  const std::string t = kT;
  struct Case {
    std::string input;
    std::string error;
  };
  // In array form the reported length is the position of the first required element that is
  // missing, not the number given. An array with just the id says length 3, because text and
  // resolved have defaults and created_at at position 3 has none. The errors "not a list" and
  // "parse" are markers that the loop below handles separately.
  const Case comments[] = {
      {"{}", "not a list"},
      {"[5]", "invalid type: integer `5`, expected struct Comment"},
      {"[{\"text\":\"x\"}]", "missing field `id`"},
      {"[{\"id\":" + kId + "}]", "missing field `created_at`"},
      {"[{\"text\":5}]", "invalid type: integer `5`, expected a string"},  // a wrong value before a missing one
      // the member that stands first in the input is reported
      {"[{\"resolved\":1,\"text\":2}]", "invalid type: integer `1`, expected a boolean"},
      {"[[" + kId + ",2,1]]", "invalid type: integer `2`, expected a string"},
      {"[[]]", "invalid length 0, expected struct Comment with 5 elements"},
      {"[[" + kId + "]]", "invalid length 3, expected struct Comment with 5 elements"},
      {"[[" + kId + ",\"\",false]]", "invalid length 3, expected struct Comment with 5 elements"},
      {"[[" + kId + ",\"\",false," + t + "," + t + ",1]]", "invalid length 6, expected fewer elements in array"},
      {"[{\"id\":" + kId + ",\"created_at\":\"yesterday\"}]", "parse"},
  };
  for (const auto& c : comments) {
    const std::string got = test::refusal(read_comments, c.input);
    if (c.error == "not a list") {
      EXPECT_EQ(got, "invalid type: map, expected a sequence");
    } else if (c.error == "parse") {
      // For an unreadable time just the refusal is required, so the wording of the time parser can
      // change without breaking this test.
      EXPECT_NE(got, "accepted");
    } else {
      EXPECT_EQ(got, c.error) << c.input;
    }
  }
  // 4294967296 is 2 to the power of 32, one more than a u32 can hold. Numbers out of range are an
  // invalid value, while a fraction such as 12.5 is an invalid type. Width and height have
  // defaults, but created_at behind them is required, so five elements are still too few.
  test::expect_refusals(read_image_attachments, {
      {"[{\"id\":" + kId + ",\"filename\":\"a\",\"created_at\":" + t + "}]", "missing field `mime_type`"},
      {"[{\"display_width\":-1}]", "invalid value: integer `-1`, expected u32"},
      {"[{\"display_width\":4294967296}]", "invalid value: integer `4294967296`, expected u32"},
      {"[{\"display_height\":12.5}]", "invalid type: floating point `12.5`, expected u32"},
      {"[[" + kId + ",\"a\"]]", "invalid length 2, expected struct ImageAttachment with 6 elements"},
      {"[[" + kId + ",\"a\",\"image/png\",1,2]]", "invalid length 5, expected struct ImageAttachment with 6 elements"},
  });
  // An empty relation array reports length 1: the id at position 0 may be missing, the target at
  // position 1 may not. All three sheet members have defaults, so just a surplus fourth element is
  // refused for its length.
  test::expect_refusals(read_sheet, {
      {"5", "invalid type: integer `5`, expected struct Sheet"},
      {"{\"fields\":null}", "invalid type: null, expected a sequence"},
      {"{\"fields\":[5]}", "invalid type: integer `5`, expected struct SheetField"},
      {"{\"relations\":[{\"label\":\"x\"}]}", "missing field `target`"},
      {"{\"relations\":[[]]}", "invalid length 1, expected struct SheetRelation with 9 elements"},
      {"{\"relations\":[{\"target\":" + kId + ",\"mutual\":\"yes\"}]}",
       "invalid type: string \"yes\", expected a boolean"},
      {"[\"\",[],[],1]", "invalid length 4, expected fewer elements in array"},
  });
  // 1e39 lies beyond the largest float, about 3.4e38. The message is built by the JSON library
  // itself so that the test does not depend on how it prints the number.
  const std::string too_big = json::invalid_value(test::parse("1e39"), "f32");
  // A portrait with a wrong x and no id is reported as missing its id, unlike comments, where the
  // wrong value comes first. Null is refused for color, though it is accepted for aliases in the
  // next test.
  test::expect_refusals(read_character_profile, {
      {"5", "invalid type: integer `5`, expected struct CharacterProfile"},
      {"{\"portrait\":[]}", "invalid type: sequence, expected struct Portrait"},
      {"{\"portrait\":{\"x\":\"bad\"}}", "missing field `id`"},
      {"{\"portrait\":{\"id\":" + kId + ",\"x\":1,\"y\":2}}", "missing field `zoom`"},
      {"{\"portrait\":{\"id\":" + kId + ",\"x\":1e39,\"y\":2,\"zoom\":1}}", too_big},
      {"{\"aliases\":[1]}", "invalid type: integer `1`, expected a string"},
      {"{\"color\":null}", "invalid type: null, expected a string"},
  });
  // Both coordinates are required and null does not stand in for one, although a null in place of
  // the whole position is a separate matter.
  test::expect_refusals(read_card_pos, {
      {"{}", "missing field `x`"},
      {"{\"x\":1}", "missing field `y`"},
      {"[1]", "invalid length 1, expected struct CardPos with 2 elements"},
      {"[1,2,3]", "invalid length 3, expected fewer elements in array"},
      {"{\"x\":null,\"y\":1}", "invalid type: null, expected f32"},
      {"{\"x\":1e39,\"y\":1}", too_big},
  });
}

TEST(PartsJson, ReadsDefaultsAndLenientForms) {
  // Taken before reading, because a comment without modified_at gets a time made up during the
  // read; the check below can therefore only ask for a time not earlier than this one.
  const Timestamp before = Timestamp::now();
  // Member names are case-sensitive: "Text" is skipped as unknown, so text stays empty.
  auto comments = read_comments(test::parse("[{\"id\":" + kId + ",\"Text\":\"x\",\"created_at\":" + kT + "}]"));
  ASSERT_TRUE(comments);
  EXPECT_EQ((*comments)[0].text, "");
  EXPECT_FALSE((*comments)[0].resolved);
  EXPECT_GE((*comments)[0].modified_at, before);
  // Four elements end at created_at, the last required one; modified_at is defaulted as in the
  // object form.
  auto as_array = read_comments(test::parse("[[" + kId + ",\"x\",true," + kT + "]]"));
  ASSERT_TRUE(as_array);
  EXPECT_TRUE((*as_array)[0].resolved);

  // Without stored sizes the picture gets 240 by 180.
  auto attachment = read_image_attachments(
      test::parse("[{\"id\":" + kId + ",\"filename\":\"a.png\",\"mime_type\":\"image/png\",\"created_at\":" + kT + "}]"));
  ASSERT_TRUE(attachment);
  EXPECT_EQ((*attachment)[0].display_width, 240u);
  EXPECT_EQ((*attachment)[0].display_height, 180u);

  // The first dereference opens the result, the second the optional. An empty object yields a
  // present sheet with default members, while null yields no sheet and is not an error.
  auto sheet = read_sheet(test::parse("{}"));
  ASSERT_TRUE(sheet && *sheet);
  EXPECT_EQ(**sheet, Sheet{});
  EXPECT_EQ(read_sheet(test::parse("null")).value(), std::nullopt);

  // Members may come in any order and unknown ones are skipped. 16777217 is 2 to the power of 24
  // plus 1, which a float cannot represent, so it is rounded to 16777216. Null aliases count as
  // absent.
  auto portrait = read_character_profile(
      test::parse("{\"portrait\":{\"zoom\":2,\"id\":" + kId + ",\"x\":1,\"y\":16777217,\"extra\":true},\"aliases\":null}"));
  ASSERT_TRUE(portrait && *portrait);
  EXPECT_EQ((*portrait)->portrait, (Portrait{test::id(1), 1, 16777216.0f, 2}));
  EXPECT_FALSE((*portrait)->aliases);

  // When a member is repeated the last one counts, so x is 30 and not 10.
  auto pos = read_card_pos(test::parse("{\"x\":10,\"x\":30,\"y\":20}"));
  ASSERT_TRUE(pos && *pos);
  EXPECT_EQ(**pos, (CardPos{30, 20}));
  EXPECT_EQ(*read_card_pos(test::parse("[10,20]")).value(), (CardPos{10, 20}));
}

TEST(PartsJson, WritesAndReadsBack) {
  // The first relation has just a target and a label, which shows that a default id, empty strings
  // and a false mutual are left out. The second sets all nine members and fixes their order.
  Sheet sheet{"character",
              {SheetField{"Age", "40"}},
              {SheetRelation{{}, test::id(2), "sister", "", false, "", "", "", ""},
               SheetRelation{test::id(3), test::id(4), "rival", "rival of", true, "k", "#fff", "dashed", "n"}}};
  const std::string id2 = "00000000-0000-4000-0000-000000000002";
  // write_sheet_field writes a name and a value, so the lambda has to open and close the
  // surrounding object.
  const std::string sheet_json = test::written([&](json::Writer& w) {
    w.begin_object();
    write_sheet_field(w, sheet);
    w.end_object();
  });
  EXPECT_EQ(sheet_json,
            "{\"sheet\":{\"kind\":\"character\",\"fields\":[{\"label\":\"Age\",\"value\":\"40\"}],\"relations\":["
            "{\"target\":\"" + id2 + "\",\"label\":\"sister\"},{\"id\":\"00000000-0000-4000-0000-000000000003\","
            "\"target\":\"00000000-0000-4000-0000-000000000004\",\"label\":\"rival\",\"back\":\"rival of\","
            "\"mutual\":true,\"kind\":\"k\",\"color\":\"#fff\",\"line\":\"dashed\",\"note\":\"n\"}]}}");
  EXPECT_EQ(**read_sheet(test::parse(sheet_json)["sheet"]), sheet);

  // Absent aliases and an empty alias list are different values: the first profile writes {}, the
  // second an empty array. Empty color and role strings are left out in both.
  const std::pair<CharacterProfile, std::string> cards[] = {
      {CharacterProfile{}, "{}"},
      {CharacterProfile{"", std::vector<std::string>{}, std::nullopt, ""}, "{\"aliases\":[]}"},
      {CharacterProfile{"#c2475a", std::vector<std::string>{"Al"}, Portrait{test::id(1), 0.5f, -1, 2}, "lead"},
       "{\"color\":\"#c2475a\",\"aliases\":[\"Al\"],\"portrait\":{\"id\":" + kId +
           ",\"x\":0.5,\"y\":-1.0,\"zoom\":2.0},\"role\":\"lead\"}"},
  };
  for (const auto& [card, text] : cards) {
    const std::string out = test::written([&](json::Writer& w) {
      w.begin_object();
      write_character_field(w, card);
      w.end_object();
    });
    EXPECT_EQ(out, "{\"character\":" + text + "}");
    // Reading the bare profile text rather than the wrapped output shows that {} gives a present
    // profile equal to the default one.
    EXPECT_EQ(**read_character_profile(test::parse(text)), card);
  }

  Comment c{test::id(1), "note", true, *parse_rfc3339("2024-05-01T10:20:30Z"), *parse_rfc3339("2024-05-02T00:00:00Z")};
  ImageAttachment a{test::id(1), "a.png", "image/png", 320, 200, c.created_at};
  // Three field writers run one after the other in the same object, which also checks the commas
  // and the indentation between members.
  const std::string pretty = test::written(
      [&](json::Writer& w) {
        w.begin_object();
        write_comments_field(w, {c});
        write_attachments_field(w, {a});
        // For an absent position this writer emits null instead of leaving the member out, as the
        // expected text shows.
        write_card_pos_field(w, std::nullopt);
        w.end_object();
      },
      json::Style::Pretty);
  EXPECT_EQ(pretty,
            "{\n  \"comments\": [\n    {\n      \"id\": " + kId +
                ",\n      \"text\": \"note\",\n      \"resolved\": true,\n      \"created_at\": \"2024-05-01T10:20:30Z\",\n"
                "      \"modified_at\": \"2024-05-02T00:00:00Z\"\n    }\n  ],\n  \"attachments\": [\n    {\n"
                "      \"id\": " + kId +
                ",\n      \"filename\": \"a.png\",\n      \"mime_type\": \"image/png\",\n      \"display_width\": 320,\n"
                "      \"display_height\": 200,\n      \"created_at\": \"2024-05-01T10:20:30Z\"\n    }\n  ],\n"
                "  \"card_pos\": null\n}");
  const json::Value back = test::parse(pretty);
  EXPECT_EQ((*read_comments(back["comments"]))[0], c);
  EXPECT_EQ((*read_image_attachments(back["attachments"]))[0], a);
}

}  // namespace
}  // namespace wrenmoor
