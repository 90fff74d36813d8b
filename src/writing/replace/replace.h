#pragma once
// Replacing across the project: every match, or those whose identifiers
// the caller passes. The whole call is planned first (every match found,
// every document to snapshot checked), so a refused call changes nothing;
// then each document whose text changes gets one snapshot, and the fields
// change in place, keeping the styling around each change.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "project/model/project.h"
#include "storage/archive/project_limits.h"
#include "writing/replace/find_options.h"
#include "writing/replace/search_pattern.h"

namespace wrenmoor {

struct ReplaceResult {
  std::uint64_t replaced = 0;
  std::vector<Uuid> documents;  // those that changed, in search order
};

// Replaces bytes [start, end) of the spans' joined text (picture spans
// count for nothing and stay in place). The replacement takes the marks of
// the first span it overlaps; empty spans are dropped.
void replace_in_spans(std::vector<Span>& spans, std::size_t start, std::size_t end, std::string_view replacement);

// Several such ranges, in text order and not overlapping, in one pass: the
// same result as replacing them one by one from the last to the first.
struct SpanEdit {
  std::size_t start = 0;
  std::size_t end = 0;
  std::string_view replacement;
};
void replace_ranges_in_spans(std::vector<Span>& spans, std::span<const SpanEdit> edits);

// "Before replacing “{first 40 characters of the query}”"
std::string before_replacing_name(std::string_view query);

// Refused, with nothing changed, when a changed document or a snapshot it
// takes would not fit the project file ("the project would be too large to
// save: …"). The caller holds the session's write lock and has refused a read-only or
// missing project. `ids` absent: every match is replaced.
AppResult<ReplaceResult> replace_in_project(Project& project, const FindOptions& options, std::string_view replacement,
                                            const std::optional<std::vector<std::string>>& ids,
                                            const SearchLimits& limits = {}, const ProjectLimits& project_limits = {});

std::string replace_result_json(const ReplaceResult& result);

}  // namespace wrenmoor
