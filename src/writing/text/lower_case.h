#pragma once
// Full Unicode lower-casing, language-neutral (ICU's root mapping), and the
// way back from an offset in the lowered text to the text it came from.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wrenmoor {

// Appends the lower-case form of `text`. Bytes that are not well-formed
// UTF-8 are copied unchanged.
void append_lower_case(std::string& out, std::string_view text);
std::string lower_case(std::string_view text);

// The byte offset in `text` of the character whose lower-case form holds
// byte `lowered` of lower_case(text): its start, or with `round_up` its end
// when `lowered` falls inside that form (İ lowers to two characters).
std::size_t offset_before_lowering(std::string_view text, std::size_t lowered, bool round_up);

// Orders records by the lower-cased text `title(record)` gives, compared as
// UTF-8 bytes (a prefix first); records with equal keys keep their order.
template <class T, class Title>
void sort_by_lowered_title(std::vector<T>& records, Title title) {
  std::vector<std::pair<std::string, T>> keyed;
  keyed.reserve(records.size());
  for (T& record : records) keyed.emplace_back(lower_case(title(record)), std::move(record));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  records.clear();
  for (auto& [key, record] : keyed) records.push_back(std::move(record));
}

}  // namespace wrenmoor
