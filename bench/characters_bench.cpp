// The characters panel and the relationship map through the router, on the
// 500,000-word sample with a cast of 150 characters (600 relations between
// them, their names scattered through the text) and a map of their cards:
// list_characters (also on twice the text), get_relationship_map and a
// save_relationship_map that sends back what it was given.
#include <benchmark/benchmark.h>

#include "bench_app.h"

#include <array>
#include <random>
#include <string>
#include <string_view>

#include "base/worker_pool.h"
#include "commands/all_commands.h"
#include "commands/call.h"
#include "commands/router.h"
#include "json/value.h"
#include "json/write.h"
#include "platform/dialogs.h"
#include "project/model/binder.h"
#include "sample_project.h"
#include "settings/settings.h"
#include "state/app_state.h"

namespace wrenmoor {
namespace {

using bench::BenchApp;

constexpr int kCast = 150;
// Has to stay below kCast, so that (i + k) % kCast never comes back to i and no character is
// related to itself.
constexpr int kRelationsEach = 4;  // 600 in all

constexpr std::array<std::string_view, 30> kFirst = {
    "Ana",  "Tomás", "Lucía",   "Arthur", "Eleanor", "Mateo",  "Isabel", "Hugo",  "Clara", "Diego",
    "Beatriz", "Owen", "Marta", "Felix",  "Rosa",    "Iker",   "Nora",   "Pablo", "Elena", "Jonah",
    "Inés", "Gabriel", "Sofía", "Ramón",  "Alba",    "Victor", "Carmen", "Héctor", "Julia", "Samuel"};
constexpr std::array<std::string_view, 25> kLast = {
    "Hale",   "Moreno",  "de la Vega", "Ribera",   "Whitcombe", "Santos",  "Ashford", "Navarro", "Blackwood",
    "Quintero", "Pennington", "Delgado", "Marsh",  "Castillo",  "Thorne",  "Ibarra",  "Lockwood", "Serrano",
    "Vance",  "Aguirre", "Fairfax",    "Medina",   "Crane",     "Ortega",  "Holloway"};
constexpr std::array<std::string_view, 7> kTitles = {"", "Dr.", "", "Don", "Mrs.", "", "Captain"};

// Picks title, first name and surname by separate modulo rules. Characters who share a first name
// lie 30 apart, and a step of 30 moves the surname by 211 places, which is 11 modulo 25, so a pair
// first repeats 750 indices on. Index 31 gives title 3, first name 1 and surname 218 % 25 = 18:
// "Don Tomás Vance".
std::string cast_name(int i) {
  std::string name(kTitles[static_cast<std::size_t>(i % 7)]);
  if (!name.empty()) name += ' ';
  name += kFirst[static_cast<std::size_t>(i % 30)];
  name += ' ';
  name += kLast[static_cast<std::size_t>((7 * i + i / 30) % 25)];  // unique with the first name
  return name;
}

// Builds a repeatable id. The kind in the first byte keeps the number series for characters,
// relations, notes and arrows apart, and n fills the last four bytes with its lowest byte at the
// end, so n = 300 ends in 01 2C. Bytes 6 and 8 carry the version 4 and variant bits of a UUID.
Uuid numbered_id(std::uint32_t n, std::uint8_t kind) {
  Uuid id;
  id.bytes[0] = kind;
  for (std::size_t b = 0; b < 4; ++b) id.bytes[15 - b] = static_cast<std::uint8_t>(n >> (8 * b));
  id.bytes[6] = 0x40;
  id.bytes[8] = 0x80;
  return id;
}

// The sample with the cast in Research, a sentence naming three of them
// (by full name, first name or surname) closing each scene, and the map.
Project cast_project(int chapters) {
  Project project = bench::build_sample_project({.chapters = chapters});
  const Uuid research = *find_root(project, DocumentKind::ResearchRoot);
  std::vector<Uuid> cast;
  for (int i = 0; i < kCast; ++i) {
    Document sheet = new_document(cast_name(i), DocumentKind::Document, research);
    // Set before the document is added, so the project stores it under the numbered id.
    sheet.id = numbered_id(static_cast<std::uint32_t>(i), 0xC0);
    sheet.created_at = sheet.modified_at = Timestamp{1714558830 + i, 0};
    sheet.sheet = Sheet{"character", {{"Age", std::to_string(20 + i % 50)}}, {}};
    // Indices 0, 10, 20 and so on get a profile here, 15 of the 150.
    if (i % 10 == 0) sheet.character = CharacterProfile{"", std::vector<std::string>{"The " + std::string(kLast[i % 25])}, std::nullopt, "lead"};
    cast.push_back(add_document(project, std::move(sheet)));
  }
  // Relations need a second pass because they point forwards: character 0 refers to 1 to 4, which
  // must already be in cast. Character 149 wraps round to 0 to 3.
  for (int i = 0; i < kCast; ++i) {
    auto& relations = project.find(cast[static_cast<std::size_t>(i)])->sheet->relations;
    for (int k = 1; k <= kRelationsEach; ++k) {
      SheetRelation r;
      // Half of them without an id of their own, as older files store them.
      if (k % 2 == 0) r.id = numbered_id(static_cast<std::uint32_t>(i * kRelationsEach + k), 0xA0);
      r.target = cast[static_cast<std::size_t>((i + k) % kCast)];
      r.label = k == 1 ? "sister" : "friend";
      r.color = k == 3 ? "#3c7cc0" : "";
      relations.push_back(std::move(r));
    }
  }

  // A fixed seed and plain modulo repeat the same draws on each run, as the C++ standard fixes the
  // output of mt19937.
  std::mt19937 random(7);
  // Draws a character, then the form of the name. The short forms use the index formulas of
  // cast_name, so they belong to a member of the cast, though a first name alone fits five of
  // them.
  const auto mention = [&] {
    const int who = static_cast<int>(random() % kCast);
    switch (random() % 3) {
      case 0: return cast_name(who);
      case 1: return std::string(kFirst[static_cast<std::size_t>(who % 30)]);
      default: return std::string(kLast[static_cast<std::size_t>((7 * who + who / 30) % 25)]);
    }
  };
  for (auto& [id, document] : project.documents) {
    // The character sheets are of kind Document too, so the sheet test keeps them out of the text.
    // The test for empty blocks must come before back() is called.
    if (document.kind != DocumentKind::Document || document.sheet || document.content.blocks.empty()) continue;
    auto* last = std::get_if<Paragraph>(&document.content.blocks.back());
    if (!last) continue;
    last->spans.push_back(Span{" " + mention() + " looked at " + mention() + ", and " + mention() + " said nothing.", {}, {}});
  }

  RelationshipMap& map = project.relationship_map;
  // Cards stand in 15 columns and 10 rows, 220 by 160 apart. Index 37 goes to column 7, row 2, at
  // (1540, 320), and is one of five with the last flag set.
  for (int i = 0; i < kCast; ++i) {
    map.characters[cast[static_cast<std::size_t>(i)]] = Place{static_cast<float>(i % 15) * 220.0f, static_cast<float>(i / 15) * 160.0f, i % 37 == 0};
  }
  for (std::uint32_t i = 0; i < 40; ++i) {
    map.items.push_back(MapItem{numbered_id(i, 0xB0), 100.0f * i, -400.0f, 180.0f, 120.0f, MapNote{"Note " + std::to_string(i), "#ffe9a8"}});
  }
  for (std::uint32_t i = 0; i < 100; ++i) {
    const Uuid from = cast[i % kCast];
    // Even arrows join two characters; odd ones end at a note, whose id is rebuilt from the number
    // and kind used above, so arrow 41 points at note 1. 7i + 3 never equals i modulo 150, so no
    // arrow ends where it starts: arrow 2 runs from character 2 to 17.
    const Uuid to = i % 2 == 0 ? cast[(i * 7 + 3) % kCast] : numbered_id(i % 40, 0xB0);
    map.arrows.push_back(MapArrow{numbered_id(i, 0xD0), from, to, "leads to", "", i % 3 == 0 ? "dashed" : "", i % 5 == 0});
    // Keyed by the arrow's own id, with values from -40 for arrow 0 to 108.5 for arrow 99.
    map.bends[numbered_id(i, 0xD0)] = static_cast<float>(i) * 1.5f - 40.0f;
  }
  return project;
}

// Holds the cast project in an application state and calls commands on it through a router.
// router_ is declared last because it is built from the other three members, which also means it
// is destroyed before them.
class MapBench {
 public:
  explicit MapBench(int chapters) : state_(default_settings()), router_(&state_, app_, pool_) {
    register_all_commands(router_);
    auto session = state_.session->write();
    session->project = cast_project(chapters);
    session->path = "/nonexistent/Sample.wmr";
  }

