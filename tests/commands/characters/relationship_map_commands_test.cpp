/*
 * Tests saving, reading and exporting the relationship map through the command bench. A save takes
 * the map and the relationships together: the map is sanitized and kept on the project, while each
 * relationship is stored on the sheet of the character it starts from, and the read commands put
 * the two back together. Export is separate: it takes a picture as a data URL, asks a dialog for a
 * path and writes the bytes, without needing an open project. The recording dialog in the bench
 * supplies the chosen path and keeps the last request.
 */
#include "commands/characters/relationship_map_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../../state/session_fixture.h"
#include "../documents/binder_fixture.h"
#include "../test_pictures.h"
#include "base/base64.h"
#include "storage/archive/archive_loader.h"
#include "storage/archive/metadata_json.h"

namespace wrenmoor::testing {
namespace {

using json::Value;

// The bare base64 text, without a data URL header, so that tests can put a wrong header in front
// of a valid picture.
const std::string kPngPayload = base64_encode(kPngBytes);

// Appends 10 + n, so fixed_id(1) ends in 11. Keep n between 0 and 89: the suffix must have two
// digits for a well-formed id, and within that range the ids sort in the order of n.
std::string fixed_id(int n) { return "00000000-0000-4000-8000-0000000000" + std::to_string(10 + n); }

// Characters Ana and Ben in Research.
class MapCommands : public BinderFixture {
 protected:
  MapCommands() {
    auto session = state->session->write();
    Project& p = *session->project;
    ana = sheet(p, "Ana", 1);
    ben = sheet(p, "Ben", 2);
  }

  Uuid sheet(Project& p, const std::string& title, int order) {
    Document d = new_document(title, DocumentKind::Document, research);
    d.sheet = Sheet{"character", {}, {}};
    // Both times are fixed in the past, so a save that stamped a document would differ visibly
    // from a copy taken earlier.
    d.created_at = d.modified_at = Timestamp{1700000000 + order, 0};
    return add_document(p, std::move(d));
  }

  // Gives just four members; the others are left to the command, which fills them with empty
  // strings and false.
  Value relationship(const Uuid& from, const Uuid& to, const std::string& label, int id = 1) {
    return {{"id", fixed_id(id)}, {"from", str(from)}, {"to", str(to)}, {"label", label}};
  }

  std::string save_refusal(Value map, Value relationships) {
    return bench.err("save_relationship_map", {{"map", std::move(map)}, {"relationships", std::move(relationships)}});
  }

  // Serializes the stored map directly, bypassing the read command, so tests can compare the exact
  // text, including member order and number forms. A failed serialization is recorded as a test
  // failure, but the text is still returned.
  std::string stored_map_text() {
    std::string text;
    EXPECT_TRUE(serialize_relationship_map(project().relationship_map, text));
    return text;
  }

  Uuid ana, ben;
};

TEST_F(MapCommands, Refusals) {
  const Project before = project();
  // Complete except for its kind, so the error can only be about that member.
  const Value item_without_kind = {{"items", {{{"id", fixed_id(1)}, {"x", 1}, {"y", 1}, {"width", 1}, {"height", 1}}}}};
  EXPECT_EQ(save_refusal(item_without_kind, Value::array()),
            "invalid args `map` for command `save_relationship_map`: missing field `kind`");
  EXPECT_EQ(save_refusal(Value::object(), {{{"from", str(ana)}, {"to", str(ben)}}}),
            "invalid args `relationships` for command `save_relationship_map`: missing field `id`");
  EXPECT_EQ(bench.err("save_relationship_map", {{"relationships", Value::array()}}),
            "invalid args `map` for command `save_relationship_map`: command save_relationship_map missing required "
            "key map");
  // Bends map an id to a number, and null is not taken as a missing bend.
  EXPECT_EQ(save_refusal({{"bends", {{fixed_id(1), nullptr}}}}, Value::array()),
            "invalid args `map` for command `save_relationship_map`: invalid type: null, expected f32");
  EXPECT_TRUE(same_project(project(), before));
  EXPECT_FALSE(dirty());

  set_read_only(true);
  EXPECT_EQ(save_refusal(Value::object(), Value::array()), "the project is open read-only");
  close();
  // Set again after closing: with no project open and the flag on, the read-only answer comes
  // first. The flag has to go off before "project not open" can be seen from a save.
  set_read_only(true);
  EXPECT_EQ(save_refusal(Value::object(), Value::array()), "the project is open read-only");
  set_read_only(false);
  for (const char* command : {"get_relationship_map", "list_relationships"}) {
    EXPECT_EQ(bench.err(command), "project not open") << command;
  }
  EXPECT_EQ(save_refusal(Value::object(), Value::array()), "project not open");
}

TEST_F(MapCommands, AMemberNamedTwiceCountsWithItsLastValue) {
  // Raw text again, to get repeated members past the bench. One repeat sits in the map and one
  // inside a relationship, so both parameters are covered.
  const std::string message = R"({"cmd":"save_relationship_map","args":{"map":{"background":"a","background":"paper"},)"
                              R"("relationships":[{"id":")" + fixed_id(1) + R"(","from":")" + str(ana) +
                              R"(","to":")" + str(ben) + R"(","label":"friend","label":"sister"}]}})";
  EXPECT_EQ(bench.call_message(message), (Value{{"ok", nullptr}}));
  EXPECT_EQ(project().relationship_map.background, "paper");
  ASSERT_EQ(doc(ana).sheet->relations.size(), 1u);
  EXPECT_EQ(doc(ana).sheet->relations[0].label, "sister");
}

