#include "characters/colours.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "base/ascii.h"
#include "characters/sheets.h"

namespace wrenmoor {

namespace {

// The card's colour in small letters when it is a valid one.
std::optional<std::string> own_colour(const Document& character) {
  if (!character.character || !is_valid_colour(character.character->color)) return std::nullopt;
  return ascii_lowercase(character.character->color);
}

}  // namespace

std::vector<std::string> assign_default_colours(std::span<const Document* const> characters) {
  std::array<std::size_t, CHARACTER_PALETTE.size()> uses{};
  for (const Document* character : characters) {
    const std::optional<std::string> colour = own_colour(*character);
    if (!colour) continue;
    const auto entry = std::find(CHARACTER_PALETTE.begin(), CHARACTER_PALETTE.end(), *colour);
    if (entry != CHARACTER_PALETTE.end()) ++uses[static_cast<std::size_t>(entry - CHARACTER_PALETTE.begin())];
  }

  std::vector<std::string> colours;
  colours.reserve(characters.size());
  for (const Document* character : characters) {
    if (std::optional<std::string> colour = own_colour(*character)) {
      colours.push_back(std::move(*colour));
      continue;
    }
    // min_element keeps the first of equal counts: the smallest index.
    const auto least = static_cast<std::size_t>(std::min_element(uses.begin(), uses.end()) - uses.begin());
    ++uses[least];
    colours.emplace_back(CHARACTER_PALETTE[least]);
  }
  return colours;
}

void ensure_character_colour(Project& project, const Uuid& id) {
  const std::vector<const Document*> characters = collect_character_sheets(project);
  const auto found =
      std::find_if(characters.begin(), characters.end(), [&](const Document* character) { return character->id == id; });
  if (found == characters.end()) return;
  std::string colour = std::move(assign_default_colours(characters)[static_cast<std::size_t>(found - characters.begin())]);

  Document& document = *project.find(id);
  if (!document.character) document.character = CharacterProfile{};
  // A colour already set stays, even one that is not valid.
  if (document.character->color.empty()) document.character->color = std::move(colour);
}

}  // namespace wrenmoor
