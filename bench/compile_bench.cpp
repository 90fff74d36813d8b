// Compiling the 500,000-word sample project: the whole pipeline of one
// compile (selection, copies of the blocks, the item list and the writer)
// for each of the six formats, with the ebook preset's settings so that
// scene breaks are drawn and quotes styled. scripts/bench-compile runs these
// beside pandoc and LibreOffice on the same manuscript;
// WRENMOOR_BENCH_MARKDOWN=<file> and WRENMOOR_BENCH_DOCX=<file> write that
// manuscript for them (WRENMOOR_BENCH_PDF=<file> and WRENMOOR_BENCH_PDF_EMBEDDED=<file> the PDFs,
// to compare builds).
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

// Compiles the sample until the timing settles; the last output is kept.
std::string run_compiles(benchmark::State& state, const CompileRequest& request) {
  const Project& project = sample();
  std::string last;
  for (auto _ : state) {
    auto out = compile_manuscript(project, request);
    if (!out) {
      state.SkipWithError(out.error().text().c_str());
      return {};
    }
    benchmark::DoNotOptimize(out->data());
    last = std::move(*out);
  }
  state.counters["output_bytes"] = static_cast<double>(last.size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * last.size()));
  return last;
}

// `header_text` beyond Windows-1252 makes the PDF embed font subsets.
void BM_Compile(benchmark::State& state, CompileFormat format, std::string_view header_text = "") {
  CompileRequest request = ebook_request(format);
  request.settings.header_text = header_text;
  const std::string out = run_compiles(state, request);
  const char* keep = std::getenv(format == CompileFormat::Markdown ? "WRENMOOR_BENCH_MARKDOWN"
                                  : format == CompileFormat::Docx   ? "WRENMOOR_BENCH_DOCX"
                                  : format != CompileFormat::Pdf    ? "WRENMOOR_BENCH_NONE"
                                  : header_text.empty()             ? "WRENMOOR_BENCH_PDF"
                                                                    : "WRENMOOR_BENCH_PDF_EMBEDDED");
  if (keep && !out.empty()) std::ofstream(keep, std::ios::binary) << out;
}

BENCHMARK_CAPTURE(BM_Compile, PlainText, CompileFormat::Txt)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Compile, Markdown, CompileFormat::Markdown)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Compile, WebPage, CompileFormat::Html)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Compile, Epub, CompileFormat::Epub)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Compile, Word, CompileFormat::Docx)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Compile, Pdf, CompileFormat::Pdf)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Compile, PdfEmbeddedFonts, CompileFormat::Pdf, "\xC5\x81\xC3\xB3" "d\xC5\xBA")  // "Łódź"
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wrenmoor
