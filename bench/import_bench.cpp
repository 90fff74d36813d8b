// The Scrivener import: the RTF reader's speed on Scrivener's own texts, and
// a whole import (read, written as a project file and opened) of a generated
// project of 800 items holding 200,000 words and 20 pictures, and of one
// twice as large, which should take about twice the time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "../tests/import/scrivener/scriv_fixture.h"
#include "commands/import/import_commands.h"
#include "import/rtf/rtf_reader.h"
#include "scratch_folder.h"
#include "settings/settings.h"
#include "state/app_state.h"

namespace wrenmoor {
namespace {

constexpr const char* kWords[] = {"the", "river", "she", "whispered", "lantern", "across", "winter", "harbour",
                                  "caf\\'e9", "ma\\'f1ana", "and", "of", "silence", "footsteps", "door", "old"};

// Scrivener 3's RTF for `words` words: paragraphs of about 60 words, some
// bold and italic, curly quotes as Unicode escapes.
std::string scene_rtf(std::mt19937& random, int words) {
  std::string body;
  for (int i = 0; i < words; ++i) {
    if (i > 0 && i % 60 == 0) body += ".\\\n";
    else if (i > 0) body += ' ';
    const std::string word = kWords[random() % std::size(kWords)];
    switch (random() % 12) {
      case 0: body += "{\\b " + word + "}"; break;
      case 1: body += "{\\i " + word + "}"; break;
      case 2: body += "\\uc0\\u8220 " + word + "\\u8221 "; break;
      default: body += word;
    }
  }
  return testing::cocoa_rtf(body + ".");
}

// `items` binder items: one chapter folder and one picture for every 40,
// scenes of 263 words for the rest (200,000 words at 800 items).
std::filesystem::path write_sample(int items) {
  std::mt19937 random(20240501);
  testing::ScrivProject project;
  const int chapters = items / 40;
  const int scenes = items - 2 * chapters;
  project.items.push_back({.level = 0, .type = "DraftFolder", .title = "Draft"});
  for (int scene = 0; scene < scenes; ++scene) {
    if (scene % (scenes / chapters) == 0 && scene / (scenes / chapters) < chapters) {
      project.items.push_back({.level = 1, .type = "Folder", .title = "Chapter " + std::to_string(scene + 1)});
    }
    project.items.push_back({.level = 2,
                             .title = "Scene " + std::to_string(scene + 1),
                             .rtf = scene_rtf(random, 263),
                             .notes = "{\\rtf1 Check the timeline.}",
                             .synopsis = "What happens here."});
  }
  project.items.push_back({.level = 0, .type = "ResearchFolder", .title = "Research"});
  for (int picture = 0; picture < chapters; ++picture) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    for (int i = 0; i < 200'000; ++i) bytes.push_back(static_cast<char>(random()));
    project.items.push_back({.level = 1,
                             .type = "Image",
                             .title = "Picture " + std::to_string(picture + 1),
                             .media_extension = "png",
                             .media_bytes = std::move(bytes)});
  }
  return testing::write_scriv(bench::scratch_folder() / "scrivener", "Sample " + std::to_string(items), project);
}

void BM_RtfReader(benchmark::State& state) {
  std::mt19937 random(7);
  const std::string rtf = scene_rtf(random, 400'000);
  for (auto _ : state) benchmark::DoNotOptimize(rtf::read_rtf(rtf));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rtf.size()));
  state.SetLabel(std::to_string(rtf.size() / 1024) + " KiB");
}
BENCHMARK(BM_RtfReader)->Unit(benchmark::kMillisecond);

void BM_ImportScrivener(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  const std::filesystem::path source = write_sample(items);
  Settings settings = default_settings();
  settings.sync.device_id = Uuid::new_v4();
  AppState app(std::move(settings));
  const std::filesystem::path books = bench::scratch_folder() / "books";
  const std::filesystem::path target = books / ("Imported " + std::to_string(items) + ".wmr");
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(target);
    state.ResumeTiming();
    auto reply = import_scrivener(app, {source.string(), target.stem().string(), books.string()});
    if (!reply) state.SkipWithError(reply.error().text().c_str());
  }
  state.SetLabel(std::to_string(items) + " items");
}
BENCHMARK(BM_ImportScrivener)->Arg(800)->Arg(1600)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace wrenmoor
