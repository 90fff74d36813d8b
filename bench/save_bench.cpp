// Saving and opening the 500,000-word sample project end to end: the save
// copies the project, serializes and compresses it, writes and flushes the
// temporary file, reads it back and loads it, moves it into place, makes the
// local backup, hashes the result and writes the marker; the open loads,
// hashes and installs the file, writes the marker and the settings.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "sample_project.h"
#include "scratch_folder.h"
#include "settings/settings.h"
#include "state/app_state.h"
#include "state/open_project.h"
#include "storage/archive/save.h"
#include "sync/session_save.h"

namespace wrenmoor {
namespace {

struct Scratch {
  std::filesystem::path project = bench::scratch_subfolder("save") / "Novel.wmr";
  Scratch() {
    if (!write_project_file(bench::build_sample_project(), project)) std::abort();
  }
};

Scratch& scratch() {
  static Scratch instance;
  return instance;
}

AppState& opened_state() {
  static AppState state = [] {
    Settings settings = default_settings();
    settings.sync.device_id = Uuid::new_v4();
    return AppState(std::move(settings));
  }();
  static const bool opened = open_project_into_session(state, scratch().project, false).has_value();
  if (!opened) std::abort();
  return state;
}

void BM_SaveOpenProject(benchmark::State& bench_state) {
  AppState& state = opened_state();
  for (auto _ : bench_state) {
    state.session->write()->dirty = true;
    if (!save_open_project(state)) bench_state.SkipWithError("save failed");
  }
  bench_state.SetLabel(std::to_string(std::filesystem::file_size(scratch().project) / 1024) + " KiB file");
}
BENCHMARK(BM_SaveOpenProject)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_OpenProjectIntoSession(benchmark::State& bench_state) {
  AppState& state = opened_state();
  for (auto _ : bench_state) {
    if (!open_project_into_session(state, scratch().project, false)) bench_state.SkipWithError("open failed");
  }
}
BENCHMARK(BM_OpenProjectIntoSession)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace wrenmoor
