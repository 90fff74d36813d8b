// The model's costs on a 500,000-word, 2,000-document project: writing the
// documents in their stored form, reading them back (parse included), word
// counting and fingerprinting.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "json/value.h"
#include "json/write.h"
#include "project/model/document_json.h"
#include "project/model/fingerprint.h"
#include "project/model/plain_text.h"
#include "project/model/word_count.h"
#include "sample_project.h"

namespace wrenmoor {
namespace {

// Built on the first call and shared by the benchmarks below, which must therefore leave it
// unchanged. They call it before their timed loops, so the building is not measured.
const Project& sample() {
  static const Project project = bench::build_sample_project();
  return project;
}

// Each document's stored (pretty) entry, as the project file holds them.
const std::vector<std::string>& stored_entries() {
  // Filled once by the lambda and then kept, so both reading benchmarks work on the same texts
  // without serialising them again.
  static const std::vector<std::string> entries = [] {
    std::vector<std::string> out;
    for (const auto& [id, doc] : sample().documents) {
      std::string text;
      json::Writer w(text, json::Style::Pretty);
      write_document(w, doc);
      out.push_back(std::move(text));
    }
    return out;
  }();
  return entries;
}

// Sums the bytes of the texts, for turning passes over the entries into a throughput figure.
std::size_t total_size(const std::vector<std::string>& texts) {
  std::size_t n = 0;
  for (const auto& t : texts) n += t.size();
  return n;
}

void BM_WriteStoredDocuments(benchmark::State& state) {
  const Project& project = sample();
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Reset on each pass, so that after the loop it holds the size of one full pass, which is then
    // multiplied by the iterations.
    bytes = 0;
    for (const auto& [id, doc] : project.documents) {
      // A new string for each document, so its growth from empty is part of the measured cost.
      std::string text;
      json::Writer w(text, json::Style::Pretty);
      write_document(w, doc);
      bytes += text.size();
      benchmark::DoNotOptimize(text.data());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_WriteStoredDocuments)->Unit(benchmark::kMillisecond);

void BM_ReadStoredDocuments(benchmark::State& state) {
  const auto& entries = stored_entries();
  for (auto _ : state) {
    std::size_t read = 0;
    for (const std::string& text : entries) {
      auto value = json::parse(text);
      auto doc = document_from_value(*value);
      // Adds 1 for a document that was read and 0 for one that was not. The total must match the
      // number of entries, so a reader that rejects some input cannot pass for a fast one.
      read += doc.has_value();
      benchmark::DoNotOptimize(doc);
    }
    if (read != entries.size()) state.SkipWithError("a document did not read back");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * total_size(entries)));
}
BENCHMARK(BM_ReadStoredDocuments)->Unit(benchmark::kMillisecond);

// Only the typed reading, for comparison with the parse.
void BM_ReadParsedDocuments(benchmark::State& state) {
  // All entries are parsed before the loop and the values kept, which leaves only
  // document_from_value and the release of its result in the timing. The difference from
  // BM_ReadStoredDocuments is roughly the cost of the parse.
  std::vector<json::Value> values;
  for (const std::string& text : stored_entries()) values.push_back(*json::parse(text));
  for (auto _ : state) {
    for (const json::Value& v : values) {
      auto doc = document_from_value(v);
      benchmark::DoNotOptimize(doc);
    }
  }
}
BENCHMARK(BM_ReadParsedDocuments)->Unit(benchmark::kMillisecond);

void BM_WordCountProject(benchmark::State& state) {
  const Project& project = sample();
  std::uint64_t words = 0;
  for (auto _ : state) {
    // Starts again from zero on each pass, so the counter reports the words of one project, not
    // the sum over all iterations.
    words = 0;
    for (const auto& [id, doc] : project.documents) words += content_word_count(doc.content);
    benchmark::DoNotOptimize(words);
  }
  state.counters["words"] = static_cast<double>(words);
}
BENCHMARK(BM_WordCountProject)->Unit(benchmark::kMillisecond);

// count_words alone over the project's plain text, for its throughput.
void BM_CountWordsPlainText(benchmark::State& state) {
  // The plain text of all documents is joined into one string beforehand, so walking blocks and
  // spans is left out of the time.
  std::string text;
  for (const auto& [id, doc] : sample().documents) append_plain_text(text, doc.content.blocks);
  for (auto _ : state) benchmark::DoNotOptimize(count_words(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CountWordsPlainText)->Unit(benchmark::kMillisecond);

void BM_FingerprintDocuments(benchmark::State& state) {
  const Project& project = sample();
  for (auto _ : state) {
    // The fingerprints are folded together with XOR so that each result is used and the calls
    // cannot be dropped. The order of the documents does not affect the value.
    std::uint64_t all = 0;
    for (const auto& [id, doc] : project.documents) all ^= fingerprint_document(doc);
    benchmark::DoNotOptimize(all);
  }
}
BENCHMARK(BM_FingerprintDocuments)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wrenmoor
