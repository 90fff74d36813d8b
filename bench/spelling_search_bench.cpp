// The writing tools on the 500,000-word vocabulary project: spelling
// batches against nuspell's own rate, the first answer with the dictionary
// load, find and replace across the project, and the search per keystroke.
#include <benchmark/benchmark.h>

#include <nuspell/dictionary.hxx>

#include <future>
#include <memory>
#include <spanstream>
#include <string>
#include <vector>

#include "base/worker_pool.h"
#include "commands/all_commands.h"
#include "commands/call.h"
#include "commands/router.h"
#include "json/value.h"
#include "platform/dialogs.h"
#include "settings/settings.h"
#include "state/app_state.h"
#include "vocabulary_project.h"
#include "writing/spelling/builtin_dictionaries.h"
#include "writing/spelling/dictionaries.h"
#include "writing/spelling/spell_check.h"

namespace wrenmoor {
namespace {

constexpr std::size_t kBatch = 2000;

const Project& vocabulary_project() {
  static const Project project = bench::build_vocabulary_project();
  return project;
}

// A batch as an editor sends it: distinct words it has not asked before.
const std::vector<std::string>& batch() {
  static const std::vector<std::string> words = bench::editor_words(vocabulary_project(), kBatch, 5000);
  return words;
}

void BM_SpellCheckBatch(benchmark::State& state, const char* setting) {
  DictionarySlots& dictionaries = builtin_dictionaries();
  const PersonalDictionary personal = {"Wrenmoor"};
  std::size_t reported = 0;
  for (auto _ : state) {
    auto misspelled = check_words(batch(), setting, personal, dictionaries);
    reported = misspelled->size();
    benchmark::DoNotOptimize(misspelled);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * batch().size()));
  state.counters["misspelled_pct"] = static_cast<double>(reported * 100 / batch().size());
}
BENCHMARK_CAPTURE(BM_SpellCheckBatch, en, "en")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SpellCheckBatch, es_en, "es,en")->Unit(benchmark::kMillisecond);

// nuspell alone over the same words: the rate a check must at least keep.
void BM_NuspellSameWords(benchmark::State& state) {
  const DictionaryTexts texts = builtin_dictionary_texts(SpellLanguage::En);
  std::ispanstream aff(std::span<const char>(texts.aff.data(), texts.aff.size()));
  std::ispanstream dic(std::span<const char>(texts.dic.data(), texts.dic.size()));
  nuspell::Dictionary dictionary;
  dictionary.load_aff_dic(aff, dic);
  std::size_t rejected = 0;
  for (auto _ : state) {
    rejected = 0;
    for (const std::string& word : batch()) rejected += dictionary.spell(word) ? 0 : 1;
    benchmark::DoNotOptimize(rejected);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * batch().size()));
  state.counters["misspelled_pct"] = static_cast<double>(rejected * 100 / batch().size());
}
BENCHMARK(BM_NuspellSameWords)->Unit(benchmark::kMillisecond);

// The first spell_check of a process: the dictionary is parsed first.
void BM_SpellCheckFirstAnswer(benchmark::State& state, const char* setting) {
  for (auto _ : state) {
    DictionarySlots fresh([](SpellLanguage language) {
      const DictionaryTexts texts = builtin_dictionary_texts(language);
      return make_hunspell_checker(texts.aff, texts.dic);
    });
    auto misspelled = check_words(batch(), setting, {}, fresh);
    benchmark::DoNotOptimize(misspelled);
  }
}
BENCHMARK_CAPTURE(BM_SpellCheckFirstAnswer, en, "en")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_SpellCheckFirstAnswer, es_en, "es,en")->Unit(benchmark::kMillisecond)->Iterations(5);

class BenchApp : public AppHandle {
 public:
  Dialogs& dialogs() override { return dialogs_; }
  void exit(int) override {}
  QueuedDialogs dialogs_;
};

// The router with every command over a session holding the project.
struct Commands {
  explicit Commands(Project project) : state(default_settings()), pool(1), router(&state, app, pool) {
    state.session->write()->project = std::move(project);
    register_all_commands(router);
  }

  // The reply; a refusal ends the run.
  std::string call(const std::string& name, const json::Value& args, benchmark::State& bench_state) {
    std::promise<Answer> answered;
    auto future = answered.get_future();
    router.dispatch(CommandCall(name, args, [&](Answer a) { answered.set_value(std::move(a)); }));
    Answer answer = future.get();
    if (!answer) {
      bench_state.SkipWithError(answer.error().value.c_str());
      return {};
    }
    return std::move(*answer);
  }

  AppState state;
  BenchApp app;
  WorkerPool pool;
  CommandRouter router;
};

void BM_FindInProject(benchmark::State& state, const char* query, bool regex) {
  Commands commands(vocabulary_project());
  const json::Value args = {{"options", {{"query", query}, {"regex", regex}}}};
  std::size_t bytes = 0;
  for (auto _ : state) bytes = commands.call("find_in_project", args, state).size();
  state.counters["reply_kb"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK_CAPTURE(BM_FindInProject, literal_no_match, "qzxv harbour", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindInProject, row_cap, "the", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindInProject, regex_no_match, "\\bqu\\w*zz\\b", true)->Unit(benchmark::kMillisecond);

// Every marker word (10 per scene, about 20,000) replaced, snapshots of all
// 2,000 scenes included; each round replaces back what the last one wrote.
void BM_ReplaceInProject(benchmark::State& state) {
  Commands commands(vocabulary_project());
  const json::Value forth = {{"options", {{"query", "lantern"}, {"whole_word", true}}}, {"replacement", "lamplight"}};
  const json::Value back = {{"options", {{"query", "lamplight"}, {"whole_word", true}}}, {"replacement", "lantern"}};
  bool forward = true;
  std::string reply;
  std::size_t snapshots = 0;
  for (auto _ : state) {
    reply = commands.call("replace_in_project", forward ? forth : back, state);
    forward = !forward;
    state.PauseTiming();
    {
      auto session = commands.state.session->write();
      snapshots = session->project->snapshots.size();
      session->project->snapshots.clear();
    }
    state.ResumeTiming();
  }
  if (auto parsed = json::parse(reply)) state.counters["replaced"] = (*parsed)["replaced"].get<double>();
  state.counters["snapshots"] = static_cast<double>(snapshots);
}
BENCHMARK(BM_ReplaceInProject)->Unit(benchmark::kMillisecond);

// The Search Project popup sends every change of its field.
void BM_SearchProjectKeystroke(benchmark::State& state, const char* query) {
  Commands commands(vocabulary_project());
  const json::Value args = {{"query", query}};
  std::size_t bytes = 0;
  for (auto _ : state) bytes = commands.call("search_project", args, state).size();
  state.counters["reply_kb"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK_CAPTURE(BM_SearchProjectKeystroke, word, "lante")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchProjectKeystroke, no_match, "qzxv harb")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wrenmoor
