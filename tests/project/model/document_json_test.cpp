/*
 * Pins the JSON form of documents and manifests from both sides: values are written and compared
 * with exact text, that text is parsed and read back for equality, and malformed input must be
 * refused with an exact message. Comparing whole strings fixes member names, member order and
 * number format together, so reordering the calls in a writer fails here. The quoted constants put
 * into hand-written JSON the same id and moment that test::id(1) and t0 put into the values, which
 * is what makes the two sides comparable.
 */
#include <gtest/gtest.h>

#include "project/model/document_json.h"
#include "project/model/manifest_json.h"
#include "project/model/plain_text.h"
#include "test_support.h"

namespace wrenmoor {
namespace {

// The quotes belong to the constant, so it can be spliced into JSON text as a complete string
// value. It has to spell the same id as test::id(1).
const std::string kId = "\"00000000-0000-4000-0000-000000000001\"";
const std::string kT = "\"2024-05-01T10:20:30Z\"";

// Dereferences the parse result unchecked, so the literal has to stay valid RFC 3339 and name the
// same moment as kT.
Timestamp t0() { return *parse_rfc3339("2024-05-01T10:20:30Z"); }

// Sets just the id, the title and the two times; the rest keeps the defaults of Document, which
// the minimal record then shows, such as the status First Draft.
Document sample() {
  Document d;
  d.id = test::id(1);
  d.title = "Scene";
  d.created_at = t0();
  d.modified_at = t0();
  return d;
}

// Empty strings and the empty label list are still written, while absent members such as parent or
// sheet leave no trace in the text.
TEST(DocumentJson, MinimalRecordOmitsOptionalMembers) {
  const Document d = sample();
  const std::string out = test::written([&](json::Writer& w) { write_document(w, d); });
  EXPECT_EQ(out, "{\"id\":" + kId + ",\"title\":\"Scene\",\"kind\":\"document\",\"order\":0,\"content\":{\"blocks\":[]},"
                 "\"synopsis\":\"\",\"notes\":\"\",\"labels\":[],\"status\":\"First Draft\",\"created_at\":" + kT +
                 ",\"modified_at\":" + kT + ",\"word_count\":0}");
  EXPECT_EQ(*document_from_value(test::parse(out)), d);
}

TEST(DocumentJson, FullRecordRoundTripsInBothStyles) {
  Document d = sample();
  d.kind = DocumentKind::Research;
  d.parent = test::id(2);
  d.original_parent = test::id(3);
  d.order = -4;
  d.content.blocks = text_to_blocks("Hello there\n\nAgain");
  d.synopsis = "s";
  d.card_title = "card";
  d.icon = "star";
  d.notes = "n";
  d.labels = {"Scene", "kw"};
  // An empty status differs from the default First Draft, so equality after the round trip shows
  // that the reader does not replace a stored empty string with the default.
  d.status = "";
  d.word_count = 3;
  d.attachments = {ImageAttachment{test::id(4), "a.png", "image/png", 240, 180, t0()}};
  d.word_goal = 500;
  d.comments = {Comment{test::id(5), "c", false, t0(), t0()}};
  d.sheet = Sheet{"place", {}, {}};
  // A profile that is present but empty has to stay distinct from no profile: it is written as {}
  // and must come back as present.
  d.character = CharacterProfile{};
  d.card_pos = CardPos{1, 2};
  for (json::Style style : {json::Style::Compact, json::Style::Pretty}) {
    const std::string out = test::written([&](json::Writer& w) { write_document(w, d); }, style);
    EXPECT_EQ(*document_from_value(test::parse(out)), d);
  }
  const std::string compact = test::written([&](json::Writer& w) { write_document(w, d); });
  // The two fragments fix the order around the optional members: attachments directly follow
  // word_count, and card_pos closes the object. Whole-number floats keep their fraction, so 1 is
  // written as 1.0.
  EXPECT_NE(compact.find("\"word_count\":3,\"attachments\":["), std::string::npos);
  EXPECT_NE(compact.find("\"character\":{},\"card_pos\":{\"x\":1.0,\"y\":2.0}}"), std::string::npos);
}

TEST(DocumentJson, ReadingDefaultsAndRefusals) {
  // The offset is taken into account: 12:20:30 at +02:00 is 10:20:30Z, which equals t0. Kind and
  // status are missing and take their defaults.
  auto d = document_from_value(test::parse("{\"id\":" + kId + ",\"title\":\"x\",\"created_at\":" + kT +
                                           ",\"modified_at\":\"2024-05-01T12:20:30+02:00\",\"word_count\":7}"));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->kind, DocumentKind::Document);
  EXPECT_EQ(d->status, "First Draft");
  EXPECT_EQ(d->modified_at, t0());
  EXPECT_EQ(d->word_count, 7u);  // taken as stored

