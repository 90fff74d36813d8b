#pragma once
// What the paged formats (Word and PDF) print alike: the manuscript title
// page's rounded word count, the running head's surname, and which
// paragraph styles are centred.
#include <cstdint>
#include <string>
#include <string_view>

#include "compile/job.h"

namespace wrenmoor {

// "About {} words" shows this: 0 stays 0; below 1,000 the nearest hundred
// (halves up, at least 100); from 1,000 the nearest thousand (halves up);
// digits grouped in threes with ",".
std::string about_word_count(std::uint64_t words);

// The sum of the entries' stored word counts.
std::uint64_t manuscript_word_total(const CompileJob& job);

// The last white-space-separated word of the author; empty when none.
std::string_view author_surname(const CompileJob& job);

// "title", "subtitle", "centered" and "caption" paragraphs are centred.
bool is_centring_style(const ParaAttrs& attrs);

}  // namespace wrenmoor
