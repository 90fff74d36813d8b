#include "commands/spelling/spelling_commands.h"

#include <string>
#include <vector>

#include "commands/documents/project_access.h"
#include "commands/router.h"
#include "json/write.h"
#include "writing/spelling/personal_dictionary.h"
#include "writing/spelling/spell_check.h"
#include "writing/spelling/spell_languages.h"

namespace wrenmoor {

namespace {

Answer reply_spelling_info(const AppResult<std::string>& info) {
  if (!info) return reject(info.error());
  return *info;
}

Answer reply_texts(const AppResult<std::vector<std::string>>& texts) {
  if (!texts) return reject(texts.error());
  std::string out;
  json::Writer w(out);
  w.begin_array();
  for (const std::string& text : *texts) w.string(text);
  w.end_array();
  return out;
}

// Runs a change of the setting or the dictionary and answers SpellingInfo
// read under the same write lock.
template <class F>
Answer change_spelling(AppState& state, F&& change) {
  return reply_spelling_info(edit_open_project(state, [&](Project& project) -> AppResult<std::string> {
    change(project);
    return spelling_info_json(project);
  }));
}

Answer get_spelling(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  return reply_spelling_info(
      read_open_project(**state, [](const Project& project) -> AppResult<std::string> { return spelling_info_json(project); }));
}

Answer set_spell_language_command(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto language = ctx.args.text("language");
  if (!language) return std::unexpected(language.error());
  std::string stored = canonical_spell_setting(*language);
  return change_spelling(**state, [&](Project& project) { store_spell_language(project, std::move(stored)); });
}

Answer add_to_dictionary(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto word = ctx.args.text("word");
  if (!word) return std::unexpected(word.error());
  // A word that cannot be stored is refused before the lock, project or not.
  auto entry = dictionary_entry(*word);
  if (!entry) return reject(entry.error());
  return change_spelling(**state, [&](Project& project) { add_dictionary_word(project, std::move(*entry)); });
}

Answer remove_from_dictionary(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto word = ctx.args.text("word");
  if (!word) return std::unexpected(word.error());
  return change_spelling(**state, [&](Project& project) { remove_dictionary_word(project, *word); });
}

// What a spelling job copies under the read lock; the lock is released
// before any word is checked.
struct SpellingCopy {
  std::string setting;
  PersonalDictionary personal;
};

AppResult<SpellingCopy> copy_spelling(AppState& state, bool with_dictionary) {
  return read_open_project(state, [&](const Project& project) -> AppResult<SpellingCopy> {
    SpellingCopy copy{project.manifest.config.spell_language, {}};
    if (with_dictionary) copy.personal = project.dictionary;
    return copy;
  });
}

// Runs on a worker of the pool (the router's job); the shell delivers the
// answer on the window's thread.
Answer spell_check_task(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto words = ctx.args.texts("words");
  if (!words) return std::unexpected(words.error());
  auto copy = copy_spelling(**state, true);
  if (!copy) return reject(copy.error());
  return reply_texts(check_words(*words, copy->setting, copy->personal, builtin_dictionaries()));
}

Answer spell_suggest_task(CommandContext& ctx) {
  auto state = ctx.state();
  if (!state) return std::unexpected(state.error());
  auto word = ctx.args.text("word");
  if (!word) return std::unexpected(word.error());
  auto copy = copy_spelling(**state, false);
  if (!copy) return reject(copy.error());
  return reply_texts(suggest_words(*word, copy->setting, builtin_dictionaries()));
}

}  // namespace

void register_spelling_commands(CommandRouter& router) {
  router.add("get_spelling", get_spelling);
  router.add("set_spell_language", set_spell_language_command);
  router.add("add_to_dictionary", add_to_dictionary);
  router.add("remove_from_dictionary", remove_from_dictionary);
  router.add_on_pool("spell_check", spell_check_task);
  // A suggestion may keep its thread long after its answer (the checker
  // cannot be stopped): never on the threads the checks use.
  router.add_on_pool("spell_suggest", spell_suggest_task, PoolLane::Slow);
}

}  // namespace wrenmoor
