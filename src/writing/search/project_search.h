#pragma once
// The quick search of the "Search Project" popup: one row per document
// outside the Trash that holds the query, case-insensitively (full Unicode
// lower-casing), in its title, text, synopsis or notes.
#include <string>
#include <string_view>
#include <vector>

#include "json/uuid.h"
#include "project/model/project.h"

namespace wrenmoor {

inline constexpr std::size_t kSearchExcerptChars = 140;

struct SearchHit {
  Uuid document_id;
  std::string title;
  std::string kind;  // the kind's display name, lower-cased
  std::string excerpt;
  std::string field;  // "title", "content", "synopsis" or "notes"
};

// The query trimmed and lower-cased; empty when nothing is left, and then
// no search is needed.
std::string search_query(std::string_view query);

// The first field per document that holds `lowered_query` (from
// search_query, not empty), rows sorted by lower-cased title.
std::vector<SearchHit> search_project(const Project& project, std::string_view lowered_query);

// "…{window}…": up to 40 bytes before and 60 after the hit at bytes
// [hit_start, hit_end) of the lowered text, mapped back onto `text`.
std::string content_excerpt(std::string_view text, std::size_t hit_start, std::size_t hit_end);

std::string search_hits_json(const std::vector<SearchHit>& hits);

}  // namespace wrenmoor
