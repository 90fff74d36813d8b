#pragma once
// A deterministic project with a realistic vocabulary for the writing-tool
// benchmarks: 2,000 scenes of 250 words (500,000 words) drawn with a Zipf
// law from about 40,000 words of the built-in English word list, the most
// common English words first, about 3 % of them misspelled, with
// punctuation, curly quotes and apostrophes, and some marked spans.
#include <cstdint>
#include <string>
#include <vector>

#include "project/model/project.h"

namespace wrenmoor::bench {

struct VocabularyShape {
  int scenes = 2000;
  int words_per_scene = 250;
  // A word (kept out of the vocabulary) written this many times per scene,
  // for replacements with a known number of matches.
  std::string marker = "lantern";
  int markers_per_scene = 10;
  std::uint32_t seed = 20240611;
};

Project build_vocabulary_project(const VocabularyShape& shape = {});

// The distinct words of the project's text as the editor sends them to the
// spell check (runs of letters joined by inner apostrophes), in the order
// they first occur, at most `limit`, starting after the first `skip`.
std::vector<std::string> editor_words(const Project& project, std::size_t limit, std::size_t skip = 0);

}  // namespace wrenmoor::bench
