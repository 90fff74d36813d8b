/*
 * The project archive is tested in both directions: what the writer puts in the Zip file, and what
 * the loader accepts, repairs, skips or refuses. The writer's tests compare whole archives byte by
 * byte, then the order and attributes of the members, then their JSON texts. The loader's tests
 * build small archives by hand, starting from a valid manifest and document, and add entries or
 * damage bytes in place. Error texts are compared in full in most cases, so a change of wording,
 * or of the order in which checks run, shows up here.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../zip_bytes.h"
#include "json/write.h"
#include "project/model/document_json.h"
#include "project/model/fingerprint.h"
#include "project/model/manifest_json.h"
#include "sample_project.h"
#include "storage/archive/archive_loader.h"
#include "storage/archive/archive_writer.h"
#include "storage/zip/writer.h"

namespace wrenmoor {
namespace {

namespace fs = std::filesystem;
using testing::fixed_id;

// The process id keeps test runs that go on side by side from sharing a file. Within one process
// the name alone has to tell files apart.
fs::path temp_path(const std::string& name) {
  return fs::temp_directory_path() / ("wrenmoor_archive_" + std::to_string(::getpid()) + "_" + name);
}

// A failure is recorded and an empty string returned, so the calling test goes on. The streamed
// message is evaluated just when the expectation fails, so error() is not called on a good result.
std::string bytes_of(const Project& project) {
  auto bytes = project_archive_bytes(project);
  EXPECT_TRUE(bytes) << bytes.error().text();
  return bytes ? *bytes : std::string();
}

// A failed load is recorded here and gives an empty Project, so the caller's own checks may then
// fail as well; the first message is the one to read.
Project load_ok(const std::string& bytes) {
  auto project = load_project_bytes(bytes);
  EXPECT_TRUE(project) << project.error().text();
  return project ? std::move(*project) : Project{};
}

// Returns the word "loaded" on success, so a case that should have been refused fails with a
// readable difference.
std::string load_error(const std::string& bytes) {
  auto project = load_project_bytes(bytes);
  return project ? std::string("loaded") : project.error().text();
}

// ---- writer ------------------------------------------------------------------

TEST(ProjectArchive, RoundTripGivesIdenticalBytes) {
  // sample_project fills in the ids, which the checks then use to name single documents, snapshots
  // and assets.
  testing::SampleIds ids;
  const Project original = testing::sample_project(&ids);
  const std::string first = bytes_of(original);
  const Project loaded = load_ok(first);

  EXPECT_EQ(loaded.manifest, original.manifest);
  EXPECT_EQ(loaded.documents, original.documents);
  EXPECT_EQ(loaded.stats, original.stats);
  EXPECT_EQ(loaded.dictionary, original.dictionary);
  EXPECT_EQ(loaded.collections, original.collections);
  EXPECT_EQ(loaded.timeline, original.timeline);
  EXPECT_EQ(loaded.relationship_map, original.relationship_map);
  // Snapshots of a document that no longer exists are not written.
  ASSERT_EQ(loaded.snapshots.size(), 1u);
  EXPECT_EQ(loaded.snapshots.at(ids.scene), original.snapshots.at(ids.scene));
  // Only referenced assets come back; the orphan snapshot's picture still counts.
  EXPECT_FALSE(loaded.assets.contains(ids.unused));
  // The five are the picture, the portrait, the attachment, the map picture and the snapshot
  // picture.
  EXPECT_EQ(loaded.assets.size(), 5u);
  EXPECT_EQ(loaded.assets.at(ids.snapshot_picture).bytes, original.assets.at(ids.snapshot_picture).bytes);
  EXPECT_EQ(loaded.assets.at(ids.attachment).mime_type, "image/jpeg");
  // The media type is not stored; it is rebuilt from the entry's extension. The map picture is
  // written as .bin, so it comes back as application/octet-stream.
  EXPECT_EQ(loaded.assets.at(ids.map_picture).mime_type, "application/octet-stream");
  // The file name is likewise taken from the entry, as the id plus the extension.
  EXPECT_EQ(loaded.assets.at(ids.picture).file_name, ids.picture.to_string() + ".png");
  EXPECT_EQ(loaded.session_added, 0u);

  // Writing the same project twice must give equal bytes, so nothing that varies between writes,
  // such as the clock, may enter the archive.
  EXPECT_TRUE(bytes_of(original) == first);

  // Once the orphan snapshot (and so its picture) is gone, writing what was
  // loaded gives the very same bytes.
  Project clean = original;
  clean.snapshots.erase(ids.gone_document);
  const std::string clean_bytes = bytes_of(clean);
  EXPECT_TRUE(bytes_of(load_ok(clean_bytes)) == clean_bytes);
  // The loaded project still holds the orphan's picture but no longer the snapshot that refers to
  // it, so its next save drops the picture. The bytes are stable from that save on, which is why
  // the comparison starts there and not with first.
  EXPECT_TRUE(bytes_of(loaded) == bytes_of(load_ok(bytes_of(loaded))));
}

TEST(ProjectArchive, MembersAsPythonSeesThemWhateverTheTimeZone) {
  testing::SampleIds ids;
  const Project project = testing::sample_project(&ids);
  const char* old = std::getenv("TZ");
  // The text is copied because setenv may invalidate the pointer that getenv gave. After that, old
  // only tells whether the variable was set at all.
  const std::string saved = old ? old : "";
  std::string listings[2];
  // One zone is 14 hours ahead of UTC and the other is behind it by a fraction of an hour too. A
  // member date that passed through local time would differ between the two listings.
  const char* zones[2] = {"Pacific/Kiritimati", "America/St_Johns"};
  for (int i = 0; i < 2; ++i) {
    ::setenv("TZ", zones[i], 1);
    ::tzset();
    const fs::path path = temp_path("layout.wmr");
    ASSERT_TRUE(write_project_archive(path, project));
    listings[i] = testing::python_listing(path);
    fs::remove(path);
  }
  // A variable that was unset is removed again, not set to an empty value, and tzset makes the C
  // library take up the restored zone.
  if (old) ::setenv("TZ", saved.c_str(), 1); else ::unsetenv("TZ");
  ::tzset();
  EXPECT_EQ(listings[0], listings[1]);

  // name method date mode extra-length no-comment unix flags size
  std::vector<std::string> lines;
  std::string listing = listings[0];
  // Takes the text before the next newline, then erases it together with the newline. For "a\nb\n"
  // this gives "a" and "b"; text after the last newline would not be collected.
  for (std::size_t at = 0; (at = listing.find('\n')) != std::string::npos; listing.erase(0, at + 1))
    lines.push_back(listing.substr(0, at));
  std::vector<std::string> names;
  for (const std::string& line : lines) {
    const std::string name = line.substr(0, line.find(' '));
    names.push_back(name);
    const bool asset = name.starts_with("assets/");
    const std::string rest = line.substr(name.size());
    // In the Zip format method 0 is stored and 8 is deflated, so assets go in as they are and JSON
    // members are compressed. The fixed date is the earliest a Zip entry can hold, and creator
    // system 3 is Unix. The prefix stops before the size, which is not checked.
    EXPECT_TRUE(rest.starts_with(std::string(asset ? " 0" : " 8") + " 1980-01-01 00:00:00 0o100644 0 True 3 0 "))
        << line;
  }
  // Documents by parent: the roots (no parent) by order, then children per
  // parent in the order of the parent ids.
  std::vector<const Document*> ordered;
  // The expected order is worked out here from the documents themselves, independently of the
  // writer.
  for (const auto& [id, d] : project.documents)
    if (!d.parent) ordered.push_back(&d);
  // std::sort does not promise to keep ties in place, so the expected order is fixed only where
  // siblings have different order values.
  std::sort(ordered.begin(), ordered.end(), [](auto* a, auto* b) { return a->order < b->order; });
  std::vector<Uuid> parents;
  // Each parent id is taken once. The ids are then sorted as ids, not by depth in the tree, so a
  // grandchild's group may come before the group its own parent belongs to.
  for (const auto& [id, d] : project.documents)
    if (d.parent && std::find(parents.begin(), parents.end(), *d.parent) == parents.end()) parents.push_back(*d.parent);
  std::sort(parents.begin(), parents.end());
  for (const Uuid& parent : parents) {
    std::vector<const Document*> group;
    for (const auto& [id, d] : project.documents)
      if (d.parent == parent) group.push_back(&d);
    std::sort(group.begin(), group.end(), [](auto* a, auto* b) { return a->order < b->order; });
    ordered.insert(ordered.end(), group.begin(), group.end());
  }
  // The manifest comes first, then the documents, their index and the configuration. Assets
  // follow, and the optional metadata and the snapshots come last.
  std::vector<std::string> expected = {"manifest.json"};
  for (const Document* d : ordered) expected.push_back("documents/" + d->id.to_string() + ".json");
  expected.push_back("documents/index.json");
  expected.push_back("metadata/project.json");
  std::vector<std::pair<Uuid, std::string>> assets = {{ids.picture, "png"},
                                                      {ids.portrait, "webp"},
                                                      {ids.attachment, "jpg"},
                                                      {ids.map_picture, "bin"},
                                                      {ids.snapshot_picture, "gif"}};
  for (const auto& [id, ext] : assets) expected.push_back("assets/" + id.to_string() + "." + ext);
  for (const char* m : {"stats", "dictionary", "collections", "timeline", "relationship-map"})
    expected.push_back(std::string("metadata/") + m + ".json");
  for (std::uint8_t s : {0x51, 0x52})
    expected.push_back("snapshots/" + ids.scene.to_string() + "/" + fixed_id(s).to_string() + ".json");
  // Comparing the whole list checks the order and also that no other member was written, such as
  // the unused asset or the orphan snapshot.
  EXPECT_EQ(names, expected);
}

TEST(ProjectArchive, EntryTexts) {
  testing::SampleIds ids;
  Project project = testing::sample_project(&ids);
  const std::string bytes = bytes_of(project);
  auto archive = zip::Reader::open_memory(bytes);
  ASSERT_TRUE(archive);
  auto text = [&](const std::string& name) { return *archive->read(name); };

  const std::string manifest = text("manifest.json");
  EXPECT_TRUE(manifest.starts_with("{\n  \"project_id\": ")) << manifest;
  EXPECT_TRUE(manifest.ends_with("\n}"));
  EXPECT_NE(manifest.find("\"name\": \"Novela \\\"Ñ\\\"\\n\""), std::string::npos);
  const std::string config = text("metadata/project.json");
  EXPECT_TRUE(config.starts_with("{\n  \"autosave\": true,"));
  // The configuration is the manifest's config member, one level less indented.
  std::string nested;
  json::Writer w(nested, json::Style::Pretty);
  write_manifest(w, project.manifest);
  // Running write_manifest outside the archive must give the same text, so the member is exactly
  // what that function writes, with nothing added around it.
  EXPECT_EQ(nested, manifest);

  // The text ends at the closing brace with no newline after it. A day's zero count is written out
  // and not left off.
  EXPECT_EQ(text("metadata/stats.json"),
            "{\n  \"days\": {\n    \"2024-12-31\": {\n      \"added\": 0,\n      \"removed\": 7\n    },\n"
            "    \"2025-03-01\": {\n      \"added\": 120,\n      \"removed\": 4\n    }\n  }\n}");
  // Words are in byte order and case counts: "A" (0x41) comes before "a" (0x61), and "ñandú" comes
  // last because its first UTF-8 byte is 0xC3.
  EXPECT_EQ(text("metadata/dictionary.json"),
            "{\n  \"words\": [\n    \"A\",\n    \"a\",\n    \"b\",\n    \"ñandú\"\n  ]\n}");
  const std::string timeline = text("metadata/timeline.json");
  // Timeline events write their empty members in full: empty strings, null and an empty array.
  EXPECT_NE(timeline.find("\"track\": \"\",\n      \"color\": \"\",\n      \"document\": null,\n"
                          "      \"characters\": []"),
            std::string::npos)
      << timeline;
  const std::string map = text("metadata/relationship-map.json");
  // The map is written without spaces, unlike the other metadata. The hidden member appears when
  // it is true and is left out for the second character. Whole numbers keep their ".0", and large
  // or small ones take an exponent, as in 1e+13 and 1e-7.
  EXPECT_TRUE(map.starts_with("{\"characters\":{\"" + ids.character.to_string() +
                              "\":{\"x\":1.5,\"y\":-2.0,\"hidden\":true},\"" + fixed_id(0x21).to_string() +
                              "\":{\"x\":0.0,\"y\":1e+13}},\"bends\":{\"" +
                              fixed_id(0xF1).to_string() + "\":0.1},\"items\":[{\"id\":"))
      << map;
  EXPECT_NE(map.find("\"kind\":\"drawing\",\"points\":[0.0,0.5,1.0,1e-7],\"color\":\"#444444\",\"size\":3.0}"),
            std::string::npos);
  EXPECT_TRUE(map.ends_with("\"mutual\":true}],\"background\":\"paper\"}"));
  const std::string snapshot =
      text("snapshots/" + ids.scene.to_string() + "/" + fixed_id(0x52).to_string() + ".json");
  // Snapshots are compact as well. The full comparison fixes the order of the members and the
  // three digits of milliseconds in the time.
  EXPECT_EQ(snapshot, "{\"id\":\"" + fixed_id(0x52).to_string() + "\",\"document_id\":\"" + ids.scene.to_string() +
                          "\",\"name\":\"Después\",\"created_at\":\"2023-11-14T22:21:40.250Z\",\"title\":\"Escena\","
                          "\"word_count\":4,\"content\":{\"blocks\":[]},\"synopsis\":\"Sinopsis de la otra versión\","
                "\"notes\":\"Notas de la otra versión\"}");
}

// The six are the manifest, the three documents a new project starts with, their index and the
// configuration. Empty statistics, dictionary, collections, timeline and map get no member.
TEST(ProjectArchive, BareProjectHasSixMembers) {
  Project project = new_project(new_project_manifest("Vacío", std::nullopt, "", ""));
  const std::string bytes = bytes_of(project);
  auto archive = zip::Reader::open_memory(bytes);
  ASSERT_TRUE(archive);
  ASSERT_EQ(archive->size(), 6u);
  EXPECT_EQ(archive->name(0), "manifest.json");
  for (std::size_t i = 1; i <= 3; ++i) EXPECT_TRUE(archive->name(i).starts_with("documents/"));
  EXPECT_EQ(archive->name(4), "documents/index.json");
  EXPECT_EQ(archive->name(5), "metadata/project.json");

  project.documents.clear();
  const std::string empty = bytes_of(project);
  auto no_documents = zip::Reader::open_memory(empty);
  ASSERT_TRUE(no_documents);
  // The index is written even when there is nothing to list, and the empty array stays on one
  // line.
  EXPECT_EQ(*no_documents->read("documents/index.json"), "{\n  \"ids\": []\n}");
}

// A background alone is enough for the map not to count as empty; its other four members are then
// written as empty containers.
TEST(ProjectArchive, MapWithOnlyABackgroundIsWritten) {
  Project project = new_project(new_project_manifest("Mapa", std::nullopt, "", ""));
  project.relationship_map.background = "grid";
  const std::string bytes = bytes_of(project);
  auto archive = zip::Reader::open_memory(bytes);
  ASSERT_TRUE(archive);
  EXPECT_EQ(*archive->read("metadata/relationship-map.json"),
            "{\"characters\":{},\"bends\":{},\"items\":[],\"arrows\":[],\"background\":\"grid\"}");
}

TEST(ProjectArchive, WriterFailures) {
  {
    Project project = new_project(new_project_manifest("x", std::nullopt, "", ""));
    Document stray = new_document("Perdido", DocumentKind::Folder, std::nullopt);
    // The id is copied before the document is moved into the map under a different key. The writer
    // looks documents up by their own id, finds nothing under this one, and names it in the error.
    const Uuid real = stray.id;
    project.documents.emplace(fixed_id(0x01), std::move(stray));
    auto written = project_archive_bytes(project);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().text(), "document not found: " + real.to_string());
  }
  {
    testing::SampleIds ids;
    Project project = testing::sample_project(&ids);
    // A snapshot's member name is built from the document id and its own id, so the same snapshot
    // twice gives the same name twice, and the Zip layer refuses the second.
    project.snapshots[ids.scene].push_back(project.snapshots[ids.scene].front());
    auto written = project_archive_bytes(project);
    ASSERT_FALSE(written);
    EXPECT_TRUE(written.error().text().starts_with("Archive error: invalid Zip archive: duplicate member name: "));
  }
  {
    const fs::path path = "/nonexistent-folder/p.wmr";
    auto written = write_project_archive(path, testing::sample_project());
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().text(), "IO error: No such file or directory (os error 2)");
    EXPECT_FALSE(fs::exists(path));
  }
}

TEST(ProjectArchive, MimeTables) {
  // The lookup from media type to extension is case-sensitive: "IMAGE/PNG" is unknown and falls
  // back to "bin". Naming std::pair on the first item gives the braced list its element type.
  for (auto [mime, ext] : {std::pair{"image/png", "png"}, {"image/gif", "gif"}, {"image/bmp", "bmp"},
                           {"image/jpeg", "jpg"}, {"image/webp", "webp"}, {"image/svg+xml", "svg"},
                           {"IMAGE/PNG", "bin"}, {"", "bin"}, {"image/x-icon", "bin"}})
    EXPECT_EQ(extension_from_mime(mime), ext) << mime;
  // The lookup from extension to media type ignores case. The two tables are not exact inverses:
  // "jpeg" gives image/jpeg, which gives back "jpg".
  for (auto [ext, mime] : {std::pair{"PNG", "image/png"}, {"jpeg", "image/jpeg"}, {"Jpg", "image/jpeg"},
                           {"svg", "image/svg+xml"}, {"", "application/octet-stream"},
                           {"bin", "application/octet-stream"}})
    EXPECT_EQ(mime_from_extension(ext), mime) << ext;
}

// ---- loader: crafted archives -----------------------------------------------------

struct Member {
  // One entry of a crafted archive. Members are stored uncompressed unless told otherwise, so
  // their bytes stand in the archive as written and a test can damage a chosen one.
  std::string name;
  std::string data;
  zip::Method method = zip::Method::Stored;
};

std::string pretty(const std::function<void(json::Writer&)>& write) {
  std::string out;
  json::Writer w(out, json::Style::Pretty);
  write(w);
  return out;
}

// Version 1 is the highest the loader accepts; the cases below pass 0 and 2 to be refused.
std::string manifest_text(std::uint32_t version = 1) {
  Manifest m = new_project_manifest("Crafted", std::nullopt, "", "");
  m.format_version = version;
  return pretty([&](json::Writer& w) { write_manifest(w, m); });
}

// Built once and shared, so that whatever new_document fills in by itself is the same in every
// text made from it. The id is fixed so that it fits document_name().
const Document& crafted_document() {
  static const Document d = [] {
    Document doc = new_document("Uno", DocumentKind::DraftRoot, std::nullopt);
    doc.id = fixed_id(0x11);
    return doc;
  }();
  return d;
}

std::string document_text(const Document& d = crafted_document()) {
  return pretty([&](json::Writer& w) { write_document(w, d); });
}

std::string document_name(const Uuid& id = fixed_id(0x11)) { return "documents/" + id.to_string() + ".json"; }

// Adds the members in the order given, which matters to the tests where a later entry wins or an
// earlier one fails first. The bytes are taken after finish, because a Zip archive ends with its
// central directory.
std::string archive_of(const std::vector<Member>& members) {
  zip::Writer writer = zip::Writer::in_memory();
  for (const Member& m : members) EXPECT_TRUE(writer.add(m.name, m.data, zip::MemberOptions{m.method, {}, 0100644}));
  EXPECT_TRUE(writer.finish());
  return writer.take_bytes();
}

// A valid archive plus extra members.
std::string crafted(std::vector<Member> extra = {}, bool with_manifest = true, bool with_document = true) {
  // The manifest and the document come first and the extra members after them. There is no index
  // unless a test adds one, so the loader scans for documents by default.
  std::vector<Member> members;
  if (with_manifest) members.push_back({"manifest.json", manifest_text()});
  if (with_document) members.push_back({document_name(), document_text()});
  for (Member& m : extra) members.push_back(std::move(m));
  return archive_of(members);
}

std::string with_flipped_byte(std::string archive, const std::string& member) {
  // Flips the lowest bit of the third data byte, so the member must have at least three. The size
  // stays the same and the stored checksum no longer fits.
  archive[testing::member_data(archive, member) + 2] ^= 0x01;
  return archive;
}

TEST(ProjectArchiveLoader, CraftedArchivesGiveTheirTexts) {
  const std::string doc = document_text();
  std::string bad_method = crafted({{"other.txt", "x"}});
  // The loader has no use for other.txt, yet its unknown method is enough to refuse the whole
  // archive: entries are checked before it is decided what to read.
  testing::set_method(bad_method, "other.txt", 98);
  std::string encrypted = crafted({{"other.txt", "x"}});
  // Bit 0 of the Zip flags marks an entry as encrypted.
  testing::set_flags(encrypted, "other.txt", 1);
  const std::string good = crafted();
  std::string bad_header = good;
  // The local header's signature starts with "PK", so this breaks its second byte. The central
  // directory is left intact, and the entry is still listed there.
  bad_header[testing::find_member(good, document_name()).local + 1] = 'Q';
  // A damaged header is reported in entry order, among the name checks.
  const std::string bad_name_first = crafted({{"/early", "x"}, {"late", "x"}});
  std::string header_after_name = bad_name_first;
  // In this archive the bad name comes first and must be the error reported. In the next one the
  // damaged header comes first and wins, although a bad name follows it.
  header_after_name[testing::find_member(bad_name_first, "late").local] ^= 0x01;
  const std::string bad_name_last = crafted({{"early", "x"}, {"/late", "x"}});
  std::string header_before_name = bad_name_last;
  header_before_name[testing::find_member(bad_name_last, "early").local] ^= 0x01;

  // Each case pairs an archive with the error it must give. Backslashes count as separators in the
  // name checks, and neither "Manifest.json" nor "./manifest.json" passes for the manifest.
  // Cutting 30 bytes is enough to lose the end record of the central directory, which takes 22
  // bytes when there is no comment.
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;
  } cases[] = {
      {"traversal", crafted({{"assets/../../evil.png", "x"}}), "path not allowed: traversal entry: assets/../../evil.png"},
      {"traversal at the end", crafted({{"a/..", "x"}}), "path not allowed: traversal entry: a/.."},
      {"backslash traversal", crafted({{"assets\\..\\evil", "x"}}),
       "path not allowed: traversal entry: assets\\..\\evil"},
      {"absolute", crafted({{"/etc/passwd", "x"}}), "path not allowed: absolute entry: /etc/passwd"},
      {"backslash absolute", crafted({{"\\share\\x", "x"}}), "path not allowed: absolute entry: \\share\\x"},
      {"drive letter", crafted({{"C:evil", "x"}}), "path not allowed: drive-letter entry: C:evil"},
      {"missing manifest", crafted({{"Manifest.json", manifest_text()}, {"./manifest.json", manifest_text()}}, false),
       "invalid project file: missing manifest.json"},
      {"missing documents", crafted({}, true, false), "invalid project file: missing documents/ directory"},
      {"index names a missing document",
       crafted({{"documents/index.json", "{\"ids\":[\"" + fixed_id(0x12).to_string() + "\"]}"}}),
       "invalid project file: missing entry: " + document_name(fixed_id(0x12))},
      {"index ids is a string", crafted({{"documents/index.json", "{\"ids\":\"x\"}"}}),
       "Serialization error: invalid type: string \"x\", expected a sequence"},
      {"bad crc in a document", with_flipped_byte(good, document_name()), "IO error: Invalid checksum"},
      {"document of the wrong shape", crafted({{document_name(fixed_id(0x12)), "[]"}}),
       "Serialization error: invalid length 0, expected struct Document with 22 elements"},
      {"newer format version",
       archive_of({{"manifest.json", manifest_text(2)}, {document_name(), doc}}),
       "invalid project file: this file uses format version 2, but this build of Wrenmoor only supports up to 1"},
      {"format version 0", archive_of({{"manifest.json", manifest_text(0)}, {document_name(), doc}}),
       "invalid project file: manifest has format_version 0"},
      {"unsupported method", bad_method, "Archive error: unsupported Zip archive: Compression method not supported"},
      {"damaged local header", bad_header, "Archive error: invalid Zip archive: Invalid local file header"},
      {"bad name before a damaged header", header_after_name, "path not allowed: absolute entry: /early"},
      {"damaged header before a bad name", header_before_name,
       "Archive error: invalid Zip archive: Invalid local file header"},
      {"encrypted entry", encrypted, "Archive error: unsupported Zip archive: Password required to decrypt file"},
      {"truncated file", good.substr(0, good.size() - 30),
       "Archive error: invalid Zip archive: Could not find central directory end"},
      {"metadata of the wrong shape", crafted({{"metadata/timeline.json", "{\"events\":[{\"id\":\"" +
                                                                         fixed_id(0xE1).to_string() + "\"}]}"}}),
       "Serialization error: missing field `title`"},
      {"snapshot not JSON", crafted({{"snapshots/x.json", "{"}}), "Serialization error: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string error = load_error(c.bytes);
    // An expected text ending in ": " is compared as a prefix, which leaves the JSON parser's own
    // message open.
    if (c.text.ends_with(": ")) {
      EXPECT_TRUE(error.starts_with(c.text)) << error;
    } else {
      EXPECT_EQ(error, c.text);
    }
  }
}

TEST(ProjectArchiveLoader, EmptyEntryName) {
  // Our writer refuses empty names, so Python's zipfile makes this one.
  const fs::path path = temp_path("empty-name.wmr");
  testing::run("python3 -c \"import sys, zipfile\n"
               "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
               "    z.writestr('manifest.json', '{}')\n"
               "    z.writestr(zipfile.ZipInfo(''), 'x')\" " +
               path.string());
  auto loaded = load_project_file(path);
  ASSERT_FALSE(loaded);
  // The manifest in this archive is an empty object, which lacks the required members. The error
  // is about the name all the same, so the names are checked before the manifest is parsed.
  EXPECT_EQ(loaded.error().text(), "invalid project file: empty archive entry name");
  fs::remove(path);
}

TEST(ProjectArchiveLoader, UnreadableMetadataIsSkipped) {
  // Two kinds of unreadable metadata are passed over: a bad checksum and text that is not JSON.
  // Readable JSON of the wrong shape is an error instead, as the timeline case above shows, and so
  // is a damaged document.
  std::string damaged = crafted({{"metadata/timeline.json", "{\"events\":[]}"},
                                 {"metadata/stats.json", "{\"days\":{\"2025-01-01\""},
                                 {"metadata/dictionary.json", "{\"words\":[\"x\"]}"}});
  // The flipped byte turns "events" into "dvents", which is still valid JSON, so the checksum is
  // what gives the damage away.
  damaged = with_flipped_byte(damaged, "metadata/timeline.json");
  const Project project = load_ok(damaged);
  EXPECT_TRUE(project.timeline.empty());
  EXPECT_TRUE(project.stats.empty());
  // The dictionary comes after both damaged members and is still read.
  EXPECT_EQ(project.dictionary, PersonalDictionary{"x"});
  EXPECT_EQ(project.documents.size(), 1u);
}

TEST(ProjectArchiveLoader, IndexAndScanModes) {
  Document second = crafted_document();
  second.id = fixed_id(0x12);
  second.title = "Dos";
  const std::string index_one = "{\"ids\":[\"" + fixed_id(0x11).to_string() + "\"]}";
  // Index mode reads only listed entries, even past a broken one; upper-case
  // ids are looked up under their lower-case names.
  std::string upper = fixed_id(0x11).to_string();
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  // The last form is the index written as an array: its first element stands for the ids member.
  for (const std::string& index : {index_one, "{\"ids\":[\"" + upper + "\"]}", "[[\"" + upper + "\"]]"}) {
    // The second document's text is not JSON, and in scan mode it would fail the load. Here it is
    // not listed, so it is not read.
    const Project p = load_ok(crafted({{"documents/index.json", index}, {document_name(fixed_id(0x12)), "broken"}}));
    ASSERT_EQ(p.documents.size(), 1u) << index;
    EXPECT_TRUE(p.documents.contains(fixed_id(0x11)));
  }
  // Scan mode: no index, an empty one, one without ids, or one that is not
  // JSON. Of two records with one id the later is kept.
  Document later = second;
  later.title = "Tres";
  // An index that is not JSON leads to a scan, while one whose ids has the wrong type is refused,
  // as in the cases above.
  for (const std::string& index : {std::string("{\"ids\":[]}"), std::string("{}"), std::string("[]"),
                                   std::string("not json")}) {
    const Project p = load_ok(crafted({{"documents/index.json", index},
                                       {"documents/deeper/" + fixed_id(0x12).to_string() + ".json", document_text(second)},
                                       {"documents.json", document_text(later)}}));
    // The two are the document crafted() adds and the one under 0x12. In a scan neither a
    // subfolder nor the name "documents.json" keeps an entry out, and the id comes from the text,
    // not from the file name.
    EXPECT_EQ(p.documents.size(), 2u) << index;
    EXPECT_EQ(p.documents.at(fixed_id(0x12)).title, "Tres");
  }
  // A directory entry is enough for "documents"; the project then has none.
  const Project empty = load_ok(archive_of({{"manifest.json", manifest_text()}, {"documents/", ""}}));
  EXPECT_TRUE(empty.documents.empty());
}

TEST(ProjectArchiveLoader, FingerprintsOfTheDocumentsKept) {
  // Of two records with one id the later is kept, and so is its fingerprint.
  Document second = crafted_document();
  second.id = fixed_id(0x12);
  Document later = second;
  later.title = "Tres";
  const fs::path path = temp_path("prints.wmr");
  // Both entries carry the same id under names that say nothing about it. Their texts differ in
  // the title, so a fingerprint left over from the first record would not match the document kept.
  testing::write_file(path, crafted({{"documents/a.json", document_text(second)}, {"documents/b.json", document_text(later)}}));
  DocumentPrints prints;
  auto project = load_project_file(path, {}, &prints);
  ASSERT_TRUE(project) << project.error().text();
  // Three records are read but two fingerprints remain, because the later record's replaces the
  // earlier one's.
  ASSERT_EQ(prints.size(), 2u);
  // The fingerprints gathered while loading must equal those computed from the finished documents,
  // whole and member by member.
  for (const auto& [id, document] : project->documents) {
    EXPECT_EQ(prints.at(id).whole, fingerprint_document(document));
    EXPECT_EQ(prints.at(id).members, member_prints(document));
  }
  EXPECT_EQ(project->documents.at(fixed_id(0x12)).title, "Tres");
  fs::remove(path);
}

TEST(ProjectArchiveLoader, AssetNames) {
  const std::string id = fixed_id(0xA1).to_string();
  const std::string other = fixed_id(0xA2).to_string();
  const std::string third = fixed_id(0xA3).to_string();
  const std::string fourth = fixed_id(0xA4).to_string();
  const Project p = load_ok(crafted({{"assets/" + id, "no extension"},
                                     {"assets/not-a-uuid.png", "skipped"},
                                     {"assets//" + other + ".PNG", "two slashes"},
                                     {"assets/" + third + ".tar.gif", "last extension"},
                                     {"assets/" + fourth + ".", "ends in a dot"},
                                     {"assets/" + fourth + ".png/inner", "separator in the name"}}));
  // Six entries give three assets. The one without an extension and the one whose name is not an
  // id are skipped, and the two for 0xA4 share one place.
  ASSERT_EQ(p.assets.size(), 3u);
  EXPECT_EQ(p.assets.at(fixed_id(0xA2)).mime_type, "image/png");
  // The label keeps the upper-case extension although the media type was found without regard to
  // case. The doubled slash leaves no trace in it.
  EXPECT_EQ(p.assets.at(fixed_id(0xA2)).file_name, other + ".PNG");
  // For ".tar.gif" the id ends at the first dot and the type comes from what follows the last one.
  EXPECT_EQ(p.assets.at(fixed_id(0xA3)).mime_type, "image/gif");
  // The later entry with the same id replaces the earlier one; its name is
  // only a label and carries no separator.
  EXPECT_EQ(p.assets.at(fixed_id(0xA4)).mime_type, "application/octet-stream");
  EXPECT_EQ(p.assets.at(fixed_id(0xA4)).file_name, fourth + ".png_inner");
}

TEST(ProjectArchiveLoader, SnapshotsJoinTheDocumentTheyName) {
  Document second = crafted_document();
  second.id = fixed_id(0x12);
  // Gives just the id, the document, the name and the time. Title, text and the other members are
  // left out, and the loader accepts that.
  auto snapshot = [](std::uint8_t id, const Uuid& document, const char* time, const char* name) {
    return "{\"id\":\"" + fixed_id(id).to_string() + "\",\"document_id\":\"" + document.to_string() +
           "\",\"name\":\"" + name + "\",\"created_at\":\"" + time + "\"}";
  };
  const Uuid one = fixed_id(0x11), two = fixed_id(0x12);
  const Project p = load_ok(crafted({
      {document_name(two), document_text(second)},
      {"snapshots/" + one.to_string() + "/a.json", snapshot(0x51, one, "2024-01-03T00:00:00Z", "newest")},
      {"snapshots/b.json", snapshot(0x52, one, "2024-01-01T00:00:00Z", "oldest")},
      {"snapshots/" + one.to_string() + "/c.json", snapshot(0x53, two, "2024-01-01T00:00:00Z", "other doc")},
      {"snapshots/d.json", snapshot(0x54, fixed_id(0x99), "2024-01-01T00:00:00Z", "unknown doc")},
      {"snapshots/e.json", snapshot(0x55, one, "2024-01-03T00:00:00Z", "same time, later")},
      {"snapshots/f.json", snapshot(0x51, one, "2023-01-01T00:00:00Z", "same id")},
  }));
  // There is no list for the unknown document: its snapshot is dropped and creates no key.
  ASSERT_EQ(p.snapshots.size(), 2u);
  std::vector<std::string> names;
  for (const Snapshot& s : p.snapshots.at(one)) names.push_back(s.name);
  // Snapshots are sorted by time, and equal times keep their archive order, so "newest" stays
  // before "same time, later". The entry "same id" has the earliest time but repeats 0x51, so it
  // is dropped and does not come first.
  EXPECT_EQ(names, (std::vector<std::string>{"oldest", "newest", "same time, later"}));
  // Its entry lies in the first document's folder, but the document_id inside decides where it
  // belongs.
  EXPECT_EQ(p.snapshots.at(two).front().name, "other doc");
  // The first snapshot of an id is kept, so the project saves again.
  EXPECT_TRUE(project_archive_bytes(p));
}

TEST(ProjectArchiveLoader, TreesWithCyclesOrMissingParentsLoadAndSave) {
  Document a = crafted_document();
  a.kind = DocumentKind::Folder;
  // Copied before a gets a parent, so the two documents differ only in id until the links are set.
  Document b = a;
  b.id = fixed_id(0x12);
  a.parent = b.id;  // a <-> b
  b.parent = a.id;
  Document c = a;
  c.id = fixed_id(0x13);
  c.parent = fixed_id(0x99);  // missing
  const Project p = load_ok(archive_of({{"manifest.json", manifest_text()},
                                        {document_name(a.id), document_text(a)},
                                        {document_name(b.id), document_text(b)},
                                        {document_name(c.id), document_text(c)}}));
  EXPECT_EQ(p.documents.size(), 3u);
  // None of the three can be reached from a root. The writer groups documents by parent id and
  // does not walk down from the roots, so they are still written.
  auto again = project_archive_bytes(p);
  ASSERT_TRUE(again);
  EXPECT_EQ(load_ok(*again).documents, p.documents);
  // The walk has to stop when it comes back to a, having counted a and b once each. The document c
  // is not part of this subtree.
  EXPECT_EQ(collect_subtree_ids(p.documents, a.id).size(), 2u);
}

TEST(ProjectArchiveLoader, HugeEntryFailsWithAnError) {
  // 80 MiB of zeros deflates to about 80 KiB; a JSON entry that large is
  // refused before it is parsed. Also where an unreadable entry would be
  // passed over: passing it over would drop it at the next save.
  zip::Compressor compressor;
  std::string zeros(80u << 20, '\0');
  // The zeros are compressed once, and the prepared member is renamed for each round below, which
  // saves deflating 80 MiB three times.
  auto member = compressor.prepare("x", zeros, {});
  // clear alone keeps the capacity; shrink_to_fit asks for the memory to be given back before the
  // archives are built.
  zeros.clear();
  zeros.shrink_to_fit();
  ASSERT_TRUE(member);
  // One name for each way of reading: a document, metadata that is skipped when unreadable, and
  // the index, whose unreadable form would lead to a scan. The size limit must end the load in all
  // three.
  for (const std::string& name : {document_name(fixed_id(0x12)), std::string("metadata/stats.json"),
                                 std::string("documents/index.json")}) {
    SCOPED_TRACE(name);
    member->name = name;
    zip::Writer writer = zip::Writer::in_memory();
    ASSERT_TRUE(writer.add("manifest.json", manifest_text(), {}));
    ASSERT_TRUE(writer.add(document_name(), document_text(), {}));
    ASSERT_TRUE(writer.add(*member));
    ASSERT_TRUE(writer.finish());
    EXPECT_EQ(load_error(writer.take_bytes()), "Archive error: unsupported Zip archive: entry exceeds the size limit");
  }
}

TEST(ProjectArchiveLoader, FileErrors) {
  auto missing = load_project_file("/nonexistent-folder/p.wmr");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().text(), "IO error: No such file or directory (os error 2)");
  const fs::path path = temp_path("file.wmr");
  const Project project = testing::sample_project();
  // The same round trip as above, but through files on disk: write_project_archive to a path, then
  // load_project_file from it.
  ASSERT_TRUE(write_project_archive(path, project));
  auto loaded = load_project_file(path);
  ASSERT_TRUE(loaded) << loaded.error().text();
  // Documents are compared and not the whole project, because the sample also holds an unused
  // asset and an orphan snapshot that do not come back.
  EXPECT_EQ(loaded->documents, project.documents);
  fs::remove(path);
}

}  // namespace
}  // namespace wrenmoor
