#pragma once
// Wiki links written in the text, "[[target]]" or "[[target|label]]", and the
// links and backlinks of one document worked out from the current texts.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/uuid.h"
#include "json/write.h"
#include "project/model/project.h"

namespace wrenmoor {

// One link in a text: the byte range of the whole "[[…]]" and its target as written.
struct LinkMatch {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string_view target;
};

// The links of a text, left to right without overlapping. The target holds
// no "[", "]", "|" or line feed; the label no "[", "]" or line feed.
std::vector<LinkMatch> find_links(std::string_view text);

struct OutgoingLink {
  std::string title;             // the target as first written, trimmed
  std::optional<Uuid> target;    // the document it leads to
  bool operator==(const OutgoingLink&) const = default;
};

struct Backlink {
  Uuid id;
  std::string title;
  std::string via;      // "link" or "relation"
  std::string context;  // the text around the link, or the relation's label
  bool operator==(const Backlink&) const = default;
};

struct LinksInfo {
  std::vector<OutgoingLink> outgoing;
  std::vector<Backlink> backlinks;
  bool operator==(const LinksInfo&) const = default;
};

// The document's outgoing links, each resolved by title to the oldest live
// document of that title, and the live documents whose text links here or
// whose sheet has a relation to it. An id of no document gives empty lists.
LinksInfo get_links(const Project& project, const Uuid& id);

// The excerpt of a backlink: up to 50 characters either side of the link,
// "…" where more was cut, line feeds as blanks.
std::string link_context(std::string_view text, std::size_t begin, std::size_t end);

void write_links_info(json::Writer& w, const LinksInfo& info);

}  // namespace wrenmoor
