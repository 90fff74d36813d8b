#pragma once
// Full Unicode lower-casing, language-neutral: ICU's root case mapping, with
// the capital sigma in its final form by context and "İ" as two characters.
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

// The UTF-8 length of the lower-case form of one character: the same in every
// context, since both forms of the small sigma are two bytes long.
std::size_t lower_case_length(char32_t c);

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
