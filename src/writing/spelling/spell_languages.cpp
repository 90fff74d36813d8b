#include "writing/spelling/spell_languages.h"

#include <algorithm>

#include "project/model/word_count.h"

namespace wrenmoor {

std::string_view spell_language_code(SpellLanguage language) {
  return language == SpellLanguage::En ? "en" : "es";
}

std::vector<SpellLanguage> parse_spell_languages(std::string_view setting) {
  std::vector<SpellLanguage> languages;
  for (;;) {
    const std::size_t comma = setting.find(',');
    const std::string_view piece = trim_white_space(setting.substr(0, comma));
    if (piece.size() == 2) {
      std::string code(piece);
      for (char& c : code) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      }
      for (SpellLanguage language : {SpellLanguage::En, SpellLanguage::Es}) {
        if (code == spell_language_code(language) &&
            std::find(languages.begin(), languages.end(), language) == languages.end()) {
          languages.push_back(language);
        }
      }
    }
    if (comma == std::string_view::npos) break;
    setting.remove_prefix(comma + 1);
  }
  return languages;
}

std::string canonical_spell_setting(std::string_view setting) {
  std::string stored;
  for (SpellLanguage language : parse_spell_languages(setting)) {
    if (!stored.empty()) stored += ',';
    stored += spell_language_code(language);
  }
  return stored.empty() ? "off" : stored;
}

}  // namespace wrenmoor
