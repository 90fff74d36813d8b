#pragma once
// The shortest edit sequence between two lists of texts (Myers's greedy
// O(ND) search), with the common ends stripped first and the search given up
// beyond a bound on the number of edits.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace wrenmoor {

enum class EditKind : std::uint8_t { Equal, Delete, Insert };

// `count` consecutive operations of one kind.
struct EditRun {
  EditKind kind = EditKind::Equal;
  std::size_t count = 0;
  bool operator==(const EditRun&) const = default;
};

// In order; neighbouring runs never share a kind and no run is empty.
using EditScript = std::vector<EditRun>;

// Past this many edits a changed middle counts as deleted, then inserted.
inline constexpr std::size_t kEditLimit = 2000;

// Elements compare by their exact bytes. The working memory grows with the
// bound (about limit² / 2 saved positions), not with the lists' lengths.
EditScript myers_diff(std::span<const std::string_view> before, std::span<const std::string_view> after,
                      std::size_t limit = kEditLimit);

}  // namespace wrenmoor
