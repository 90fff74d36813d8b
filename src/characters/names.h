#pragma once
// The names a character goes by: its name with the white space tidied, the
// comparison key of a name, the alias list as stored, and the short forms
// derived from a name by skipping leading titles and articles.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "project/model/document.h"

namespace wrenmoor {

inline constexpr std::array<std::string_view, 5> NAME_ARTICLES = {"el", "la", "los", "las", "the"};

// Compared in small letters and without trailing full stops.
inline constexpr std::array<std::string_view, 76> NAME_TITLES = {
    // Spanish
    "don", "doña", "sr", "sra", "srta", "señor", "señora", "señorita", "dr", "dra", "doctor", "doctora", "rey",
    "reina", "príncipe", "princesa", "duque", "duquesa", "conde", "condesa", "marqués", "marquesa", "barón",
    "baronesa", "capitán", "capitana", "comandante", "coronel", "general", "teniente", "sargento", "inspector",
    "inspectora", "padre", "madre", "fray", "sor", "san", "santa", "tío", "tía", "abuelo", "abuela", "profesor",
    "profesora",
    // English
    "mr", "mrs", "ms", "miss", "sir", "lord", "lady", "king", "queen", "prince", "princess", "duke", "duchess",
    "count", "countess", "baron", "baroness", "captain", "commander", "colonel", "lieutenant", "sergeant",
    "detective", "father", "mother", "saint", "st", "uncle", "aunt", "professor", "prof"};

// The pieces of the text between runs of Unicode white space.
std::vector<std::string_view> split_words(std::string_view text);

// The words of the text joined by single spaces.
std::string join_words(std::string_view text);

// The comparison key of a name: its words joined by single spaces, in small
// letters.
std::string name_key(std::string_view text);

// The alias list as stored: words tidied, empty ones and repeats (by key,
// the name itself included) dropped, the user's capitals kept.
std::vector<std::string> clean_aliases(std::string_view name, const std::vector<std::string>& aliases);

// Zero, one or two short forms of a name: "Don Tomás de la Vega" gives
// "Tomás de la Vega" and "Tomás", "John Smith" gives "John".
std::vector<std::string> derive_short_name(std::string_view name);

// The aliases a character shows: its cleaned list when its card has one,
// else the short forms of its name.
std::vector<std::string> effective_aliases(const Document& character);

}  // namespace wrenmoor