  // The reply text, or empty when refused.
  std::string call(const char* name, json::Value args = json::Value::object()) {
    // The callback fills this local by reference, so the answer has to arrive before dispatch
    // returns.
    std::string reply;
    router_.dispatch(CommandCall(name, std::move(args), [&](Answer answer) {
      if (answer) reply = std::move(*answer);
    }));
    return reply;
  }

 private:
  AppState state_;
  BenchApp app_;
  WorkerPool pool_{1};
  CommandRouter router_;
};

void BM_ListCharacters(benchmark::State& state) {
  // The benchmark argument is the number of chapters. The project is built before the loop,
  // outside the measured time.
  MapBench bench(static_cast<int>(state.range(0)));
  std::size_t reply_bytes = 0;
  for (auto _ : state) {
    const std::string reply = bench.call("list_characters");
    if (reply.empty()) state.SkipWithError("list_characters was refused");
    reply_bytes = reply.size();
  }
  state.counters["reply_kB"] = static_cast<double>(reply_bytes) / 1e3;
  // Worked out at 25,000 words a chapter, not counted: 20 chapters give 500,000.
  state.counters["words"] = static_cast<double>(state.range(0)) * 25000.0;
}
// 20 chapters: the 500,000-word sample; 40: twice the text.
BENCHMARK(BM_ListCharacters)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

void BM_GetRelationshipMap(benchmark::State& state) {
  MapBench bench(20);
  std::size_t reply_bytes = 0;
  for (auto _ : state) {
    const std::string reply = bench.call("get_relationship_map");
    if (reply.empty()) state.SkipWithError("get_relationship_map was refused");
    reply_bytes = reply.size();
  }
  state.counters["reply_kB"] = static_cast<double>(reply_bytes) / 1e3;
}
BENCHMARK(BM_GetRelationshipMap)->Unit(benchmark::kMillisecond);

// The page's save of a map it did not change, from the arriving argument text.
void BM_SaveRelationshipMapUnchanged(benchmark::State& state) {
  MapBench bench(20);
  const std::string reply = bench.call("get_relationship_map");
  auto parsed = json::parse(reply);
  if (!parsed) {
    state.SkipWithError("no map to send back");
    return;
  }
  const std::string args = json::to_string(*parsed);  // {"map":..., "relationships":...}
  for (auto _ : state) {
    // The value is moved into the call, so it has to be parsed afresh on each pass. An accepted
    // save answers null; a refusal leaves an empty string, which fails the comparison as well.
    auto value = json::parse(args);
    if (!value || bench.call("save_relationship_map", std::move(*value)) != "null") {
      state.SkipWithError("save_relationship_map was refused");
    }
  }
  state.counters["args_kB"] = static_cast<double>(args.size()) / 1e3;
}
BENCHMARK(BM_SaveRelationshipMapUnchanged)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wrenmoor
