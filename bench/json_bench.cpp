// Writing and parsing a project-sized JSON text (about 500,000 words).
#include <benchmark/benchmark.h>

#include <string>

#include "json/value.h"
#include "json/write.h"

namespace {

using wrenmoor::json::Style;
using wrenmoor::json::Value;
using wrenmoor::json::Writer;

// 50,000 paragraphs of ten words, each with a mark and an attribute float.
Value sample_content() {
  // Builds the content as a tree of values, each block nested as paragraph, content, span and
  // marks, so that writing it has to walk objects, arrays, strings and numbers.
  Value blocks = Value::array();
  for (int i = 0; i < 50'000; ++i) {
    Value span = {{"text", "The quick brown fox jumps over the lazy dog again"},
                  {"marks", Value::array({Value{{"type", "bold"}}})}};
    Value block = {{"type", "paragraph"},
                   {"attrs", {{"align", "left"}, {"indent", 0.5}, {"line_height", 1.15}}},
                   {"content", Value::array({span})}};
    blocks.push_back(std::move(block));
  }
  return Value{{"blocks", std::move(blocks)}};
}

void BM_WriteParsedValueCompact(benchmark::State& state) {
  const Value content = sample_content();
  std::string out;
  for (auto _ : state) {
    // clear() keeps the buffer, so passes after the first write into memory that is already large
    // enough.
    out.clear();
    Writer(out, Style::Compact).value(content);
    benchmark::DoNotOptimize(out.data());
  }
  // The content does not change, so the size of the last output stands for that of each pass.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_WriteParsedValueCompact)->Unit(benchmark::kMillisecond);

// Writes straight through the Writer's calls with no value tree in between. These blocks have no
// marks or line height and are indented, so compare bytes per second with the compact benchmark,
// not times.
void BM_WriteStreamedPretty(benchmark::State& state) {
  std::string out;
  for (auto _ : state) {
    out.clear();
    Writer w(out, Style::Pretty);
    // The object and array opened here stay open across the loop and are closed after it; each
    // begin needs its matching end for the text to be valid JSON.
    w.begin_object().key("blocks").begin_array();
    for (int i = 0; i < 50'000; ++i) {
      w.begin_object().key("type").string("paragraph");
      w.key("attrs").begin_object().key("align").string("left").key("indent").f32(0.5f).end_object();
      w.key("content").begin_array().begin_object();
      w.key("text").string("The quick brown fox jumps over the lazy dog again");
      w.end_object().end_array().end_object();
    }
    w.end_array().end_object();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_WriteStreamedPretty)->Unit(benchmark::kMillisecond);

void BM_ParseProjectText(benchmark::State& state) {
  // The text is made once before the loop, so only parsing and releasing the parsed value are
  // timed.
  const std::string text = wrenmoor::json::to_string(sample_content());
  for (auto _ : state) {
    auto v = wrenmoor::json::parse(text);
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseProjectText)->Unit(benchmark::kMillisecond);

}  // namespace
