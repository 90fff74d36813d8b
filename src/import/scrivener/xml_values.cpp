/*
 * Turns the strings of a Scrivener project file into typed values. Anything missing or malformed
 * gives an empty result instead of an error, so that the caller can keep its default. The readers
 * build on element_text and attribute, which accept null nodes, so a chain of child lookups needs
 * no checks in between.
 */
#include "import/scrivener/xml_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/ascii.h"
#include "project/model/manifest.h"
#include "project/model/word_count.h"

namespace wrenmoor::scrivener {
namespace {

// A floating-point number as the whole piece, in any locale.
std::optional<double> read_number(std::string_view piece) {
  // from_chars accepts a minus sign but no plus.
  if (piece.starts_with('+')) piece.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  // Trailing characters refuse the whole piece: "0.5x" is not read as 0.5.
  if (error != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
  return value;
}

// Splits at spaces and the characters from tab to carriage return; runs of them give no empty
// pieces. The pieces are views into `text` and must not outlive it.
std::vector<std::string_view> split_white_space(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    const std::size_t start = i;
    while (i < text.size() && !(text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    if (i > start) pieces.push_back(text.substr(start, i - start));
  }
  return pieces;
}

// Needs at least three components and ignores further ones. For 1, 0.5 and 0 the result is
// "#ff8000": 0.5 becomes 127.5, which rounds to 128, or 80 in hexadecimal.
std::string hex_colour(const std::vector<double>& components) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out = "#";
  for (std::size_t k = 0; k < 3; ++k) {
    // Not a number counts as 0, so that it never reaches the conversion.
    const double c = std::isnan(components[k]) ? 0.0 : std::clamp(components[k], 0.0, 1.0);
    const auto byte = static_cast<unsigned>(std::clamp(std::round(c * 255.0), 0.0, 255.0));
    out.push_back(kDigits[byte >> 4]);
    out.push_back(kDigits[byte & 15]);
  }
  return out;
}

// Such bytes have the form 10xxxxxx and never begin a character.
bool is_utf8_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string element_text(const pugi::xml_node& element) {
  const pugi::xml_node first = element.first_child();
  // Only the first child counts, so text that follows a nested element is not found. A null
  // element has a null child and ends here too.
  if (first.type() != pugi::node_pcdata && first.type() != pugi::node_cdata) return {};
  return std::string(trim_white_space(first.value()));
}

std::optional<std::string> attribute(const pugi::xml_node& element, const char* name) {
  const pugi::xml_attribute found = element.attribute(name);
  // An attribute that is present but empty gives an empty string, not none.
  if (!found) return std::nullopt;
  return std::string(found.value());
}

std::vector<ColourEntry> read_colour_list(const pugi::xml_node& root, const char* settings, const char* list,
                                          const char* item) {
  std::vector<ColourEntry> entries;
  const pugi::xml_node items = root.child(settings).child(list);
  if (!items) return entries;
  // Used for labels as well as statuses. It must not be empty, as the position is taken modulo its
  // size.
  const std::vector<ColorDef> palette = default_statuses();
  std::size_t position = 0;
  for (const pugi::xml_node& element : items.children(item)) {
    // Skipped entries use up a position too: after a leading "-1" entry, the next one without a
    // colour takes palette[1].
    const std::size_t at = position++;
    ColourEntry entry{attribute(element, "ID").value_or(""), element_text(element), {}};
    if (entry.name.empty() || entry.id == "-1") continue;
    const bool seen = std::any_of(entries.begin(), entries.end(),
                                  [&](const ColourEntry& kept) { return equals_ignoring_ascii_case(kept.name, entry.name); });
    if (seen) continue;
    std::vector<double> components;
    if (const auto colour = attribute(element, "Color")) {
      for (std::string_view piece : split_white_space(*colour)) {
        if (const auto number = read_number(piece)) components.push_back(*number);
      }
    }
    entry.colour = components.size() >= 3 ? hex_colour(components) : palette[at % palette.size()].color;
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::optional<std::uint32_t> read_words_target(const pugi::xml_node& element, const char* name) {
  const pugi::xml_node target = element.child(name);
  if (!target) return std::nullopt;
  // A target without a "Type" is taken to count words.
  if (const auto type = attribute(target, "Type"); type && !equals_ignoring_ascii_case(*type, "words")) {
    return std::nullopt;
  }
  const std::string written = element_text(target);
  std::string_view text = written;
  if (text.starts_with('+')) text.remove_prefix(1);
  std::uint32_t value = 0;  // from_chars takes no sign and no blank: only digits
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Also refuses a number past 32 bits, such as 4294967296, rather than cutting it short.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<Date> read_deadline(std::string_view text) {
  // The first ten bytes, when they end a character.
  if (text.size() < 10 || (text.size() > 10 && is_utf8_continuation(text[10]))) return std::nullopt;
  auto date = parse_date(text.substr(0, 10));
  if (!date) return std::nullopt;
  return *date;
}

std::optional<Timestamp> parse_scrivener_time(std::string_view text) {
  text = trim_white_space(text);
  // The date fills positions 0 to 9, the separator 10 and the time 11 to 18; the offset starts at
  // 19.
  if (text.size() < 19 || (text[10] != ' ' && text[10] != 'T')) return std::nullopt;
  std::string_view offset = text.substr(19);
  // A space before the offset is accepted only when a space also separates date and time; after a
  // "T" form it is refused below.
  if (text[10] == ' ' && offset.starts_with(' ')) offset.remove_prefix(1);
  // +hhmm or +hh:mm
  if (offset.size() < 5 || (offset[0] != '+' && offset[0] != '-')) return std::nullopt;
  std::string hours_minutes(offset.substr(1));
  if (hours_minutes.size() == 5 && hours_minutes[2] == ':') hours_minutes.erase(2, 1);
  if (hours_minutes.size() != 4) return std::nullopt;
  // Rebuilt in the one form the parser is given: "2020-01-02 03:04:05 +0100" becomes
  // "2020-01-02T03:04:05+01:00". Whether the parts are valid numbers is left to parse_rfc3339.
  const std::string rfc3339 = std::string(text.substr(0, 10)) + "T" + std::string(text.substr(11, 8)) + offset[0] +
                              hours_minutes.substr(0, 2) + ":" + hours_minutes.substr(2);
  auto parsed = parse_rfc3339(rfc3339);
  if (!parsed) return std::nullopt;
  return *parsed;
}

}  // namespace wrenmoor::scrivener
