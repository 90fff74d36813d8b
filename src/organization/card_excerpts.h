#pragma once
// What a corkboard card without a synopsis shows: the start of its text,
// worked out here so that a board asks for all its cards in one call and
// never receives whole documents.
#include <cstddef>
#include <string>
#include <vector>

#include "json/uuid.h"
#include "json/write.h"
#include "project/model/project.h"
#include "project/model/rich_text.h"

namespace wrenmoor {

// The longest excerpt, in characters.
inline constexpr std::size_t kCardExcerptChars = 400;

// The text's non-blank blocks, each on a line of its own (a code block its
// text, a list all its items' spans, any other block its spans, joined
// without separators), cut to kCardExcerptChars characters.
std::string card_excerpt(const RichDoc& content);

struct CardExcerpt {
  Uuid id;
  std::string text;
  bool operator==(const CardExcerpt&) const = default;
};

// The excerpts of the documents asked for, in the order asked; an id that
// names no document is left out.
std::vector<CardExcerpt> card_excerpts(const Project& project, const std::vector<Uuid>& ids);

// One object: each id's text under its id.
void write_card_excerpts(json::Writer& w, const std::vector<CardExcerpt>& excerpts);

}  // namespace wrenmoor
