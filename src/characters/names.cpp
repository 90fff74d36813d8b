#include "characters/names.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include <unicode/uchar.h>

#include "base/lower_case.h"
#include "json/utf8.h"
#include "project/model/word_count.h"

namespace wrenmoor {

namespace {

constexpr bool no_empty_entries(auto const& list) {
  return std::none_of(list.begin(), list.end(), [](std::string_view s) { return s.empty(); });
}
static_assert(no_empty_entries(NAME_TITLES), "the title list has exactly its 76 entries");

// The word with its trailing full stops removed, in small letters: the form
// in which titles and articles are compared.
std::string title_key(std::string_view word) {
  while (!word.empty() && word.back() == '.') word.remove_suffix(1);
  return lower_case(word);
}

bool is_article(std::string_view word) {
  return std::ranges::find(NAME_ARTICLES, title_key(word)) != NAME_ARTICLES.end();
}

bool is_article_or_title(std::string_view word) {
  const std::string key = title_key(word);
  return std::ranges::find(NAME_ARTICLES, key) != NAME_ARTICLES.end() ||
         std::ranges::find(NAME_TITLES, key) != NAME_TITLES.end();
}

bool starts_with_uppercase(std::string_view word) {
  std::size_t i = 0;
  const std::optional<char32_t> first = next_code_point(word, i);
  return first && u_hasBinaryProperty(static_cast<UChar32>(*first), UCHAR_UPPERCASE);
}

std::string join(const std::vector<std::string_view>& words, std::size_t from) {
  std::string out;
  for (std::size_t i = from; i < words.size(); ++i) {
    if (i > from) out.push_back(' ');
    out.append(words[i]);
  }
  return out;
}

}  // namespace

std::vector<std::string_view> split_words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = std::string_view::npos;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t at = i;
    const std::optional<char32_t> c = next_code_point(text, i);
    const bool space = c && is_white_space(*c);
    if (space && start != std::string_view::npos) {
      words.push_back(text.substr(start, at - start));
      start = std::string_view::npos;
    } else if (!space && start == std::string_view::npos) {
      start = at;
    }
  }
  if (start != std::string_view::npos) words.push_back(text.substr(start));
  return words;
}

std::string join_words(std::string_view text) { return join(split_words(text), 0); }

std::string name_key(std::string_view text) { return lower_case(join_words(text)); }

std::vector<std::string> clean_aliases(std::string_view name, const std::vector<std::string>& aliases) {
  std::unordered_set<std::string> seen{name_key(name)};
  std::vector<std::string> kept;
  for (const std::string& alias : aliases) {
    std::string joined = join_words(alias);
    if (joined.empty()) continue;
    if (!seen.insert(lower_case(joined)).second) continue;
    kept.push_back(std::move(joined));
  }
  return kept;
}

std::vector<std::string> derive_short_name(std::string_view name) {
  const std::vector<std::string_view> words = split_words(name);
  if (words.size() < 2) return {};
  std::size_t first_kept = 0;
  while (first_kept < words.size() && is_article_or_title(words[first_kept])) ++first_kept;
  if (first_kept == words.size()) return {};

  const std::string_view candidate = words[first_kept];
  if (!starts_with_uppercase(candidate) || code_point_count(candidate) < 2) return {};
  const std::size_t remaining = words.size() - first_kept;
  // "La Dama de Blanco" is a name of its own, not "Dama de Blanco".
  if (is_article(words[0]) && remaining >= 2) return {};
  if (first_kept > 0 && remaining >= 2) return {join(words, first_kept), std::string(candidate)};
  return {std::string(candidate)};
}

std::vector<std::string> effective_aliases(const Document& character) {
  if (character.character && character.character->aliases) {
    return clean_aliases(character.title, *character.character->aliases);
  }
  return derive_short_name(character.title);
}

}  // namespace wrenmoor
