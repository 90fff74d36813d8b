#pragma once
// The values a Scrivener project file holds in its elements and attributes:
// texts, colour lists (labels and statuses), word targets, dates.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "json/time.h"

namespace wrenmoor::scrivener {

// The text of the element's first child node when that node is text,
// trimmed of white space; empty otherwise.
std::string element_text(const pugi::xml_node& element);

// The attribute as written, none when absent.
std::optional<std::string> attribute(const pugi::xml_node& element, const char* name);

struct ColourEntry {
  std::string id;      // the "ID" attribute as written, empty when absent
  std::string name;
  std::string colour;  // "#rrggbb"
};

// The entries under root/settings/list named `item`: unnamed ones, the "-1"
// placeholder and names already kept (ignoring ASCII case) are left out;
// "Color" holds three components from 0 to 1, and an entry without them
// takes a colour of the default status palette by its position.
std::vector<ColourEntry> read_colour_list(const pugi::xml_node& root, const char* settings, const char* list,
                                          const char* item);

// The child `name` as a count of words: none when absent, of another
// "Type", or not a plain unsigned decimal number.
std::optional<std::uint32_t> read_words_target(const pugi::xml_node& element, const char* name);

// The date at the start of a deadline text ("2024-05-01 ..."), if any.
std::optional<Date> read_deadline(std::string_view text);

// "2020-01-02 03:04:05 +0100", "2020-01-02T03:04:05+0100" or
// "2020-01-02 03:04:05+0100" (the offset also as +01:00), as UTC.
std::optional<Timestamp> parse_scrivener_time(std::string_view text);

}  // namespace wrenmoor::scrivener
