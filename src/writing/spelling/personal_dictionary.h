#pragma once
// The project's spelling setting and personal dictionary: what may go into
// the dictionary, the changes, and the SpellingInfo reply.
#include <string>
#include <string_view>

#include "base/error.h"
#include "project/model/project.h"

namespace wrenmoor {

inline constexpr std::size_t kMaxDictionaryWordChars = 64;

// The word as the dictionary stores it (normalised, case kept), or
// InvalidName "cannot add {word} to the dictionary" when it is empty, longer
// than 64 characters or holds white space.
AppResult<std::string> dictionary_entry(std::string_view word);

// Each change stamps the project's modification time, also when nothing
// ended up different.
// `stored` is the canonical setting (canonical_spell_setting).
void store_spell_language(Project& project, std::string stored);
void add_dictionary_word(Project& project, std::string entry);
void remove_dictionary_word(Project& project, std::string_view word);

// {"language": the stored setting, "dictionary": the words in byte order}
std::string spelling_info_json(const Project& project);

}  // namespace wrenmoor
