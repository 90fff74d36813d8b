/*
 * Checks the readers and writers that carry stored project metadata (word history, dictionary,
 * collections, timeline, relationship map, snapshots) from and to JSON. Text goes through parsed()
 * into a reader, and then either the refusal or the value read is compared. Writers are compared
 * with inline text and, for whole records, with a golden file whose content is then read back.
 * Apart from the UUID ones, refusals in the table are compared word for word, so rewording one in
 * a reader fails here.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <filesystem>
#include <functional>
#include <string>

#include "json/value.h"
#include "json/write.h"
#include "storage/archive/metadata_json.h"
#include "temp_dir.h"

namespace wrenmoor {
namespace {

// Kept as text because the tests splice the ids into JSON literals; where a Uuid value is needed,
// parse_uuid makes it from the same text.
const std::string kId = "11111111-1111-4111-8111-111111111111";
const std::string kOther = "22222222-2222-4222-8222-222222222222";

// A parse failure is recorded with EXPECT, so the test runs on. ASSERT cannot be used here, as it
// returns without a value from a function that has to give one. The caller gets a default Value
// instead.
json::Value parsed(const std::string& text) {
  auto v = json::parse(text);
  EXPECT_TRUE(v) << text;
  return v ? *v : json::Value();
}

// The refusal text of a reader, or "ok".
template <class Read>
std::string refusal(Read read, const std::string& text) {
  // A reader's result must test true on success and otherwise offer an error() that converts to
  // std::string, since both arms of the choice have to give the same type.
  auto r = read(parsed(text));
  return r ? std::string("ok") : r.error();
}

// Runs one writer alone in the default style, without the line breaks and indents of the golden
// text. T is deduced from the value and from the writer's signature, so the two must agree
// exactly.
template <class T>
std::string compact(const T& value, void (*write)(json::Writer&, const T&)) {
  std::string out;
  json::Writer w(out);
  write(w, value);
  return out;
}

// A table of inputs, each with the refusal expected or "ok". The readers return different result
// types; wrapping each in a lambda that goes through refusal() gives them the one type Reader, so
// a single table can hold them all.
TEST(StoredMetadata, RefusalTexts) {
  using Reader = std::function<std::string(const std::string&)>;
  const Reader stats = [](const std::string& t) { return refusal(read_writing_stats, t); };
  const Reader dictionary = [](const std::string& t) { return refusal(read_personal_dictionary, t); };
  const Reader collections = [](const std::string& t) { return refusal(read_collections_file, t); };
  const Reader timeline = [](const std::string& t) { return refusal(read_timeline_file, t); };
  const Reader map = [](const std::string& t) { return refusal(read_relationship_map, t); };
  const Reader snapshot = [](const std::string& t) { return refusal(read_snapshot, t); };
  // Members are given without a leading comma, because the comma after the id is added here.
  auto item = [](const std::string& members) { return "{\"items\":[{\"id\":\"" + kId + "\"," + members + "}]}"; };
  // Unlike item(), members must be empty or start with their own comma, because they follow the
  // name directly.
  auto collection = [](const std::string& members) {
    return "{\"collections\":[{\"id\":\"" + kId + "\",\"name\":\"n\"" + members + "}]}";
  };
  // Has neither braces nor created_at: used alone between braces it draws the refusal for the
  // missing date.
  const std::string snap_base = "\"id\":\"" + kId + "\",\"document_id\":\"" + kOther + "\"";
  // The four numbers a map item needs, so that a case using them is decided by its kind and the
  // members of that kind.
  const std::string box = "\"x\":1,\"y\":2,\"width\":3,\"height\":4";

  // The pointer refers to one of the lambdas above, which outlive the table. Some inputs sit right
  // at a limit: 4294967296 is 2^32, one more than a u32 holds, and kind 9 is one past the last
  // index, 8. A kind of -1 is refused as a wrong type, not as an index out of range. Records may
  // come as objects or as arrays by position, but a map item is accepted only as an object.
  struct Case {
    const Reader* reader;
    std::string input;
    std::string text;
  } cases[] = {
      // Empty records in both shapes.
      {&stats, "{}", "ok"}, {&stats, "[]", "ok"}, {&dictionary, "[]", "ok"}, {&collections, "{}", "ok"},
      {&timeline, "[]", "ok"}, {&map, "{}", "ok"},
      {&stats, "\"x\"", "invalid type: string \"x\", expected struct WritingStats"},
      {&map, "5", "invalid type: integer `5`, expected struct RelationshipMap"},
      // Word history.
      {&stats, "{\"days\":{\"2025-03-01\":{}}}", "ok"},
      {&stats, "{\"days\":{\"2025-03-01\":[120,4]}}", "ok"},
      {&stats, "{\"days\":{\"2025-03-01\":[120,4,1]}}", "invalid length 3, expected fewer elements in array"},
      {&stats, "{\"days\":{\"2025-03-01\":{\"added\":-1}}}", "invalid value: integer `-1`, expected u32"},
      {&stats, "{\"days\":{\"2025-03-01\":{\"added\":4294967296}}}",
       "invalid value: integer `4294967296`, expected u32"},
      {&stats, "{\"days\":{\"2025-03-01\":{\"removed\":1.5}}}", "invalid type: floating point `1.5`, expected u32"},
      {&stats, "{\"days\":[]}", "invalid type: sequence, expected a map"},
      {&stats, "{\"days\":{\"2025-03-01\":true}}", "invalid type: boolean `true`, expected struct DayStats"},
      // Dictionary.
      {&dictionary, "{\"words\":[\"a\",1]}", "invalid type: integer `1`, expected a string"},
      // Collections.
      {&collections, "{\"collections\":[{\"id\":\"" + kId + "\"}]}", "missing field `name`"},
      {&collections, "{\"collections\":[[\"" + kId + "\"]]}",
       "invalid length 1, expected struct Collection with 6 elements"},
      {&collections, collection(",\"kind\":\"Manual\""), "unknown variant `Manual`, expected `manual` or `search`"},
      {&collections, collection(",\"kind\":{\"search\":null}"), "ok"},
      {&collections, collection(",\"kind\":{}"), "invalid value: map, expected map with a single key"},
      {&collections, collection(",\"kind\":{\"manual\":null,\"search\":null}"),
       "invalid value: map, expected map with a single key"},
      {&collections, collection(",\"kind\":{\"manual\":1}"), "invalid type: integer `1`, expected unit"},
      {&collections, collection(",\"kind\":{\"other\":null}"),
       "unknown variant `other`, expected `manual` or `search`"},
      {&collections, collection(",\"kind\":3"), "invalid type: integer `3`, expected string or map"},
      {&collections, collection(",\"items\":[\"nope\"]"), "UUID parsing failed: "},
      {&collections, collection(",\"query\":{\"documents_only\":\"yes\"}"),
       "invalid type: string \"yes\", expected a boolean"},
      {&collections, "{\"collections\":[{\"id\":5,\"name\":\"n\"}]}",
       "invalid type: integer `5`, expected a formatted UUID string"},
      // Timeline.
      {&timeline, "{\"events\":[{\"id\":\"" + kId + "\"}]}", "missing field `title`"},
      {&timeline, "{\"events\":[[\"" + kId + "\",\"t\"]]}", "ok"},
      {&timeline, "{\"events\":[[\"" + kId + "\"]]}", "invalid length 1, expected struct TimelineEvent with 9 elements"},
      {&timeline, "{\"events\":[{\"id\":\"" + kId + "\",\"title\":\"t\",\"document\":7}]}",
       "invalid type: integer `7`, expected a formatted UUID string"},
      // Relationship map.
      {&map, "{\"characters\":{\"" + kId + "\":{\"x\":1}}}", "missing field `y`"},
      {&map, "{\"characters\":{\"" + kId + "\":[1]}}", "invalid length 1, expected struct Place with 3 elements"},
      {&map, "{\"characters\":{\"" + kId + "\":[1,2,false,4]}}", "invalid length 4, expected fewer elements in array"},
      {&map, "{\"characters\":{\"nope\":{\"x\":1,\"y\":2}}}", "UUID parsing failed: "},
      {&map, "{\"bends\":{\"" + kId + "\":null}}", "invalid type: null, expected f32"},
      {&map, item(box), "missing field `kind`"},
      {&map, "{\"items\":[{\"id\":\"" + kId + "\",\"x\":1,\"kind\":\"note\"}]}", "missing field `y`"},
      {&map, item(box + ",\"kind\":\"image\""), "missing field `image`"},
      {&map, item(box + ",\"kind\":\"document\""), "missing field `document`"},
      {&map, item(box + ",\"kind\":\"text\""), "ok"},
      {&map, item(box + ",\"kind\":\"note\",\"size\":\"stray\""), "ok"},
      {&map, item(box + ",\"kind\":3,\"tasks\":[[\"a\",true]]"), "ok"},
      {&map, item(box + ",\"kind\":3,\"tasks\":[[\"a\",true,1]]"), "invalid length 3, expected 2 elements in sequence"},
      {&map, item(box + ",\"kind\":9"), "invalid value: integer `9`, expected variant index 0 <= i < 9"},
      {&map, item(box + ",\"kind\":-1"), "invalid type: integer `-1`, expected variant identifier"},
      {&map, item(box + ",\"kind\":\"circle\""),
       "unknown variant `circle`, expected one of `note`, `text`, `quote`, `tasks`, `palette`, `shape`, `image`, "
       "`drawing`, `document`"},
      {&map, "{\"items\":[[\"" + kId + "\",1,2,3,4,\"note\"]]}", "invalid type: sequence, expected struct MapItem"},
      {&map, "{\"arrows\":[[\"" + kId + "\",\"" + kId + "\"]]}",
       "invalid length 2, expected struct MapArrow with 7 elements"},
      // Snapshots.
      {&snapshot, "{" + snap_base + "}", "missing field `created_at`"},
      {&snapshot, "[\"" + kId + "\",\"" + kOther + "\",\"n\"]", "invalid length 3, expected struct Snapshot with 9 elements"},
      {&snapshot, "{" + snap_base + ",\"created_at\":5}",
       "invalid type: integer `5`, expected an RFC 3339 formatted date and time string"},
      {&snapshot, "{" + snap_base + ",\"created_at\":\"2024-01-01T00:00:00Z\"}", "ok"},
  };
  for (const Case& c : cases) {
    const std::string got = (*c.reader)(c.input);
    // An expected text ending in ": " is only a prefix. It is used for the UUID refusals, where
    // the detail after the colon depends on what was wrong with the id; the other texts must match
    // in full.
    if (c.text.ends_with(": ")) {
      EXPECT_TRUE(got.starts_with(c.text)) << c.input << "\n  gave: " << got;
    } else {
      EXPECT_EQ(got, c.text) << c.input;
    }
  }
}

// Feeds day keys that are no dates: an empty one, a word, and 30 February, which has the right
// form but no such day. The expected text comes from parse_date itself, so the reader has to pass
// that error on unchanged.
TEST(StoredMetadata, DateKeysAreParsed) {
  for (const std::string key : {"", "today", "2025-02-30"}) {
    const std::string got = refusal(read_writing_stats, "{\"days\":{\"" + key + "\":{}}}");
    // Checked apart from the text below, so that a key accepted by the reader is reported as such.
    EXPECT_NE(got, "ok") << key;
    EXPECT_EQ(got, parse_date(key).error()) << key;
  }
}

TEST(StoredMetadata, ReadValues) {
  // A short array fills from the front: [120] sets added to 120 and leaves removed at 0. An object
  // may name just one member, so {"removed":3} leaves added at 0.
  auto stats = read_writing_stats(parsed("{\"days\":{\"2025-03-01\":[120],\"2024-01-01\":{\"removed\":3}}}"));
  ASSERT_TRUE(stats);
  EXPECT_EQ(*stats, (WritingStats{{Date{2024, 1, 1}, DayStats{0, 3}}, {Date{2025, 3, 1}, DayStats{120, 0}}}));

  // The member "words" occurs twice and the later list wins, so "z" is gone from the result.
  auto words = read_personal_dictionary(parsed("{\"words\":[\"z\"],\"words\":[\"b\",\"a\",\"a\",\"A\"]}"));
  ASSERT_TRUE(words);
  // The reader gives a list that may hold repeats. Building the set drops the second "a" and sorts
  // by byte value, which puts "A" (0x41) before "a" (0x61).
  const PersonalDictionary set(words->begin(), words->end());
  std::string written;
  json::Writer w(written);
  write_personal_dictionary(w, set);
  EXPECT_EQ(written, "{\"words\":[\"A\",\"a\",\"b\"]}");

  // Two spellings of one id: the later one is kept.
  std::string upper = kId;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  auto map = read_relationship_map(parsed("{\"characters\":{\"" + upper + "\":{\"x\":1,\"y\":1},\"" + kId +
                                          "\":{\"x\":2,\"y\":2,\"hidden\":false}},\"items\":[{\"id\":\"" + kId +
                                          "\",\"x\":0,\"y\":0,\"width\":1,\"height\":1,\"kind\":\"text\"}]}"));
  ASSERT_TRUE(map);
  ASSERT_EQ(map->characters.size(), 1u);
  EXPECT_EQ(map->characters.begin()->second, (Place{2.0f, 2.0f, false}));
  // The text item came without a size, which is read as 0 and not refused.
  EXPECT_EQ(std::get<MapText>(map->items.at(0).kind).size, 0.0f);
  std::string map_text;
  ASSERT_TRUE(serialize_relationship_map(*map, map_text));
  // The place has no "hidden" member in the output, because false is left out there. The empty
  // text, empty color and zero size of the item are written all the same, and whole floats keep
  // their ".0".
  EXPECT_EQ(map_text, "{\"characters\":{\"" + kId + "\":{\"x\":2.0,\"y\":2.0}},\"bends\":{},\"items\":[{\"id\":\"" +
                          kId + "\",\"x\":0.0,\"y\":0.0,\"width\":1.0,\"height\":1.0,\"kind\":\"text\",\"text\":\"\","
                                "\"color\":\"\",\"size\":0.0}],\"arrows\":[]}");

  // A null document is accepted and means that no document is linked; the output below writes it
  // as null again instead of dropping the member.
  auto events = read_timeline_file(parsed("{\"events\":[{\"id\":\"" + kId + "\",\"title\":\"t\",\"document\":null}]}"));
  ASSERT_TRUE(events);
  EXPECT_FALSE(events->at(0).document);
  EXPECT_EQ(compact(events->at(0), write_timeline_event),
            "{\"id\":\"" + kId +
                "\",\"title\":\"t\",\"date\":\"\",\"time\":\"\",\"description\":\"\",\"track\":\"\",\"color\":\"\","
                "\"document\":null,\"characters\":[]}");

  // With no "query" member at all, the collection keeps an empty scope and documents_only false.
  // An empty query object, tested further down, gives "all" and true, so a reader must tell the
  // two inputs apart.
  auto collections = read_collections_file(parsed("{\"collections\":[{\"id\":\"" + kId + "\",\"name\":\"n\"}]}"));
  ASSERT_TRUE(collections);
  EXPECT_EQ(compact(collections->at(0), write_collection),
            "{\"id\":\"" + kId +
                "\",\"name\":\"n\",\"color\":\"\",\"kind\":\"manual\",\"items\":[],\"query\":{\"text\":\"\","
                "\"status\":\"\",\"label\":\"\",\"keyword\":\"\",\"sheet\":\"\",\"scope\":\"\","
                "\"documents_only\":false}}");
  // A query object without them searches everywhere for documents only.
  auto searched = read_collection(parsed("{\"id\":\"" + kId + "\",\"name\":\"n\",\"query\":{}}"));
  ASSERT_TRUE(searched);
  EXPECT_EQ(searched->query.scope, "all");
  EXPECT_TRUE(searched->query.documents_only);
}

// Every record of the stored metadata with every member set, written as the
// project file writes them, against the golden text; each reads back equal.
TEST(StoredMetadata, WritesEveryMemberAsTheGoldenText) {
  const Uuid a = *parse_uuid(kId), b = *parse_uuid(kOther);
  const Timestamp at = *parse_rfc3339("2024-05-01T10:20:30Z");
  // The second entry of several records here is sparse, with empty strings, a zero or a missing
  // document, so the golden text shows how unset members are written next to set ones.
  const WritingStats stats{{Date{2024, 1, 1}, DayStats{10, 3}}, {Date{2025, 3, 1}, DayStats{120, 0}}};
  const PersonalDictionary words{"Ana", "mañana"};
  const std::vector<Collection> collections{
      {a, "Drafts", "#ff0000", CollectionKind::Manual, {a, b}, {}},
      {b, "Rain", "", CollectionKind::Search, {}, {"rain", "Draft", "Scene", "key", "character", "manuscript", true}}};
  const std::vector<TimelineEvent> events{{a, "Storm", "1900-01-02", "10:00", "It rains.", "A", "#00ff00", b, {a, b}},
                                          {b, "Calm", "", "", "", "", "", std::nullopt, {}}};
  RelationshipMap map;
  map.characters = {{a, Place{1.5f, -2.0f, true}}, {b, Place{3.0f, 4.0f, false}}};
  map.bends = {{a, 0.25f}};
  // One item of each kind, in the same order as the names listed in the refusal for an unknown
  // kind.
  const MapItemKind kinds[] = {MapNote{"n", "#fff"},          MapText{"t", "#000", 14.0f},
                               MapQuote{"q", "me", "classic"}, MapTasks{"list", {{"one", true}, {"two", false}}},
                               MapPalette{"p", {"#111", "#222"}}, MapShape{"oval", "s", "#333", true},
                               MapImage{a},                     MapDrawing{{0.0f, 0.5f, 1.0f, 0.25f}, "#444", 2.0f},
                               MapDocument{b}};
  float x = 0.0f;
  // Braced initializers are evaluated from left to right, so -x sees the value just raised: the
  // first item lies at (10, -10) and the ninth at (90, -90). With parentheses the order would not
  // be fixed.
  for (const MapItemKind& kind : kinds) map.items.push_back(MapItem{a, x += 10.0f, -x, 100.0f, 50.0f, kind});
  map.arrows = {{a, a, b, "loves", "#555", "dashed", true}, {b, b, a, "", "", "", false}};
  map.background = "cork";
  Snapshot snapshot{a, b, "Before", at, "Chapter", 2, RichDoc{}, "A storm.", "Check the date."};

  std::string out;
  json::Writer w(out, json::Style::Pretty);
  // One array holds the seven records so that a single file can cover them. The indexes back[0] to
  // back[6] below follow the order of these calls; a record added in between shifts both them and
  // the golden text.
  w.begin_array();
  write_writing_stats(w, stats);
  write_personal_dictionary(w, words);
  write_collections_file(w, collections);
  write_timeline_file(w, events);
  write_relationship_map(w, map);
  // An empty map as well, to fix how its members are written when there is nothing in them.
  write_relationship_map(w, RelationshipMap{});
  write_snapshot(w, snapshot);
  w.end_array();
  const auto golden = std::filesystem::path(WRENMOOR_TEST_FIXTURES) / "storage" / "metadata.json";
  // The file ends with a line break that the writer does not produce, so it is added before
  // comparing.
  EXPECT_EQ(out + "\n", testing::read_text(golden));

  // Reads the text just written, not the golden file, so the round trip is checked even when the
  // golden comparison has failed.
  const json::Value back = parsed(out);
  EXPECT_EQ(*read_writing_stats(back[0]), stats);
  // The reader returns a list, so it is turned into the set type before it can be compared with
  // the words written.
  const auto listed = read_personal_dictionary(back[1]);
  EXPECT_EQ(PersonalDictionary(listed->begin(), listed->end()), words);
  EXPECT_EQ(*read_collections_file(back[2]), collections);
  EXPECT_EQ(*read_timeline_file(back[3]), events);
  EXPECT_EQ(*read_relationship_map(back[4]), map);
  EXPECT_EQ(*read_relationship_map(back[5]), RelationshipMap{});
  EXPECT_EQ(*read_snapshot(back[6]), snapshot);
}

// 1e39 is above the largest float, about 3.4e38, and a plain conversion could end in infinity,
// which JSON has no number for. The reader holds such values at FLT_MAX or -FLT_MAX instead, so
// the map can be saved.
TEST(StoredMetadata, MapNumbersBeyondTheFloatRangeStayReadable) {
  auto map = read_relationship_map(parsed("{\"characters\":{\"" + kId + "\":{\"x\":1e39,\"y\":-1e300}}}"));
  ASSERT_TRUE(map);
  EXPECT_EQ(map->characters.begin()->second.x, FLT_MAX);
  EXPECT_EQ(map->characters.begin()->second.y, -FLT_MAX);
  std::string text;
  ASSERT_TRUE(serialize_relationship_map(*map, text));
  auto again = read_relationship_map(parsed(text));
  ASSERT_TRUE(again) << text;
  // Exact equality is meant: the text written for FLT_MAX must read back as the same float, or the
  // map would change with each save.
  EXPECT_EQ(*again, *map);
}

}  // namespace
}  // namespace wrenmoor
