// Reloading a project changed elsewhere, and describing and merging a
// conflict, on the 500,000-word sample: the other version has 200 documents
// changed, 100 of them also changed here.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "heap_count.h"
#include "project/model/binder.h"
#include "project/model/plain_text.h"
#include "sample_project.h"
#include "scratch_folder.h"
#include "settings/settings.h"
#include "state/app_state.h"
#include "storage/archive/archive_loader.h"
#include "storage/archive/save.h"
#include "sync/change_list.h"
#include "state/sync_conflict.h"
#include "sync/fingerprints.h"
#include "sync/merge/merge.h"
#include "state/sync_resolve.h"
#include "state/sync_reload.h"
#include "state/session_install.h"

namespace wrenmoor {
namespace {

constexpr int kChangedThere = 200;
constexpr int kChangedOnBoth = 100;

// The text documents in id order.
std::vector<Uuid> text_ids(const Project& project) {
  std::vector<Uuid> ids;
  for (const auto& [id, document] : project.documents)
    if (document.kind == DocumentKind::Document) ids.push_back(id);
  return ids;
}

// Documents `first`..`first + count` of `ids` get a new opening paragraph.
void rewrite(Project& project, const std::vector<Uuid>& ids, int first, int count, const std::string& words) {
  for (int i = first; i < first + count; ++i) {
    Document& document = *project.find(ids[static_cast<std::size_t>(i)]);
    document.content.blocks.front() = text_to_blocks(words).front();
    refresh_word_count(document);
  }
}

struct Versions {
  Project base = bench::build_sample_project();
  Project here = base;
  Project there = base;
  Versions() {
    const auto ids = text_ids(base);
    rewrite(there, ids, 0, kChangedThere, "Rewritten on the other computer.");
    rewrite(here, ids, 0, kChangedOnBoth, "Rewritten on this computer.");
  }
};

const Versions& versions() {
  static const Versions instance;
  return instance;
}

// The project file holds the other computer's version; settings and backups
// go to a scratch folder.
struct Scratch {
  std::filesystem::path project = bench::scratch_subfolder("sync") / "Novel.wmr";
  Scratch() {
    if (!write_project_file(versions().there, project)) std::abort();
  }
};

Scratch& scratch() {
  static Scratch instance;
  return instance;
}

AppState make_state() {
  Settings settings = default_settings();
  settings.sync.device_id = Uuid::new_v4();
  return AppState(std::move(settings));
}

// The session holds `project` as if the file it was loaded from had been
// the one on disk now, with the base's fingerprints as merge base.
void install_as_open(AppState& state, Project project, bool read_only) {
  auto file_state = read_file_state(scratch().project);
  if (!file_state) std::abort();
  install_session_project(*state.session->write(), std::move(project), compute_fingerprints(versions().base),
                          scratch().project, std::move(*file_state), read_only);
}

double milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// How long loading the project file takes by itself, for the figures
// "beyond the load".
std::chrono::steady_clock::duration timed_load() {
  const auto start = std::chrono::steady_clock::now();
  if (!load_project_file(scratch().project)) std::abort();
  return std::chrono::steady_clock::now() - start;
}

void BM_ReloadFromDisk(benchmark::State& bench_state) {
  AppState state = make_state();
  double beyond_load = 0;
  for (auto _ : bench_state) {
    bench_state.PauseTiming();
    install_as_open(state, versions().base, true);
    const auto load_time = timed_load();
    bench_state.ResumeTiming();

    const auto start = std::chrono::steady_clock::now();
    auto reloaded = reload_from_disk(state);
    const auto reload_time = std::chrono::steady_clock::now() - start;
    if (!reloaded || reloaded->changed.size() != kChangedThere) bench_state.SkipWithError("reload failed");
    beyond_load += milliseconds(reload_time - load_time);
  }
  bench_state.counters["beyond_load_ms"] = beyond_load / static_cast<double>(bench_state.iterations());
}
BENCHMARK(BM_ReloadFromDisk)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Describing and merging in memory, as the commands do once both versions
// are read: the fingerprints of both sides, the items, and the merge with a
// "both" for half of the documents changed on both sides.
void BM_DescribeAndMerge200(benchmark::State& bench_state) {
  const Versions& v = versions();
  const SyncFingerprints base = compute_fingerprints(v.base);
  MergeChoices choices;
  const auto ids = text_ids(v.base);
  for (int i = 0; i < kChangedOnBoth; i += 2) choices.documents[ids[static_cast<std::size_t>(i)]] = MergeChoice::Both;
  for (auto _ : bench_state) {
    bench_state.PauseTiming();
    Project here = v.here;
    Project there = v.there;
    bench_state.ResumeTiming();
    const SyncFingerprints here_prints = compute_side_fingerprints(here);
    // The other version's is the merge base after the merge, so members and all.
    const SyncFingerprints there_prints = compute_fingerprints(there);
    const auto items = build_conflict_items({here, here_prints}, {there, there_prints}, &base);
    if (items.size() != kChangedThere) bench_state.SkipWithError("unexpected items");
    Project merged =
        merge_versions(std::move(here), std::move(there), &base, items, choices, "Version from Desktop");
    benchmark::DoNotOptimize(merged);
    bench_state.PauseTiming();
    { Project released = std::move(merged); }
    bench_state.ResumeTiming();
  }
}
BENCHMARK(BM_DescribeAndMerge200)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two commands end to end in a read-only session (so without the save):
// reading the file again, describing, and merging.
void BM_GetAndResolveConflictWithoutSave(benchmark::State& bench_state) {
  AppState state = make_state();
  double beyond_load = 0;
  for (auto _ : bench_state) {
    bench_state.PauseTiming();
    install_as_open(state, versions().here, true);
    const auto load_time = timed_load();
    bench_state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    auto conflict = get_sync_conflict(state, std::nullopt);
    if (!conflict || conflict->items.size() != kChangedThere) bench_state.SkipWithError("describe failed");
    if (!resolve_sync_conflict(state, {}, "Version from Desktop")) bench_state.SkipWithError("resolve failed");
    beyond_load += milliseconds(std::chrono::steady_clock::now() - start - load_time);
  }
  bench_state.counters["beyond_load_ms"] = beyond_load / static_cast<double>(bench_state.iterations());
}
BENCHMARK(BM_GetAndResolveConflictWithoutSave)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The heap while the conflict is described and then held, against the heap
// that the open project takes.
void BM_PendingConflictMemory(benchmark::State& bench_state) {
  std::int64_t project_bytes = 0, peak = 0, held = 0;
  for (auto _ : bench_state) {
    AppState state = make_state();
    bench::start_heap_count();
    auto loaded = reload_project_file(scratch().project);
    if (!loaded) bench_state.SkipWithError("load failed");
    install_session_project(*state.session->write(), std::move(loaded->project), scratch().project,
                            std::move(loaded->file_state), false);
    project_bytes = bench::heap_live_bytes();
    bench::reset_heap_peak();
    if (!get_sync_conflict(state, std::nullopt)) bench_state.SkipWithError("describe failed");
    peak = bench::heap_peak_bytes();
    held = bench::heap_live_bytes();
    bench::stop_heap_count();
  }
  bench_state.counters["project_MB"] = static_cast<double>(project_bytes) / 1e6;
  bench_state.counters["held_MB"] = static_cast<double>(held) / 1e6;
  bench_state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
  bench_state.counters["peak_ratio"] = static_cast<double>(peak) / static_cast<double>(project_bytes);
}
BENCHMARK(BM_PendingConflictMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace wrenmoor
