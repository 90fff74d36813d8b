#pragma once
// Which documents are characters, and the one order in which they are listed.
#include <string_view>
#include <vector>

#include "project/model/document.h"
#include "project/model/project.h"

namespace wrenmoor {

inline constexpr std::string_view CHARACTER_SHEET_KIND = "character";

// The documents outside the Trash whose sheet is of kind "character", earliest
// created first, equal times by id.
std::vector<const Document*> collect_character_sheets(const Project& project);

}  // namespace wrenmoor