TEST_F(MapCommands, SavedMapsAreSanitizedAndReadBackInTheirWrittenForms) {
  // Input chosen so that most values need work. Card x -300000 stops at -200000, and Ben's card
  // comes as an array of x, y and hidden. For the first item the infinite x becomes 0, width 2 is
  // raised to 4, the infinite height becomes 4 and size 500 drops to 400. Points 1.5 and -0.2 are
  // clamped to 1 and 0. The arrow from an item to itself and the one to the unknown id 9 are
  // dropped.
  const Value map = {
      {"characters", {{braced_upper(ana), {{"x", -300000}, {"y", 0.1}}}, {str(ben), {10, 20, true}}}},
      {"bends", {{fixed_id(5), 120}, {fixed_id(4), 1e-7}, {fixed_id(3), -0.0}}},
      {"items",
       {{{"id", fixed_id(1)}, {"x", 1e39}, {"y", 0.0000015}, {"width", 2}, {"height", 1e39}, {"kind", "text"},
         {"text", "t"}, {"size", 500}},
        {{"id", fixed_id(2)}, {"x", 0}, {"y", 0}, {"width", 10}, {"height", 10}, {"kind", 7u},
         {"points", {1.5, -0.2, 0.5}}, {"size", 3}}}},
      {"arrows",
       {{{"id", fixed_id(3)}, {"from", str(ana)}, {"to", fixed_id(1)}},
        {{"id", fixed_id(4)}, {"from", fixed_id(1)}, {"to", fixed_id(1)}},
        {{"id", fixed_id(5)}, {"from", str(ana)}, {"to", fixed_id(9)}}}},
      {"background", "paper"},
  };
  EXPECT_EQ(bench.ok("save_relationship_map", {{"map", map}, {"relationships", Value::array()}}), nullptr);
  EXPECT_TRUE(dirty());

  const std::string text = stored_map_text();
  const std::string ana_card = "\"" + str(ana) + "\":{\"x\":-200000.0,\"y\":0.1}";
  const std::string ben_card = "\"" + str(ben) + "\":{\"x\":10.0,\"y\":20.0,\"hidden\":true}";
  // Cards are written in id order and the two ids differ between runs, so the expected text has to
  // follow the same comparison.
  const std::string cards = ana < ben ? ana_card + "," + ben_card : ben_card + "," + ana_card;
  // Bends come out as 3, 4, 5 although they were given as 5, 4, 3. The text also fixes the number
  // forms: whole numbers keep ".0", negative zero keeps its sign, 0.0000015 is written out and
  // 1e-7 uses an exponent.
  EXPECT_EQ(text, "{\"characters\":{" + cards + "},\"bends\":{\"" + fixed_id(3) + "\":-0.0,\"" + fixed_id(4) +
                      "\":1e-7,\"" + fixed_id(5) + "\":120.0},\"items\":[{\"id\":\"" + fixed_id(1) +
                      "\",\"x\":0.0,\"y\":0.0000015,\"width\":4.0,\"height\":4.0,\"kind\":\"text\",\"text\":\"t\","
                      "\"color\":\"\",\"size\":400.0},{\"id\":\"" +
                      fixed_id(2) +
                      "\",\"x\":0.0,\"y\":0.0,\"width\":10.0,\"height\":10.0,\"kind\":\"drawing\",\"points\":[1.0,0.0,"
                      "0.5],\"color\":\"\",\"size\":3.0}],\"arrows\":[{\"id\":\"" +
                      fixed_id(3) + "\",\"from\":\"" + str(ana) + "\",\"to\":\"" + fixed_id(1) +
                      "\",\"label\":\"\",\"color\":\"\",\"line\":\"\",\"mutual\":false}],\"background\":\"paper\"}");
  const Value reply = bench.ok("get_relationship_map");
  // Compared as parsed JSON, since the reply holds values and not text.
  EXPECT_EQ(reply["map"], *json::parse(text));
  EXPECT_EQ(reply["relationships"], Value::array());

  // The same text after the project file was written and read again, and
  // when the page sends back what it was given.
  Sandbox box;
  const std::filesystem::path file = box / "Book.wmr";
  ASSERT_TRUE(write_project_file(project(), file));
  auto loaded = load_project_file(file);
  ASSERT_TRUE(loaded);
  std::string reread;
  ASSERT_TRUE(serialize_relationship_map(loaded->relationship_map, reread));
  EXPECT_EQ(reread, text);
  // Sanitizing must settle after one pass: values already at a limit, such as -200000 and 400,
  // stay as they are.
  bench.ok("save_relationship_map", {{"map", reply["map"]}, {"relationships", Value::array()}});
  EXPECT_EQ(stored_map_text(), text);
}

