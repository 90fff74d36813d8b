#pragma once
// Finding across the project: the rows of the Find and Replace dialog,
// each with its identifier, field, context and replacement preview.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "project/model/project.h"
#include "writing/replace/find_options.h"
#include "writing/replace/search_fields.h"
#include "writing/replace/search_pattern.h"

namespace wrenmoor {

inline constexpr std::size_t kMaxFindRows = 5000;
inline constexpr std::size_t kFindContextChars = 40;
// A row shows at most this much of the matched text and of its replacement
// (then "…"), and a reply stops (truncated) before its rows take more than
// kMaxFindReplyBytes: a reply stays small however large the project is.
inline constexpr std::size_t kFindPreviewChars = 200;
inline constexpr std::size_t kMaxFindReplyBytes = std::size_t{4} << 20;

struct FindMatch {
  std::string id;  // "{document id}:{field key}:{byte offset}"
  Uuid document_id;
  std::string document_title;
  FieldKind field = FieldKind::Text;
  std::string before;
  std::string matched;
  std::optional<std::string> replacement;
  std::string after;
};

struct FindResult {
  std::vector<FindMatch> matches;
  std::size_t documents = 0;  // distinct documents of the listed rows
  bool truncated = false;     // a match beyond the row or size limit exists
};

// "{document id}:" as match identifiers begin.
std::string match_id_prefix(const Uuid& document_id);
// Appends "{field key}:{offset}" to a prefix.
void append_match_id(std::string& out, const SearchField& field, std::size_t offset);

AppResult<FindResult> find_matches(const Project& project, const FindOptions& options,
                                   const std::optional<std::string>& replacement, const SearchLimits& limits = {});

std::string find_result_json(const FindResult& result);

}  // namespace wrenmoor
