#pragma once
// The spelling languages a project's setting names.
#include <string>
#include <string_view>
#include <vector>

namespace wrenmoor {

enum class SpellLanguage { En, Es };

inline constexpr std::size_t kSpellLanguageCount = 2;

std::string_view spell_language_code(SpellLanguage language);

// The languages of a setting text in the order of first mention: pieces
// between commas, trimmed and with ASCII letters lower-cased, kept when
// exactly "en" or "es". "off", empty and unknown texts name none.
std::vector<SpellLanguage> parse_spell_languages(std::string_view setting);

// The stored form of a setting: the codes joined by "," or "off".
std::string canonical_spell_setting(std::string_view setting);

}  // namespace wrenmoor
