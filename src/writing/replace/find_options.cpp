/*
 * Turns a JSON value into search options, accepting an object with named members or an array.
 * Values are read into a struct that already holds the defaults. Errors from reading the members
 * are returned first, then a missing query, then whatever finish() reports.
 */
#include "writing/replace/find_options.h"

#include <array>
#include <string_view>

#include "project/model/json_support.h"

namespace wrenmoor {

namespace {

// The query stands first; the array check below requires it as element 0.
constexpr std::array<std::string_view, 9> kFindOptionFields = {
    "query", "regex", "case_sensitive", "whole_word", "in_text", "in_titles", "in_synopsis", "in_notes", "documents"};

json::Result<std::vector<Uuid>> read_ids(const json::Value& v) { return json::read_vector(v, json::read_uuid); }

}  // namespace

json::Result<FindOptions> read_find_options(const json::Value& v) {
  auto r = json::StructReader::open(v, "FindOptions", kFindOptionFields);
  if (!r) return std::unexpected(std::move(r.error()));
  model_json::MemberReader in(*r, v);
  FindOptions o;
  bool has_query = false;
  // An absent query would look the same as an empty one in the struct, so its presence is recorded
  // separately for the object form.
  in.read("query", json::read_string, o.query, &has_query);
  in.read("regex", json::read_bool, o.regex);
  in.read("case_sensitive", json::read_bool, o.case_sensitive);
  in.read("whole_word", json::read_bool, o.whole_word);
  in.read("in_text", json::read_bool, o.in_text);
  in.read("in_titles", json::read_bool, o.in_titles);
  in.read("in_synopsis", json::read_bool, o.in_synopsis);
  in.read("in_notes", json::read_bool, o.in_notes);
  in.read("documents", read_ids, o.documents);
  WM_CHECK(in.result());
  if (r->is_array()) {
    WM_CHECK(model_json::require_elements(v, {0}, "struct FindOptions with 9 elements"));
  } else {
    WM_CHECK(model_json::require_members({{"query", has_query}}));
  }
  WM_CHECK(r->finish());
  return o;
}

}  // namespace wrenmoor
