/*
 * Finds wiki links in document text and works out, for one document, where its links lead and
 * which documents point back to it. LinkScanner runs one shared pattern over a text and hands each
 * match to a callback. get_links flattens the binder to learn what lies in the Trash, resolves the
 * outgoing targets by title, then reads the text and sheet relations of the other live documents
 * for backlinks. Titles and targets are compared trimmed and lower-cased, so both sides must be
 * folded in the same way. No index is stored: each call reads the current texts.
 */
#include "organization/links.h"

#include <algorithm>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "base/ascii.h"
#include "base/log.h"
#include "project/model/plain_text.h"
#include "project/model/rows.h"
#include "project/model/word_count.h"
#include "text/regex.h"

namespace wrenmoor {

namespace {

// Group 1 is the target and needs at least one character; group 2 is the label, which may be
// absent or empty. In "[[Anna|the girl]]" the target is "Anna", while "[[]]" is no link.
constexpr std::string_view kLinkRegex = R"(\[\[([^\[\]|\n]+)(?:\|([^\[\]\n]*))?\]\])";
// The pattern cannot backtrack far; the limits only bound a damaged text.
constexpr std::uint32_t kMatchLimit = 10'000'000;
constexpr std::uint32_t kDepthLimit = 10'000;
constexpr std::size_t kContextChars = 50;

spdlog::logger& logger() { return log::target("wrenmoor_lib::organization"); }

// The compiled pattern, built once and shared for the life of the process.
const Regex& link_pattern() {
  static const Regex pattern = [] {
    auto compiled = Regex::compile(kLinkRegex, RegexOptions{.allow_invalid_utf = true},
                                   RegexLimits{.match_limit = kMatchLimit, .depth_limit = kDepthLimit});
    if (!compiled) log::fatal("valid link regex");
    return std::move(*compiled);
  }();
  return pattern;
}

// Match data for the shared pattern, reused across the texts of one call.
class LinkScanner {
 public:
  LinkScanner() : matcher_(link_pattern()) {}

  // Calls visit(match) for each link until it returns false.
  template <class Visit>
  void scan(std::string_view text, Visit visit) {
    for (std::size_t from = 0; from < text.size();) {
      auto found = matcher_.find(text, from);
      if (!found) {
        // Links visited before the error stand; the rest of this text is skipped.
        logger().warn("Link search stopped early (PCRE2 error {})", found.error().code);
        return;
      }
      if (!*found) return;
      const RegexSpan target = matcher_.group(1).value_or(RegexSpan{});
      // The target is a view into `text` and lives no longer than it.
      if (!visit(LinkMatch{(*found)->start, (*found)->end, text.substr(target.start, target.end - target.start)})) {
        return;
      }
      // A match is at least five bytes long, as "[[a]]" is, so the search moves forward each time.
      from = (*found)->end;
    }
  }

