// The organization commands through the router on the 500,000-word sample:
// 20 label and status renames over its 2,000 scenes, a search collection with
// a text query, the links of a document among 10,000 links, and the timeline
// of 5,000 events in story order.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <utility>

#include "base/worker_pool.h"
#include "commands/all_commands.h"
#include "commands/call.h"
#include "commands/router.h"
#include "json/value.h"
#include "organization/timeline.h"
#include "platform/dialogs.h"
#include "project/model/binder.h"
#include "sample_project.h"
#include "settings/settings.h"
#include "state/app_state.h"

namespace wrenmoor {
namespace {

using json::Value;

// Stands in for the program when commands run: dialogs come from a queue and a request to exit is
// ignored, so a command cannot end the benchmark process.
class BenchApp : public AppHandle {
 public:
  Dialogs& dialogs() override { return dialogs_; }
  void exit(int) override {}
  QueuedDialogs dialogs_;
};

// The sample project open in a session, with every command registered.
class OpenSample {
 public:
  // The router is built from the state, the app and the pool, so router_ has to stay the last
  // member. The project is moved in, so callers must take any id they need from it beforehand.
  explicit OpenSample(Project project) : router_(&state_, app_, pool_) {
    register_all_commands(router_);
    state_.session->write()->project = std::move(project);
  }

  // Calls the command once per iteration; stops the run when it is refused.
  void run(benchmark::State& bench, const char* name, const Value& args) {
    std::size_t reply_bytes = 0;
    for (auto _ : bench) {
      // Starts as false, so a call that gives no answer counts as refused. The callback writes to
      // locals by reference and must therefore run before dispatch returns.
      bool ok = false;
      router_.dispatch(CommandCall(name, args, [&](Answer answer) {
        ok = answer.has_value();
        reply_bytes = ok ? answer->size() : 0;
      }));
      if (!ok) bench.SkipWithError("the command was refused");
    }
    bench.counters["reply_kB"] = static_cast<double>(reply_bytes) / 1e3;
  }

