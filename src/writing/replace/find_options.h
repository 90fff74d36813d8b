#pragma once
// What a find or a replacement across the project looks for, and where.
#include <string>
#include <vector>

#include "json/read.h"
#include "json/uuid.h"
#include "json/value.h"

namespace wrenmoor {

struct FindOptions {
  std::string query;
  bool regex = false;
  bool case_sensitive = false;
  bool whole_word = false;
  bool in_text = true;
  bool in_titles = false;
  bool in_synopsis = false;
  bool in_notes = false;
  std::vector<Uuid> documents;  // empty: every document
};

// The `options` argument: `query` required, the rest defaulted when absent
// (a null is refused, as is anything but a list of ids in `documents`).
json::Result<FindOptions> read_find_options(const json::Value& v);

}  // namespace wrenmoor
