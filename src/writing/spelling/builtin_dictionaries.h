#pragma once
// The Hunspell affix and word-list texts compiled into the program
// (generated at build time by cmake/Dictionaries.cmake).
#include <string_view>

#include "writing/spelling/spell_languages.h"

namespace wrenmoor {

struct DictionaryTexts {
  std::string_view aff;
  std::string_view dic;
};

DictionaryTexts builtin_dictionary_texts(SpellLanguage language);

}  // namespace wrenmoor
