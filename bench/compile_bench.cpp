// Compiling the 500,000-word sample project: the whole pipeline of one
// compile (selection, copies of the blocks, the item list and the writer)
// for each of the four formats, with the ebook preset's settings so that
// scene breaks are drawn and quotes styled. scripts/bench-compile runs these
// beside pandoc on the same manuscript; WRENMOOR_BENCH_MARKDOWN=<file>
// writes that manuscript for it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>

#include "compile/pipeline.h"
#include "compile/presets.h"
#include "sample_project.h"
#include "settings/settings.h"

namespace wrenmoor {
namespace {

const Project& sample() {
  static const Project project = bench::build_sample_project();
  return project;
}

CompileRequest ebook_request(CompileFormat format) {
  CompileRequest request;
  request.format = format;
  request.settings = compile_presets(default_settings())[2].settings;
  return request;
}

void BM_Compile(benchmark::State& state, CompileFormat format) {
  const Project& project = sample();
  const CompileRequest request = ebook_request(format);
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto out = compile_manuscript(project, request);
    if (!out) {
      state.SkipWithError(out.error().text().c_str());
      return;
    }
    bytes = out->size();
    benchmark::DoNotOptimize(out->data());
  }
  state.counters["output_bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));

  if (const char* path = std::getenv("WRENMOOR_BENCH_MARKDOWN"); path && format == CompileFormat::Markdown) {
    std::ofstream(path, std::ios::binary) << *compile_manuscript(project, request);
  }
}

BENCHMARK_CAPTURE(BM_Compile, PlainText, CompileFormat::Txt)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Compile, Markdown, CompileFormat::Markdown)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Compile, WebPage, CompileFormat::Html)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Compile, Epub, CompileFormat::Epub)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wrenmoor
