#pragma once
// How often the manuscript names each character: the name forms of every
// live character (full name, aliases or short names, none shared by two
// characters), one search for all of them over each text document under the
// Manuscript root, and the rows of the characters panel.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/error.h"
#include "characters/mention_search.h"
#include "json/uuid.h"
#include "json/write.h"
#include "project/model/project.h"

namespace wrenmoor {

struct CharacterSummary {
  Uuid id;
  std::string name;
  std::string color;
  std::vector<std::string> aliases;
  std::vector<std::string> names;  // the forms counted, in registration order
  std::optional<Portrait> portrait;
  std::string role;
  std::uint64_t total = 0;
  std::vector<std::pair<Uuid, std::uint32_t>> by_document;  // documents with a mention, in search order
};

// Longest first by characters; equal lengths keep their order.
void sort_names_longest_first(std::vector<std::string>& forms);

// One row per live character, in their listing order. Never refused: a name
// the engine cannot take is counted plainly, and should the search still
// fail, the warning is logged and every count is zero (never a short count).
AppResult<std::vector<CharacterSummary>> count_character_mentions(const Project& project,
                                                                   const MentionSearchLimits& limits = {});

void write_character_summaries(json::Writer& w, const std::vector<CharacterSummary>& rows);

}  // namespace wrenmoor