  // The array form assigns members by position. These 15 elements reach up to modified_at, and the
  // seven members after it, from word_count to card_pos, fall back to defaults.
  std::string array = "[" + kId + ",\"x\",\"folder\",null,null,0,{},\"\",\"\",\"\",\"\",[],\"\"," + kT + "," + kT + "]";
  auto from_array = document_from_value(test::parse(array));
  ASSERT_TRUE(from_array);
  EXPECT_EQ(from_array->kind, DocumentKind::Folder);

  // Each pair is an input and the exact message it must give. A wrong value wins over a missing
  // member, so the null synopsis is reported although id is absent too. 2147483648 is one more
  // than an i32 can hold. The last case drops the closing bracket of the 15-element array and
  // appends eight elements, giving 23 where 22 are allowed.
  test::expect_refusals(document_from_value, {
      {"5", "invalid type: integer `5`, expected struct Document"},
      {"{\"id\":" + kId + "}", "missing field `title`"},
      {"{\"id\":" + kId + ",\"title\":\"x\",\"created_at\":" + kT + "}", "missing field `modified_at`"},
      {"{\"title\":\"x\",\"synopsis\":null}", "invalid type: null, expected a string"},
      {"{\"kind\":\"Folder\"}",
       "unknown variant `Folder`, expected one of `folder`, `document`, `draft_root`, `research_root`, `trash_root`, "
       "`research`"},
      {"{\"order\":2147483648}", "invalid value: integer `2147483648`, expected i32"},
      {"{\"labels\":[null]}", "invalid type: null, expected a string"},
      {"[" + kId + ",\"x\"]", "invalid length 2, expected struct Document with 22 elements"},
      {array.substr(0, array.size() - 1) + ",0,[],0,[],null,null,null,1]",
       "invalid length 23, expected fewer elements in array"},
  });
}

TEST(ManifestJson, WritesAndReads) {
  Manifest m;
  m.project_id = test::id(1);
  m.name = "Novel";
  m.created_at = t0();
  m.modified_at = t0();
  m.config.labels = {ColorDef{"Idea", "#d0a62a"}};
  // The default configuration has five statuses, so an empty list must be written as [] and read
  // back as empty instead of being filled in again.
  m.config.statuses = {};
  const std::string out = test::written([&](json::Writer& w) { write_manifest(w, m); });
  EXPECT_EQ(out, "{\"project_id\":" + kId + ",\"name\":\"Novel\",\"format_version\":1,\"app_version\":\"0.1.0\","
                 "\"created_at\":" + kT + ",\"modified_at\":" + kT + ",\"template_id\":\"\",\"template_category\":\"\","
                 "\"config\":{\"autosave\":true,\"autosave_interval_secs\":30,\"session_word_goal\":0,"
                 "\"project_word_goal\":0,\"backup_count\":5,\"spell_language\":\"es\",\"labels\":[{\"name\":\"Idea\","
                 "\"color\":\"#d0a62a\"}],\"statuses\":[]}}");
  EXPECT_EQ(*manifest_from_value(test::parse(out)), m);

  m.author = "Ana";
  // Deadline and scene_break were left out of the text above while unset; once set they appear at
  // fixed places, after backup_count and after spell_language.
  m.config.deadline = Date{2025, 2, 28};
  m.config.scene_break = "stars";
  const std::string pretty = test::written([&](json::Writer& w) { write_project_config(w, m.config); }, json::Style::Pretty);
  EXPECT_EQ(pretty,
            "{\n  \"autosave\": true,\n  \"autosave_interval_secs\": 30,\n  \"session_word_goal\": 0,\n"
            "  \"project_word_goal\": 0,\n  \"backup_count\": 5,\n  \"deadline\": \"2025-02-28\",\n"
            "  \"spell_language\": \"es\",\n  \"scene_break\": \"stars\",\n  \"labels\": [\n    {\n"
            "      \"name\": \"Idea\",\n      \"color\": \"#d0a62a\"\n    }\n  ],\n  \"statuses\": []\n}");
  const std::string full = test::written([&](json::Writer& w) { write_manifest(w, m); }, json::Style::Pretty);
  EXPECT_EQ(*manifest_from_value(test::parse(full)), m);
}

TEST(ManifestJson, DefaultsAndRefusals) {
  // Holds the required members without the braces, so that cases below can append a config or cut
  // the text at a chosen member.
  const std::string base = "\"project_id\":" + kId + ",\"name\":\"N\",\"format_version\":1,\"app_version\":\"0.1.0\","
                           "\"created_at\":" + kT + ",\"modified_at\":" + kT;
  auto m = manifest_from_value(test::parse("{" + base + "}"));
  ASSERT_TRUE(m);
  EXPECT_FALSE(m->author);
  EXPECT_EQ(m->template_id, "");
  EXPECT_EQ(m->config, default_project_config());
  EXPECT_EQ(m->config.labels.size(), 6u);
  EXPECT_EQ(m->config.statuses.size(), 5u);

  // A list that is present but empty overrides the default labels, whereas the missing statuses
  // are filled in. A null deadline counts as absent.
  auto labels_only = project_config_from_value(test::parse("{\"labels\":[],\"deadline\":null}"));
  ASSERT_TRUE(labels_only);
  EXPECT_TRUE(labels_only->labels.empty());
  EXPECT_EQ(labels_only->statuses, default_statuses());
  // A configuration array may stop early, since the remaining members have defaults; here the
  // second element lands in autosave_interval_secs.
  EXPECT_EQ(project_config_from_value(test::parse("[false,60]"))->autosave_interval_secs, 60u);

  // Unlike the configuration, a manifest array cannot stop early: after id and name the required
  // format_version is missing at position 2, hence length 2.
  test::expect_refusals(manifest_from_value, {
      {"[]", "invalid length 0, expected struct Manifest with 10 elements"},
      {"[" + kId + ",\"N\"]", "invalid length 2, expected struct Manifest with 10 elements"},
      {"\"x\"", "invalid type: string \"x\", expected struct Manifest"},
      {"{\"project_id\":" + kId + ",\"name\":\"N\",\"format_version\":1,\"created_at\":" + kT + "}",
       "missing field `app_version`"},
      {"{\"format_version\":-1}", "invalid value: integer `-1`, expected u32"},
      {"{" + base + ",\"config\":5}", "invalid type: integer `5`, expected struct ProjectConfig"},
  });
  test::expect_refusals(project_config_from_value, {
      {"{\"autosave\":1}", "invalid type: integer `1`, expected a boolean"},
      {"{\"autosave_interval_secs\":-1}", "invalid value: integer `-1`, expected u64"},
      {"{\"spell_language\":null}", "invalid type: null, expected a string"},
      {"{\"labels\":{}}", "invalid type: map, expected a sequence"},
      {"{\"labels\":[{\"name\":\"x\"}]}", "missing field `color`"},
      {"{\"labels\":[[\"x\"]]}", "invalid length 1, expected struct ColorDef with 2 elements"},
      {"{\"labels\":[[\"x\",\"y\",\"z\"]]}", "invalid length 3, expected fewer elements in array"},
      {"[true,30,0,0,5,null,\"es\",\"\",[],[],1]", "invalid length 11, expected fewer elements in array"},
  });
  // February 30 has the right shape but is no date. Just the refusal is checked, not its wording.
  EXPECT_NE(test::refusal(project_config_from_value, "{\"deadline\":\"2025-02-30\"}"), "accepted");

  // Cutting base right before format_version keeps the comma in front of it, so the members can be
  // continued with version 0. That value fits a u32 and is refused as a version, not as malformed
  // JSON.
  auto zero = read_manifest_value(test::parse("{" + base.substr(0, base.find("\"format_version\"")) +
                                              "\"format_version\":0,\"app_version\":\"x\",\"created_at\":" + kT +
                                              ",\"modified_at\":" + kT + "}"));
  EXPECT_EQ(zero.error().text(), "invalid project file: manifest has format_version 0");
  EXPECT_EQ(read_manifest_value(test::parse("5")).error().kind, ErrorKind::Serialization);
}

}  // namespace
}  // namespace wrenmoor