TEST_F(MapCommands, RelationshipsLiveOnTheSheetsAndAnUnchangedSaveRewritesNone) {
  // Ben is the target of the relationship. His document must stay equal to this copy, because only
  // the starting side, Ana, records it.
  const Document ben_before = doc(ben);
  bench.ok("save_relationship_map", {{"map", Value::object()}, {"relationships", {relationship(ana, ben, " sister ")}}});
  ASSERT_EQ(doc(ana).sheet->relations.size(), 1u);
  EXPECT_EQ(doc(ana).sheet->relations[0].label, "sister");
  EXPECT_EQ(doc(ben), ben_before);
  EXPECT_EQ(bench.ok("list_relationships"), (Value{{{"id", fixed_id(1)}, {"from", str(ana)}, {"to", str(ben)},
                                                     {"label", "sister"}, {"back", ""}, {"mutual", false},
                                                     {"kind", ""}, {"color", ""}, {"line", ""}, {"note", ""}}}));

  const Value reply = bench.ok("get_relationship_map");
  // Cleared after the first save, so the dirty flag at the end can only come from the unchanged
  // one.
  clear_dirty();
  const Project before = project();
  bench.ok("save_relationship_map", {{"map", reply["map"]}, {"relationships", reply["relationships"]}});
  // Equal documents include their modification times: sending the same relationships back must not
  // touch a sheet, although the project itself still becomes dirty.
  EXPECT_EQ(project().documents, before.documents);
  // Not strictly greater, because both saves may fall on the same clock reading.
  EXPECT_GE(project().manifest.modified_at, before.manifest.modified_at);
  EXPECT_TRUE(dirty());
}

class ExportMap : public MapCommands {
 protected:
  // Uses the plain call, which returns the whole answer, so one helper serves for "ok" and "err"
  // alike.
  Value export_call(const std::string& data_url, const std::string& name = "Book") {
    return bench.call("export_relationship_map", {{"dataUrl", data_url}, {"name", name}});
  }
  // A reference to the dialog's own record, so it shows the latest request; read it after the
  // export call it belongs to.
  DialogRequest& request() { return bench.app.recording.request; }

  TempDir dir;
};

TEST_F(ExportMap, RefusesWhatIsNoPngBeforeAnyDialog) {
  const std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 2};
  const std::vector<std::uint8_t> signature(kPngBytes.begin(), kPngBytes.begin() + 8);
  const std::string type_error = "image data does not match the declared type (image/png)";
  // The first three rows fail on the header, which is matched case-sensitively and needs its
  // comma. The next three fail on decoding: a space is symbol 32 at offset 4, a newline is symbol
  // 10 at offset 8, and 14 characters without "==" lack padding. The last three decode but are no
  // PNG: a GIF, nothing at all, and the eight signature bytes with nothing after them.
  const struct {
    std::string data_url;
    std::string error;
  } cases[] = {
      {"data:image/jpeg;base64," + kPngPayload, "invalid data URL: expected a PNG"},
      {"DATA:IMAGE/PNG;BASE64," + kPngPayload, "invalid data URL: expected a PNG"},
      {"data:image/png;base64", "invalid data URL: expected a PNG"},
      {"data:image/png;base64,iVBO Rw0KGgoABw==", "invalid base64 payload: Invalid symbol 32, offset 4."},
      {"data:image/png;base64,iVBORw0K\nGgoABw==", "invalid base64 payload: Invalid symbol 10, offset 8."},
      {"data:image/png;base64,iVBORw0KGgoABw", "invalid base64 payload: Invalid padding"},
      {"data:image/png;base64," + base64_encode(gif), type_error},
      {"data:image/png;base64,", type_error},
      {"data:image/png;base64," + base64_encode(signature), type_error},
  };
  for (const auto& t : cases) EXPECT_EQ(export_call(t.data_url), (Value{{"err", t.error}})) << t.data_url;
  // The counter covers the whole loop, so a dialog shown for any of the rows would fail here.
  EXPECT_EQ(bench.app.recording.shown, 0);
}

