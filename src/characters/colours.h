#pragma once
// The default colours of characters: a fixed palette handed out so that a
// character without a colour of its own gets the one used least.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/uuid.h"
#include "project/model/document.h"
#include "project/model/project.h"

namespace wrenmoor {

inline constexpr std::array<std::string_view, 12> CHARACTER_PALETTE = {
    "#c2475a", "#3c7cc0", "#c9981f", "#3f8f6b", "#8e6fbf", "#c7773b",
    "#2f9aa0", "#c060a1", "#7d9440", "#5a62c4", "#a0694a", "#5f8aa6",
};

// One colour per character, in the order given: its own colour in small
// letters when valid, else the palette colour used least so far.
std::vector<std::string> assign_default_colours(std::span<const Document* const> characters);

// Gives a live character whose card has no colour the one it is assigned,
// creating the card when there is none. Anything else is left alone.
void ensure_character_colour(Project& project, const Uuid& id);

}  // namespace wrenmoor