 private:
  RegexMatcher matcher_;
};

// A title or target as the link rule compares it: trimmed, A–Z lower-cased.
std::string title_key(std::string_view text) { return ascii_lowercase(trim_white_space(text)); }

// UTF-8 bytes of the form 10xxxxxx continue a character; counting the others counts characters.
bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte where the last `n` characters before `end` begin; npos when there are no more than n.
std::size_t start_of_last_chars(std::string_view text, std::size_t end, std::size_t n) {
  // Exactly n characters also give npos, as nothing is cut: for "abcd" with end 4, n = 2 gives
  // byte 2 and n = 4 gives npos.
  std::size_t i = end;
  for (std::size_t count = 0; i > 0;) {
    --i;
    if (!is_continuation(text[i]) && ++count == n) return i > 0 ? i : std::string_view::npos;
  }
  return std::string_view::npos;
}

// The byte after the first `n` characters from `begin`; npos when there are no more than n.
std::size_t end_of_first_chars(std::string_view text, std::size_t begin, std::size_t n) {
  std::size_t count = 0;
  // The answer is the start of character n + 1, so a multi-byte character is not split.
  for (std::size_t i = begin; i < text.size(); ++i) {
    if (is_continuation(text[i])) continue;
    if (count == n) return i;
    ++count;
  }
  return std::string_view::npos;
}

// The oldest live document of each wanted title; roots and the Trash never lead anywhere.
std::unordered_map<std::string, const Document*> resolve_titles(const Project& project,
                                                                const std::unordered_set<Uuid>& trashed,
                                                                const std::unordered_set<std::string>& wanted) {
  std::unordered_map<std::string, const Document*> found;
  if (wanted.empty()) return found;
  for (const auto& [id, document] : project.documents) {
    if (is_root_kind(document.kind) || trashed.contains(id)) continue;
    std::string key = title_key(document.title);
    if (!wanted.contains(key)) continue;
    auto [it, inserted] = found.try_emplace(std::move(key), &document);
    const Document* held = it->second;
    // The id breaks a tie in creation time, so the choice does not depend on the map's order.
    if (!inserted && std::tie(document.created_at, document.id) < std::tie(held->created_at, held->id)) {
      it->second = &document;
    }
  }
  return found;
}

std::vector<OutgoingLink> outgoing_links(const Project& project, const Document& document,
                                         const std::unordered_set<Uuid>& trashed, LinkScanner& scanner) {
  const std::string text = blocks_to_plain_text(document.content.blocks);
  std::vector<OutgoingLink> links;
  std::unordered_set<std::string> keys;
  // One scan gathers the distinct targets, then one pass over the project resolves them together.
  // "[[Anna]] [[anna]]" yields a single link titled "Anna"; a target that is blank once trimmed is
  // dropped.
  scanner.scan(text, [&](const LinkMatch& match) {
    const std::string_view target = trim_white_space(match.target);
    if (!target.empty() && keys.insert(ascii_lowercase(target)).second) links.push_back({std::string(target), {}});
    return true;
  });
  const auto resolved = resolve_titles(project, trashed, keys);
  for (OutgoingLink& link : links) {
    if (auto it = resolved.find(title_key(link.title)); it != resolved.end()) link.target = it->second->id;
  }
  return links;
}

}  // namespace

std::vector<LinkMatch> find_links(std::string_view text) {
  std::vector<LinkMatch> matches;
  LinkScanner scanner;
  scanner.scan(text, [&](const LinkMatch& match) {
    matches.push_back(match);
    return true;
  });
  return matches;
}

// With 60 characters before the link and 10 after, the excerpt is "…", the last 50, the link and
// the 10, with no mark at the end.
std::string link_context(std::string_view text, std::size_t begin, std::size_t end) {
  std::string out;
  const std::size_t before = start_of_last_chars(text, begin, kContextChars);
  if (before != std::string_view::npos) out += "…";
  const std::size_t from = before == std::string_view::npos ? 0 : before;
  const std::size_t after = end_of_first_chars(text, end, kContextChars);
  out.append(text.substr(from, (after == std::string_view::npos ? text.size() : after) - from));
  if (after != std::string_view::npos) out += "…";
  std::replace(out.begin(), out.end(), '\n', ' ');
  return out;
}

LinksInfo get_links(const Project& project, const Uuid& id) {
  LinksInfo info;
  const Document* self = project.find(id);
  if (!self) return info;

  std::vector<DocumentSummary> rows;
  rows.reserve(project.documents.size());
  flatten_binder(project, std::nullopt, false, rows);
  std::unordered_set<Uuid> trashed;
  for (const DocumentSummary& row : rows) {
    if (row.in_trash) trashed.insert(row.id);
  }

  LinkScanner scanner;
  info.outgoing = outgoing_links(project, *self, trashed, scanner);

  // A blank title is linked by no text: "[[ ]]" is not a link to it.
  const std::string key = title_key(self->title);
  std::string text;
  for (const DocumentSummary& row : rows) {
    // A document's link to itself is outgoing, but not a backlink.
    if (row.in_trash || row.id == id) continue;
    const Document* other = project.find(row.id);
    if (!other) continue;
    if (!key.empty()) {
      text.clear();
      append_plain_text(text, other->content.blocks);
      scanner.scan(text, [&](const LinkMatch& match) {
        if (title_key(match.target) != key) return true;
        info.backlinks.push_back({other->id, other->title, "link", link_context(text, match.begin, match.end)});
        // Stopping here gives at most one text backlink per document, at its first link.
        return false;
      });
    }
    if (!other->sheet) continue;
    // Relations are checked even for a blank title, and each one that leads here adds its own
    // entry.
    for (const SheetRelation& relation : other->sheet->relations) {
      if (relation.target == id) info.backlinks.push_back({other->id, other->title, "relation", relation.label});
    }
  }
  return info;
}

void write_links_info(json::Writer& w, const LinksInfo& info) {
  w.begin_object().key("outgoing").begin_array();
  for (const OutgoingLink& link : info.outgoing) {
    w.begin_object().key("title").string(link.title).key("target");
    // An unresolved target is written as null, so the key is present either way.
    if (link.target) {
      w.uuid(*link.target);
    } else {
      w.null();
    }
    w.end_object();
  }
  w.end_array().key("backlinks").begin_array();
  for (const Backlink& link : info.backlinks) {
    w.begin_object().key("id").uuid(link.id).key("title").string(link.title);
    w.key("via").string(link.via).key("context").string(link.context);
    w.end_object();
  }
  w.end_array().end_object();
}

}  // namespace wrenmoor
