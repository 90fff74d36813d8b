#pragma once
// A word as the spell checker sees it: punctuation stripped from both ends
// and the typographic apostrophe (U+2019) written as U+0027.
#include <string>
#include <string_view>

namespace wrenmoor {

// Alphabetic, numeric (general category N), U+0027 or U+2019.
bool is_spell_word_char(char32_t c);

// The word without the non-word characters at either end, U+2019 replaced
// by U+0027. Empty when nothing is left.
std::string normalize_spell_word(std::string_view word);
// The same as a view: of `word` itself when nothing changes, else of
// `buffer`, which holds the changed form.
std::string_view normalize_spell_word(std::string_view word, std::string& buffer);

}  // namespace wrenmoor
