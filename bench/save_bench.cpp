// Saving and opening the sample project end to end, at 500,000 words (2,000
// documents) and at 2,000,000 words (8,000 documents). The save copies the
// project, serializes and compresses it, writes and flushes the temporary
// file while the loader checks the bytes, reads the file back, moves it into
// place, makes the local backup, hashes the result and writes the marker; the
// open loads, hashes and installs the file, writes the marker and the
// settings. Each open is timed beside `unzip -t` on the same file, in turns,
// so that a loaded machine slows both alike: open_to_unzip is the ratio of
// their medians.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/time_zone.h"
#include "sample_project.h"
#include "scratch_folder.h"
#include "settings/settings.h"
#include "state/app_state.h"
#include "state/open_project.h"
#include "storage/archive/save.h"
#include "state/session_save.h"

extern char** environ;

namespace wrenmoor {
namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

// The project files, in a folder of their own inside the benchmarks' scratch
// folder (where settings and backups go too, never the user's own).
struct Scratch {
  std::filesystem::path root;
  Scratch() {
    name_local_time_zone();  // as the programs do, before any thread
    root = bench::scratch_subfolder("save");
  }
};

Scratch& scratch() {
  static Scratch instance;
  return instance;
}

// One project file per size, opened in its own state.
struct Opened {
  std::filesystem::path path;
  AppState state;
};

Opened& opened(int words) {
  static std::map<int, std::unique_ptr<Opened>> all;
  auto& slot = all[words];
  if (!slot) {
    const std::filesystem::path path = scratch().root / ("Novel-" + std::to_string(words) + ".wmr");
    bench::SampleProjectShape shape;
    shape.chapters = words / (shape.scenes_per_chapter * shape.words_per_scene);
    if (!write_project_file(bench::build_sample_project(shape), path)) std::abort();
    Settings settings = default_settings();
    settings.sync.device_id = Uuid::new_v4();
    slot.reset(new Opened{path, AppState(std::move(settings))});
    if (!open_project_into_session(slot->state, path, false)) std::abort();
  }
  return *slot;
}

// `unzip -t -qq` on the file, as a reference that inflates and checks every entry.
double unzip_test_seconds(const std::filesystem::path& path) {
  const std::string file = path.string();
  char* argv[] = {const_cast<char*>("unzip"), const_cast<char*>("-tqq"), const_cast<char*>(file.c_str()), nullptr};
  const auto start = Clock::now();
  pid_t child = 0;
  if (posix_spawnp(&child, "unzip", nullptr, nullptr, argv, environ) != 0) return 0.0;
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds_since(start) : 0.0;
}

void BM_SaveOpenProject(benchmark::State& bench_state) {
  Opened& project = opened(static_cast<int>(bench_state.range(0)));
  std::vector<double> saves;
  for (auto _ : bench_state) {
    project.state.session->write()->dirty = true;
    const auto start = Clock::now();
    if (!save_open_project(project.state)) bench_state.SkipWithError("save failed");
    saves.push_back(seconds_since(start));
    bench_state.SetIterationTime(saves.back());
  }
  bench_state.counters["median_ms"] = median(saves) * 1e3;
  bench_state.SetLabel(std::to_string(std::filesystem::file_size(project.path) / 1024) + " KiB file");
}
BENCHMARK(BM_SaveOpenProject)->Arg(500'000)->Arg(2'000'000)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

void BM_OpenProjectIntoSession(benchmark::State& bench_state) {
  Opened& project = opened(static_cast<int>(bench_state.range(0)));
  std::vector<double> opens, unzips;
  for (auto _ : bench_state) {
    unzips.push_back(unzip_test_seconds(project.path));
    // Opened from the start screen: releasing the project open before is no part of it.
    project.state.session->write()->project.reset();
    const auto start = Clock::now();
    if (!open_project_into_session(project.state, project.path, false)) bench_state.SkipWithError("open failed");
    opens.push_back(seconds_since(start));
    bench_state.SetIterationTime(opens.back());
  }
  if (median(unzips) == 0.0) bench_state.SkipWithError("unzip -t did not run");
  bench_state.counters["median_ms"] = median(opens) * 1e3;
  bench_state.counters["unzip_t_ms"] = median(unzips) * 1e3;
  bench_state.counters["open_to_unzip"] = median(opens) / std::max(median(unzips), 1e-9);
}
BENCHMARK(BM_OpenProjectIntoSession)
    ->Arg(500'000)
    ->Arg(2'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(3.0);

}  // namespace
}  // namespace wrenmoor
