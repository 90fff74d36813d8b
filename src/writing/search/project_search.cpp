#include "writing/search/project_search.h"

#include <algorithm>
#include <array>

#include "base/lower_case.h"
#include "json/write.h"
#include "project/model/binder.h"
#include "project/model/plain_text.h"
#include "project/model/word_count.h"
#include "writing/text/chars.h"
#include "writing/text/lowered_offsets.h"

namespace wrenmoor {

namespace {

constexpr std::size_t kExcerptBefore = 40;
constexpr std::size_t kExcerptAfter = 60;
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// The display names of the kinds ("DraftRoot" ...), lower-cased.
constexpr std::array<std::string_view, 6> kKindTexts = {"folder",     "document",  "draftroot",
                                                        "researchroot", "trashroot", "research"};

std::string_view kind_text(DocumentKind kind) { return kKindTexts[static_cast<std::size_t>(kind)]; }

// Reused buffers: each field is lowered into `lowered` and searched there.
class FieldScan {
 public:
  explicit FieldScan(std::string_view query) : query_(query) {}

  // The offset of the query in the lowered text, or npos.
  std::size_t find(std::string_view text) {
    lowered_.clear();
    append_lower_case(lowered_, text);
    return lowered_.find(query_);
  }

 private:
  std::string_view query_;
  std::string lowered_;
};

}  // namespace

std::string search_query(std::string_view query) { return lower_case(trim_white_space(query)); }

std::string content_excerpt(std::string_view text, std::size_t hit_start, std::size_t hit_end) {
  // The hit's place in the text as stored: lower-casing may change lengths.
  const std::size_t start = offset_before_lowering(text, hit_start, false);
  const std::size_t end = offset_before_lowering(text, hit_end, true);
  std::size_t from = floor_char_boundary(text, start >= kExcerptBefore ? start - kExcerptBefore : 0);
  std::size_t to = ceil_char_boundary(text, std::min(text.size(), end + kExcerptAfter));
  if (from > to) from = to;
  std::string out(kEllipsis);
  const std::size_t base = out.size();
  out += text.substr(from, to - from);
  std::replace(out.begin() + static_cast<std::ptrdiff_t>(base), out.end(), '\n', ' ');
  out += kEllipsis;
  return out;
}

std::vector<SearchHit> search_project(const Project& project, std::string_view lowered_query) {
  std::vector<SearchHit> hits;
  FieldScan scan(lowered_query);
  std::string plain;
  const std::optional<Uuid> trash = find_trash_root(project);
  SubtreeTest in_trash(project, trash);
  for (const auto& [id, document] : project.documents) {
    if (trash && in_trash.contains(id)) continue;
    std::string field, excerpt;
    if (scan.find(document.title) != std::string::npos) {
      field = "title";
    } else {
      plain.clear();
      append_plain_text(plain, document.content.blocks);
      if (const std::size_t hit = scan.find(plain); hit != std::string::npos) {
        field = "content";
        excerpt = content_excerpt(plain, hit, hit + lowered_query.size());
      } else if (scan.find(document.synopsis) != std::string::npos) {
        field = "synopsis";
        excerpt = std::string(take_chars(document.synopsis, kSearchExcerptChars));
      } else if (scan.find(document.notes) != std::string::npos) {
        field = "notes";
        excerpt = std::string(take_chars(document.notes, kSearchExcerptChars));
      } else {
        continue;
      }
    }
    hits.push_back(SearchHit{id, document.title, std::string(kind_text(document.kind)), std::move(excerpt),
                             std::move(field)});
  }
  sort_by_lowered_title(hits, [](const SearchHit& hit) -> const std::string& { return hit.title; });
  return hits;
}

std::string search_hits_json(const std::vector<SearchHit>& hits) {
  std::string out;
  json::Writer w(out);
  w.begin_array();
  for (const SearchHit& hit : hits) {
    w.begin_object();
    w.key("document_id").uuid(hit.document_id);
    w.key("title").string(hit.title);
    w.key("kind").string(hit.kind);
    w.key("in_trash").boolean(false);
    w.key("excerpt").string(hit.excerpt);
    w.key("field").string(hit.field);
    w.end_object();
  }
  w.end_array();
  return out;
}

}  // namespace wrenmoor