 private:
  BenchApp app_;
  WorkerPool pool_{1};
  AppState state_{default_settings()};
  CommandRouter router_;
};

// Searches the documents one by one and returns the first with this title, or null when there is
// none. The pointer refers into the project and is of no use once that has been moved or changed.
const Document* titled(const Project& project, std::string_view title) {
  for (const auto& [id, document] : project.documents) {
    if (document.title == title) return &document;
  }
  return nullptr;
}

// Turns a number from 0 into a title with 100 scenes to a chapter, both parts counted from 1: 0
// gives "Scene 1.1" and 1234 gives "Scene 13.35".
std::string scene_title(std::uint32_t n) { return "Scene " + std::to_string(n / 100 + 1) + "." + std::to_string(n % 100 + 1); }

void BM_SetOrganizationTwentyRenames(benchmark::State& bench) {
  OpenSample sample(bench::build_sample_project());
  // Two swaps touch every scene on every call; the other renames match nothing.
  Value renames = {{"label", "Scene", "Beat"}, {"label", "Beat", "Scene"},
                   {"status", "First Draft", "Draft"}, {"status", "Draft", "First Draft"}};
  // Sixteen more bring the total to twenty, with status for even numbers and label for odd ones.
  for (int i = 0; i < 16; ++i) renames.push_back({i % 2 ? "label" : "status", "Unused " + std::to_string(i), "Other"});
  Value labels = Value::array(), statuses = Value::array();
  // The default labels and statuses are sent along in full, as name and colour pairs, beside the
  // renames.
  for (const ColorDef& def : default_labels()) labels.push_back({{"name", def.name}, {"color", def.color}});
  for (const ColorDef& def : default_statuses()) statuses.push_back({{"name", def.name}, {"color", def.color}});
  sample.run(bench, "set_organization", {{"labelsList", labels}, {"statuses", statuses}, {"renames", renames}});
}
BENCHMARK(BM_SetOrganizationTwentyRenames)->Unit(benchmark::kMillisecond);

void BM_SearchCollectionTextQuery(benchmark::State& bench) {
  Project project = bench::build_sample_project();
  Collection search;
  search.id = Uuid::new_v4();
  search.name = "Harbour nights";
  search.kind = CollectionKind::Search;
  search.query.text = "Harbour lantern";
  search.query.scope = "manuscript";
  search.query.documents_only = true;
  // The collection is copied in, so search.id can still be read after the project has moved into
  // the sample.
  project.collections.push_back(search);
  OpenSample sample(std::move(project));
  sample.run(bench, "collection_items", {{"id", search.id.to_string()}});
}
BENCHMARK(BM_SearchCollectionTextQuery)->Unit(benchmark::kMillisecond);

// Five links at the end of every scene, 10,000 in all; one scene in four
// links to "Scene 1.1", whose links are asked for.
void BM_GetLinksAmongTenThousand(benchmark::State& bench) {
  Project project = bench::build_sample_project();
  std::mt19937 random(7);
  // Counts only the documents that receive links, so that n % 4 picks one in four of those
  // whatever else the project holds.
  std::uint32_t n = 0;
  for (auto& [id, document] : project.documents) {
    if (document.kind != DocumentKind::Document) continue;
    Paragraph links;
    for (int k = 0; k < 5; ++k) {
      // Only the first link of a chosen scene is fixed; the others are drawn from the titles of
      // 2,000 scenes and may hit "Scene 1.1" by chance too.
      const std::string target = k == 0 && n % 4 == 0 ? "Scene 1.1" : scene_title(random() % 2000);
      // Links 1 and 3 carry a display text, as in "[[Scene 5.3|there]]", so both forms of link
      // have to be read.
      links.spans.push_back(Span{"See [[" + target + (k % 2 ? "|there" : "") + "]]. ", {}, {}});
    }
    document.content.blocks.push_back(std::move(links));
    ++n;
  }
  // The id is copied out here because the next line moves the project away.
  const Uuid target = titled(project, "Scene 1.1")->id;
  OpenSample sample(std::move(project));
  sample.run(bench, "get_links", {{"id", target.to_string()}});
}
BENCHMARK(BM_GetLinksAmongTenThousand)->Unit(benchmark::kMillisecond);

// Makes events in mixed order from a fixed seed; only the ids differ between runs. With 1,000
// possible titles for 5,000 events, titles repeat.
std::vector<TimelineEvent> five_thousand_events() {
  std::mt19937 random(11);
  std::vector<TimelineEvent> events;
  for (int i = 0; i < 5000; ++i) {
    TimelineEvent e;
    e.id = Uuid::new_v4();
    e.title = "Event " + std::to_string(random() % 1000);
    // About a quarter of the events fall to each form: a day number, a calendar date without
    // leading zeros such as "2026-3-7", a negative year with a season, or no date at all.
    switch (random() % 4) {
      case 0: e.date = "Day " + std::to_string(random() % 400); break;
      case 1: e.date = "2026-" + std::to_string(random() % 12 + 1) + "-" + std::to_string(random() % 28 + 1); break;
      case 2: e.date = "Year -" + std::to_string(random() % 3000) + ", spring"; break;
      default: break;  // undated
    }
    // About half get a time, drawn independently of the date, so an undated event can have one.
    // Its parts are not padded either: 7 and 5 give "7:5".
    if (random() % 2) e.time = std::to_string(random() % 24) + ":" + std::to_string(random() % 60);
    events.push_back(std::move(e));
  }
  return events;
}

void BM_SortFiveThousandEvents(benchmark::State& bench) {
  const std::vector<TimelineEvent> events = five_thousand_events();
  for (auto _ : bench) {
    // Sorting works in place, so each pass needs a fresh unsorted copy; without it, later passes
    // would sort a list already in order. The copying is part of the measured time.
    std::vector<TimelineEvent> copy = events;
    sort_timeline_events(copy);
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_SortFiveThousandEvents)->Unit(benchmark::kMillisecond);

void BM_GetTimelineFiveThousandEvents(benchmark::State& bench) {
  Project project = bench::build_sample_project();
  // Replaces the timeline of the sample before the project is opened, so the command works on
  // exactly these 5,000 events.
  project.timeline = five_thousand_events();
  OpenSample sample(std::move(project));
  sample.run(bench, "get_timeline", Value::object());
}
BENCHMARK(BM_GetTimelineFiveThousandEvents)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wrenmoor
