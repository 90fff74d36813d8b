#pragma once
// The end of every text output: line feeds only, and exactly one at the end.
#include <string>

namespace wrenmoor {

// Carriage returns (alone or before a line feed) become single line feeds;
// trailing line feeds are cut to one (an empty text becomes one line feed).
void finish_text_output(std::string& out);

}  // namespace wrenmoor
