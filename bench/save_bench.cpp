// Saving and opening the 500,000-word sample project end to end: the save
// copies the project, serializes and compresses it, writes and flushes the
// temporary file, reads it back and loads it, moves it into place, makes the
// local backup, hashes the result and writes the marker; the open loads,
// hashes and installs the file, writes the marker and the settings.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "sample_project.h"
#include "settings/settings.h"
#include "state/app_state.h"
#include "state/open_project.h"
#include "storage/archive/save.h"
#include "sync/session_save.h"

namespace wrenmoor {
namespace {

// Settings and backups go to a scratch folder, never the user's own.
struct Scratch {
  std::filesystem::path root;
  std::filesystem::path project;
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wrenmoor-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    root = pattern;
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    project = root / "Novel.wmr";
    if (!write_project_file(bench::build_sample_project(), project)) std::abort();
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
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
