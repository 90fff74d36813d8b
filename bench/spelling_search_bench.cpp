// The writing tools on the 500,000-word vocabulary project: spelling
// batches against nuspell's own rate, the first answer with the dictionary
// load, find and replace across the project, and the search per keystroke.
#include <benchmark/benchmark.h>

#include <nuspell/dictionary.hxx>

#include <algorithm>
#include <chrono>
#include <cstdint>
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
    // Words never judged before: nothing is known of them yet.
    state.PauseTiming();
    dictionaries.judged().clear();
    state.ResumeTiming();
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

nuspell::Dictionary load_nuspell(SpellLanguage language) {
  const DictionaryTexts texts = builtin_dictionary_texts(language);
  std::ispanstream aff(std::span<const char>(texts.aff.data(), texts.aff.size()));
  std::ispanstream dic(std::span<const char>(texts.dic.data(), texts.dic.size()));
  nuspell::Dictionary dictionary;
  dictionary.load_aff_dic(aff, dic);
  return dictionary;
}

// A 10,000-word chapter (40 scenes of the vocabulary) as the editor sends it:
// its distinct words in batches of at most 2,000.
const std::vector<std::vector<std::string>>& chapter_batches() {
  static const std::vector<std::vector<std::string>> batches = [] {
    bench::VocabularyShape shape;
    shape.scenes = 40;
    const std::vector<std::string> words = bench::editor_words(bench::build_vocabulary_project(shape), SIZE_MAX);
    std::vector<std::vector<std::string>> out;
    for (std::size_t at = 0; at < words.size(); at += kBatch) {
      out.emplace_back(words.begin() + static_cast<std::ptrdiff_t>(at),
                       words.begin() + static_cast<std::ptrdiff_t>(std::min(words.size(), at + kBatch)));
    }
    return out;
  }();
  return batches;
}

std::size_t chapter_words() {
  std::size_t n = 0;
  for (const auto& b : chapter_batches()) n += b.size();
  return n;
}

// nuspell asked directly about every word of the chapter, once: the time
// of the quickest of five rounds, in seconds.
double nuspell_chapter_seconds() {
  static const double seconds = [] {
    const nuspell::Dictionary dictionary = load_nuspell(SpellLanguage::En);
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
      const auto start = std::chrono::steady_clock::now();
      std::size_t rejected = 0;
      for (const auto& b : chapter_batches()) {
        for (const std::string& word : b) rejected += dictionary.spell(word) ? 0 : 1;
      }
      benchmark::DoNotOptimize(rejected);
      best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
  }();
  return seconds;
}

// The chapter checked as the editor checks it, first with nothing judged yet
// (`again` false), then again after a pause (the verdicts are kept), beside
// nuspell called directly on the same words: x_nuspell is how many times
// nuspell's own rate the check runs at.
void BM_ChapterCheck(benchmark::State& state, bool again) {
  DictionarySlots& dictionaries = builtin_dictionaries();
  const PersonalDictionary personal = {"Wrenmoor"};
  const double nuspell = nuspell_chapter_seconds();
  for (const auto& b : chapter_batches()) benchmark::DoNotOptimize(check_words(b, "en", personal, dictionaries));
  double total = 0;
  for (auto _ : state) {
    if (!again) {
      state.PauseTiming();
      dictionaries.judged().clear();
      state.ResumeTiming();
    }
    const auto start = std::chrono::steady_clock::now();
    for (const auto& b : chapter_batches()) {
      auto misspelled = check_words(b, "en", personal, dictionaries);
      benchmark::DoNotOptimize(misspelled);
    }
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * chapter_words()));
  state.counters["words"] = static_cast<double>(chapter_words());
  state.counters["nuspell_ms"] = nuspell * 1000;
  state.counters["x_nuspell"] = nuspell / (total / static_cast<double>(state.iterations()));
}
BENCHMARK_CAPTURE(BM_ChapterCheck, first, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChapterCheck, again, true)->Unit(benchmark::kMillisecond);

// Words that make the checker work longest: all capitals (tried in several
// letter cases), random letters (nothing close, so the whole word list is
// compared) and accented letters, at the 64-byte limit, in both languages.
// Each call asks about a word never asked before, so nothing kept helps.
std::string slow_word(std::size_t n) {
  std::string word;
  std::uint32_t x = static_cast<std::uint32_t>(n) * 2654435761u + 1;
  const auto next = [&] { return x = x * 1664525u + 1013904223u; };
  switch (n % 3) {
    case 0:
      while (word.size() < kMaxSuggestWordBytes) word += static_cast<char>('A' + next() % 26);
      break;
    case 1:
      while (word.size() < kMaxSuggestWordBytes) word += static_cast<char>('a' + next() % 26);
      break;
    default:
      while (word.size() + 2 <= kMaxSuggestWordBytes) {
        word += next() % 2 ? "\xC3\xA1" : "a";
        word += static_cast<char>('b' + next() % 20);
      }
  }
  return word;
}

void BM_SpellSuggestWorstCase(benchmark::State& state) {
  DictionarySlots& dictionaries = builtin_dictionaries();
  dictionaries.load_dictionary(SpellLanguage::En);
  dictionaries.load_dictionary(SpellLanguage::Es);
  std::size_t n = 0, answered = 0;
  double worst = 0;
  for (auto _ : state) {
    const std::string word = slow_word(n++);
    const auto start = std::chrono::steady_clock::now();
    auto suggestions = suggest_words(word, "es,en", dictionaries);
    worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    answered += suggestions && !suggestions->empty() ? 1 : 0;
    benchmark::DoNotOptimize(suggestions);
  }
  state.counters["worst_ms"] = worst;
  state.counters["with_suggestions_pct"] = static_cast<double>(answered * 100) / static_cast<double>(n);
}
BENCHMARK(BM_SpellSuggestWorstCase)->Unit(benchmark::kMillisecond)->Iterations(60);

// The same words asked of nuspell directly, with no budget: what one such
// call costs the thread that makes it.
void BM_NuspellSuggestSameWords(benchmark::State& state) {
  static const nuspell::Dictionary en = load_nuspell(SpellLanguage::En);
  static const nuspell::Dictionary es = load_nuspell(SpellLanguage::Es);
  std::size_t n = 0;
  for (auto _ : state) {
    const std::string word = slow_word(n++);
    std::vector<std::string> out;
    es.suggest(word, out);
    en.suggest(word, out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_NuspellSuggestSameWords)->Unit(benchmark::kMillisecond)->Iterations(6);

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
  explicit Commands(Project project) : state(default_settings()), pool(1), router(&state, app, pool, &slow_pool) {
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
  WorkerPool slow_pool{2};
  CommandRouter router;
};

// A one-word spell_check sent right after eight suggestions for the slowest
// words: how long the check waits for its answer.
void BM_SpellCheckBehindSuggestions(benchmark::State& state) {
  Project project = vocabulary_project();
  project.manifest.config.spell_language = "es,en";
  Commands commands(std::move(project));
  const json::Value check = {{"words", {"wrold"}}};
  commands.call("spell_check", check, state);  // the dictionaries are loaded
  std::size_t n = 1000;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 8; ++i) {
      commands.router.dispatch(CommandCall("spell_suggest", json::Value{{"word", slow_word(n++)}}, [](Answer) {}));
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(commands.call("spell_check", check, state));
  }
}
BENCHMARK(BM_SpellCheckBehindSuggestions)->Unit(benchmark::kMillisecond)->Iterations(20);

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
