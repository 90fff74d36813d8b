#include "writing/spelling/personal_dictionary.h"

#include "json/utf8.h"
#include "json/write.h"
#include "project/model/word_count.h"
#include "writing/spelling/spell_word.h"

namespace wrenmoor {

namespace {

bool fits_dictionary(std::string_view entry) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < entry.size();) {
    auto c = next_code_point(entry, i);
    if (!c || is_white_space(*c) || ++chars > kMaxDictionaryWordChars) return false;
  }
  return chars > 0;
}

}  // namespace

AppResult<std::string> dictionary_entry(std::string_view word) {
  std::string entry = normalize_spell_word(word);
  if (!fits_dictionary(entry)) {
    return std::unexpected(AppError::invalid_name("cannot add " + echoed(word) + " to the dictionary"));
  }
  return entry;
}

void store_spell_language(Project& project, std::string stored) {
  project.manifest.config.spell_language = std::move(stored);
  project.manifest.modified_at = Timestamp::now();
}

void add_dictionary_word(Project& project, std::string entry) {
  project.dictionary.insert(std::move(entry));
  project.manifest.modified_at = Timestamp::now();
}

void remove_dictionary_word(Project& project, std::string_view word) {
  if (auto it = project.dictionary.find(std::string(word)); it != project.dictionary.end()) {
    project.dictionary.erase(it);
  }
  project.manifest.modified_at = Timestamp::now();
}

std::string spelling_info_json(const Project& project) {
  std::string out;
  json::Writer w(out);
  w.begin_object().key("language").string(project.manifest.config.spell_language).key("dictionary").begin_array();
  for (const std::string& word : project.dictionary) w.string(word);
  w.end_array().end_object();
  return out;
}

}  // namespace wrenmoor
