// The writing tools through the router: comparing a snapshot of a long
// chapter with its current text, the goals read after every save on the
// 500,000-word sample, and the statistics over ten years of days.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "base/worker_pool.h"
#include "bench_app.h"
#include "commands/all_commands.h"
#include "commands/call.h"
#include "commands/router.h"
#include "heap_count.h"
#include "json/value.h"
#include "platform/dialogs.h"
#include "project/model/binder.h"
#include "project/model/plain_text.h"
#include "sample_project.h"
#include "settings/settings.h"
#include "state/app_state.h"
#include "writing/snapshots/snapshots.h"

namespace wrenmoor {
namespace {

using bench::BenchApp;

constexpr std::string_view kWords[] = {
    "the",    "of",     "and",     "a",       "to",      "in",      "she",      "was",     "he",     "that",
    "it",     "with",   "her",     "his",     "on",      "for",     "as",       "had",     "at",     "by",
    "from",   "they",   "but",     "not",     "what",    "all",     "were",     "when",    "there",  "said",
    "river",  "window", "morning", "silence", "letter",  "garden",  "shadow",   "voice",   "stone",  "light",
    "quietly", "beneath", "whispered", "night", "cold",  "harbour", "lantern",  "door",    "mother", "city",
    "road",   "winter", "across",  "against", "rain",    "ship",    "old",      "dark",    "años",   "mañana"};

// Prose of `words` words in paragraphs of about 100, one line each.
std::vector<std::string> prose_words(std::size_t words, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<std::string> out(words);
  for (std::string& w : out) w = kWords[random() % std::size(kWords)];
  return out;
}

std::string join_prose(const std::vector<std::string>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += i % 100 == 0 ? "\n\n" : (i % 13 == 0 ? ", " : " ");
    text += words[i];
  }
  return text;
}

struct Fixture {
  explicit Fixture(Project project) : app_state(default_settings()), pool(1), router(&app_state, app, pool) {
    app_state.session->write()->project = std::move(project);
    register_all_commands(router);
  }

  // The reply's size; a refusal stops the benchmark.
  std::size_t call(benchmark::State& state, const char* name, const json::Value& args) {
    std::size_t bytes = 0;
    router.dispatch(CommandCall(name, args, [&](Answer answer) {
      if (answer) {
        bytes = answer->size();
      } else {
        state.SkipWithError(answer.error().value.c_str());
      }
    }));
    return bytes;
  }

  AppState app_state;
  BenchApp app;
  WorkerPool pool;
  CommandRouter router;
};

// A chapter snapshotted with the `before` text and holding `after` now.
void run_diff_snapshot(benchmark::State& state, const std::string& before, const std::string& after) {
  Project project = new_project(new_project_manifest("Book", std::nullopt, "blank", "General"));
  const Uuid chapter = add_document(project, new_text_document("Chapter", *find_root(project, DocumentKind::DraftRoot), before));
  const Uuid snapshot = take_snapshot(project, chapter, "before")->id;
  Document& document = *project.find(chapter);
  document.content.blocks = text_to_blocks(after);
  refresh_word_count(document);
  Fixture fixture(std::move(project));
  const json::Value args{{"documentId", chapter.to_string()}, {"snapshotId", snapshot.to_string()}};

  std::size_t reply = 0;
  bench::start_heap_count();
  for (auto _ : state) reply = fixture.call(state, "diff_snapshot", args);
  bench::stop_heap_count();
  state.counters["reply_kB"] = static_cast<double>(reply) / 1e3;
  state.counters["peak_heap_MB"] = static_cast<double>(bench::heap_peak_bytes()) / 1e6;
}

void BM_DiffSnapshotOneWordChanged(benchmark::State& state) {
  std::vector<std::string> words = prose_words(20000, 1);
  const std::string before = join_prose(words);
  words[10001] = "changed";
  run_diff_snapshot(state, before, join_prose(words));
}
BENCHMARK(BM_DiffSnapshotOneWordChanged)->Unit(benchmark::kMillisecond);

void BM_DiffSnapshotTwoPercentChanged(benchmark::State& state) {
  std::vector<std::string> words = prose_words(20000, 2);
  const std::string before = join_prose(words);
  std::mt19937 random(3);
  for (int i = 0; i < 400; ++i) words[random() % words.size()] = "altered";
  run_diff_snapshot(state, before, join_prose(words));
}
BENCHMARK(BM_DiffSnapshotTwoPercentChanged)->Unit(benchmark::kMillisecond);

void BM_DiffSnapshotUnrelatedTexts(benchmark::State& state) {
  run_diff_snapshot(state, join_prose(prose_words(100000, 4)), join_prose(prose_words(100000, 5)));
}
BENCHMARK(BM_DiffSnapshotUnrelatedTexts)->Unit(benchmark::kMillisecond);

void BM_GetWritingGoalsSample(benchmark::State& state) {
  Project project = bench::build_sample_project();
  project.manifest.config.project_word_goal = 600000;
  project.manifest.config.deadline = Date::today_local().plus_days(30);
  Fixture fixture(std::move(project));
  for (auto _ : state) fixture.call(state, "get_writing_goals", json::Value::object());
}
BENCHMARK(BM_GetWritingGoalsSample)->Unit(benchmark::kMicrosecond);

// A binder nested 100,000 deep, as a hostile Scrivener project gives: the
// goals (and every other walk of the tree) stay linear in its size.
void BM_GetWritingGoalsDeepBinder(benchmark::State& state) {
  Project project = new_project(new_project_manifest("Deep", std::nullopt, "blank", "General"));
  std::optional<Uuid> parent = find_root(project, DocumentKind::DraftRoot);
  for (int level = 0; level < 100'000; ++level) {
    Document folder = new_document("Level", DocumentKind::Folder, parent);
    parent = add_document_at(project, std::move(folder), 0);
  }
  Document bottom = new_document("Bottom", DocumentKind::Document, parent);
  bottom.content.blocks = text_to_blocks("the deepest words");
  add_document_at(project, std::move(bottom), 0);
  Fixture fixture(std::move(project));
  for (auto _ : state) fixture.call(state, "get_writing_goals", json::Value::object());
  state.SetLabel("100,000 levels");
}
BENCHMARK(BM_GetWritingGoalsDeepBinder)->Unit(benchmark::kMillisecond);

void BM_GetWritingStatsTenYears(benchmark::State& state) {
  Project project = new_project(new_project_manifest("Book", std::nullopt, "blank", "General"));
  const Date today = Date::today_local();
  std::mt19937 random(6);
  for (int back = 0; back < 3653; ++back) {
    if (random() % 10 != 0) project.stats[today.plus_days(-back)] = {static_cast<std::uint32_t>(random() % 3000), static_cast<std::uint32_t>(random() % 500)};
  }
  Fixture fixture(std::move(project));
  std::size_t reply = 0;
  for (auto _ : state) reply = fixture.call(state, "get_writing_stats", json::Value::object());
  state.counters["reply_kB"] = static_cast<double>(reply) / 1e3;
}
BENCHMARK(BM_GetWritingStatsTenYears)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wrenmoor
