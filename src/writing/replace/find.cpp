/*
 * Searches the chosen documents field by field and turns each match into a display row with its
 * identifier, context and previews. One pattern serves the whole search, and the first match that
 * would break the row or byte limit ends it for all remaining fields and documents. The identifier
 * helpers are public because a replacement must build the same strings to recognise the rows a
 * user picked. The result is then written as JSON in the order the matches were found.
 */
#include "writing/replace/find.h"

#include "json/write.h"
#include "writing/text/chars.h"

namespace wrenmoor {

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// A context piece with its line feeds shown as spaces.
void append_context(std::string& out, std::string_view piece) {
  // Only the bytes added by this call are rewritten. Going byte by byte is enough, as a line feed
  // byte never occurs inside a longer UTF-8 character.
  const std::size_t base = out.size();
  out += piece;
  for (std::size_t i = base; i < out.size(); ++i) {
    if (out[i] == '\n') out[i] = ' ';
  }
}

std::string context_before(std::string_view text, std::size_t start) {
  const std::string_view head = text.substr(0, start);
  const std::string_view kept = last_chars(head, kFindContextChars);
  std::string out;
  // The ellipsis goes on the side away from the match, and only when text was really cut off
  // there.
  if (kept.size() < head.size()) out += kEllipsis;
  append_context(out, kept);
  return out;
}

std::string context_after(std::string_view text, std::size_t end) {
  const std::string_view tail = text.substr(end);
  const std::string_view kept = take_chars(tail, kFindContextChars);
  std::string out;
  append_context(out, kept);
  if (kept.size() < tail.size()) out += kEllipsis;
  return out;
}

// At most kFindPreviewChars of a text, then "…" when there was more.
std::string preview(std::string_view text) {
  const std::string_view kept = take_chars(text, kFindPreviewChars);
  std::string out(kept);
  if (kept.size() < text.size()) out += kEllipsis;
  return out;
}

// Roughly what a row adds to the reply.
std::size_t row_bytes(const FindMatch& row) {
  constexpr std::size_t kMembers = 160;  // member names, the id, quotes and commas
  // A missing replacement counts as zero. Lengths are taken before JSON escaping, so the written
  // reply can be larger than this estimate.
  return kMembers + row.id.size() + row.document_title.size() + row.before.size() + row.matched.size() +
         (row.replacement ? row.replacement->size() : 0) + row.after.size();
}

}  // namespace

std::string match_id_prefix(const Uuid& document_id) { return document_id.to_string() + ":"; }

// The offset is the byte position of the match in the searched text of its field, so a match at
// byte 12 ends its identifier with ":12".
void append_match_id(std::string& out, const SearchField& field, std::size_t offset) {
  append_field_key(out, field);
  out.push_back(':');
  out += std::to_string(offset);
}

AppResult<FindResult> find_matches(const Project& project, const FindOptions& options,
                                   const std::optional<std::string>& replacement, const SearchLimits& limits) {
  auto pattern = build_search_regex(options, limits);
  if (!pattern) return std::unexpected(std::move(pattern.error()));
  FindResult result;
  std::size_t reply_bytes = 0;
  std::vector<SearchField> fields;
  std::string buffer;
  for (const Document* document : select_search_documents(project, options)) {
    fields.clear();
    collect_search_fields(*document, options, fields);
    const std::string prefix = match_id_prefix(document->id);
    bool listed_any = false;
    for (const SearchField& field : fields) {
      const std::string_view text = searched_text(field, buffer);
      auto searched = pattern->each_match(text, [&](const TextMatch& m) {
        // The check comes before the row is built, so exactly 5000 matches leave truncated false
        // and only the next one sets it.
        if (result.matches.size() == kMaxFindRows) {
          result.truncated = true;
          return false;
        }
        FindMatch row;
        row.id = prefix;
        append_match_id(row.id, field, m.start);
        row.document_id = document->id;
        row.document_title = document->title;
        row.field = field.kind;
        row.before = context_before(text, m.start);
        row.matched = preview(text.substr(m.start, m.end - m.start));
        if (replacement) {
          // Expanded only as far as it is shown (a character more tells
          // whether there is more).
          std::string expanded;
          // A UTF-8 character takes at most four bytes, so (200 + 1) * 4 = 804 bytes always have
          // room for 201 characters. That is enough for preview to see that more than 200 exist
          // and add the ellipsis.
          pattern->append_replacement(expanded, *replacement, (kFindPreviewChars + 1) * 4);
          row.replacement = preview(expanded);
        }
        row.after = context_after(text, m.end);
        const std::size_t size = row_bytes(row);
        // The row that would cross the limit is left out, so the estimated size of the listed rows
        // stays within it.
        if (reply_bytes + size > kMaxFindReplyBytes) {
          result.truncated = true;
          return false;
        }
        reply_bytes += size;
        result.matches.push_back(std::move(row));
        listed_any = true;
        return true;
      });
      // A search error discards the rows gathered so far; the caller gets either a result or an
      // error.
      if (!searched) return std::unexpected(std::move(searched.error()));
      if (result.truncated) break;
    }
    // Counting after the field loop counts a document once however many rows it has. It also comes
    // before the truncation break, so a document that is only partly listed still counts.
    if (listed_any) ++result.documents;
    if (result.truncated) break;
  }
  return result;
}

std::string find_result_json(const FindResult& result) {
  std::string out;
  out.reserve(128 + result.matches.size() * 256);
  json::Writer w(out);
  w.begin_object().key("matches").begin_array();
  for (const FindMatch& m : result.matches) {
    w.begin_object();
    w.key("id").string(m.id);
    w.key("document_id").uuid(m.document_id);
    w.key("document_title").string(m.document_title);
    w.key("field").string(field_kind_name(m.field));
    w.key("before").string(m.before);
    w.key("matched").string(m.matched);
    // The key is written for every row: null means no replacement was asked for, while an empty
    // string is a replacement by nothing.
    w.key("replacement");
    if (m.replacement) {
      w.string(*m.replacement);
    } else {
      w.null();
    }
    w.key("after").string(m.after);
    w.end_object();
  }
  w.end_array();
  w.key("documents").u64(result.documents);
  w.key("truncated").boolean(result.truncated);
  w.end_object();
  return out;
}

}  // namespace wrenmoor
