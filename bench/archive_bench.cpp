// Writing (serialise + compress) and loading the 500,000-word, 2,000-document
// sample project as a project file in memory, and the size check that every
// added picture runs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "sample_project.h"
#include "storage/archive/archive_loader.h"
#include "storage/archive/archive_writer.h"
#include "storage/archive/project_limits.h"

namespace {

const wrenmoor::Project& sample() {
  static const wrenmoor::Project project = wrenmoor::bench::build_sample_project();
  return project;
}

void BM_WriteProjectArchive(benchmark::State& state) {
  std::size_t size = 0;
  for (auto _ : state) {
    auto bytes = wrenmoor::project_archive_bytes(sample());
    if (!bytes) std::abort();
    size = bytes->size();
    benchmark::DoNotOptimize(bytes->data());
  }
  state.counters["file_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_WriteProjectArchive)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadProjectArchive(benchmark::State& state) {
  const auto bytes = wrenmoor::project_archive_bytes(sample());
  if (!bytes) std::abort();
  for (auto _ : state) {
    auto project = wrenmoor::load_project_bytes(*bytes);
    if (!project || project->documents.size() != sample().documents.size()) std::abort();
    benchmark::DoNotOptimize(project->documents.size());
    state.PauseTiming();  // releasing the project is not part of the load
    project = wrenmoor::AppResult<wrenmoor::Project>{};
    state.ResumeTiming();
  }
  state.counters["file_bytes"] = static_cast<double>(bytes->size());
}
BENCHMARK(BM_LoadProjectArchive)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CheckProjectFits(benchmark::State& state) {
  for (auto _ : state) {
    if (!wrenmoor::check_project_fits(sample())) std::abort();
  }
}
BENCHMARK(BM_CheckProjectFits)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