TEST_F(ExportMap, OffersTheCleanedNameAndWritesThePicture) {
  set_read_only(true);  // exporting changes nothing in the project
  // Characters such as ":", "?", "/" and "\" are removed without a replacement, and outer spaces
  // are trimmed while inner double spaces stay. A name with nothing left is offered as ".png".
  const struct {
    const char* name;
    const char* offered;
  } names[] = {{"Act 1: Who?", "Act 1 Who.png"}, {"a/b\\c", "abc.png"}, {"  ", ".png"}, {"*?|<>\"", ".png"},
               {"  Mapa  de  relaciones ", "Mapa  de  relaciones.png"}};
  for (const auto& n : names) {
    // No answer has been set yet, so the dialog behaves as cancelled: the command succeeds with
    // null and writes nothing.
    EXPECT_EQ(export_call(kPngUrl, n.name), (Value{{"ok", nullptr}})) << n.name;  // cancelled
    EXPECT_EQ(request().file_name, n.offered);
  }
  EXPECT_EQ(request().title, "Save Image");
  ASSERT_EQ(request().filters.size(), 1u);
  EXPECT_EQ(request().filters[0].name, "Images");
  EXPECT_EQ(request().filters[0].extensions, std::vector<std::string>{"png"});
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0);

  const std::filesystem::path target = dir / "map.png";
  // The target already exists, so the export has to replace its content, not just create a file.
  write_text(target, "an older picture");
  bench.app.recording.answer = target.string();
  set_language("es");
  close();  // works without a project, too
  EXPECT_EQ(export_call(kPngUrl), (Value{{"ok", target.string()}}));
  // The same dialog texts in Spanish: the title and the filter name follow the language at the
  // time of the call.
  EXPECT_EQ(request().title, "Guardar imagen");
  EXPECT_EQ(request().filters[0].name, "Imágenes");
  const std::string written = read_text(target);
  EXPECT_EQ(std::vector<std::uint8_t>(written.begin(), written.end()), kPngBytes);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary left
}

TEST_F(ExportMap, NeverReplacesTheProjectOrItsFiles) {
  const std::filesystem::path novel = dir / "Novel.wmr";
  write_text(novel, "the writer's project");
  write_text(dir / ".Novel.wmr.sync", "marker");
  // The links end in .png, so their names pass as pictures while they lead to the project and its
  // marker. A check on the chosen name alone would miss that.
  std::filesystem::create_symlink(novel, dir / "link.png");
  std::filesystem::create_symlink(dir / ".Novel.wmr.sync", dir / "marker.png");
  // Tells the session which file is the open project; the temporary handle is gone at the end of
  // the statement, before the exports run.
  state->session->write()->path = novel;
  const struct {
    std::string chosen;
    std::string error;
  } cases[] = {
      {(dir / "link.png").string(), "path not allowed: the open project file cannot be replaced: "},
      {(dir / "marker.png").string(), "path not allowed: the open project's own files cannot be replaced: "},
  };
  for (const auto& t : cases) {
    bench.app.recording.answer = t.chosen;
    // The message ends with the path as chosen, that is the link and not the file behind it.
    EXPECT_EQ(export_call(kPngUrl), (Value{{"err", t.error + t.chosen}}));
  }
  // A typed project name gets the picture's extension: a new file.
  bench.app.recording.answer = novel.string();
  // Novel.wmr becomes Novel.wmr.png, so the extension is appended and not swapped, and the project
  // file is left alone.
  EXPECT_EQ(export_call(kPngUrl), (Value{{"ok", novel.string() + ".png"}}));
  EXPECT_EQ(read_text(novel), "the writer's project");
  EXPECT_EQ(read_text(dir / ".Novel.wmr.sync"), "marker");
}

}  // namespace
}  // namespace wrenmoor::testing
