#pragma once
// Reading many JSON entries of one archive at writing speed: each entry is
// inflated, parsed and converted on one of a few threads as soon as a
// thread is free for it, straight from the parser's document, and the
// records are handed on in entry order. What is handed on, and which
// failure is answered, is what reading the entries one after the other
// would give.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.h"
#include "json/node.h"
#include "storage/archive/parallel.h"
#include "storage/zip/reader.h"

namespace wrenmoor {

// One entry's text through the parser and `convert`: a JSON reader's
// refusal, or a text that is no JSON, is a Serialization error.
template <class Convert>
auto convert_json_text(std::string_view text, bool padded, Convert& convert)
    -> AppResult<typename decltype(convert(std::declval<const json::Node&>()))::value_type> {
  auto document = padded ? json::Document::parse_padded(text) : json::Document::parse(text);
  if (!document) return std::unexpected(AppError::serialization(std::move(document.error())));
  auto record = convert(document->root());
  if (!record) return std::unexpected(AppError::serialization(std::move(record.error())));
  return std::move(*record);
}

// Reads the entries named, each as read_json_entry and `convert` would,
// and hands the records to `add` in the order of the names; the first
// failure in that order ends the reading and is returned. A name that is no
// entry fails with "missing entry: {name}".
template <class Convert, class Add>
AppResult<void> read_json_entries(zip::Reader& archive, const std::vector<std::string>& names,
                                  std::uint64_t max_size, Convert convert, Add add) {
  using Record = typename decltype(convert(std::declval<const json::Node&>()))::value_type;
  constexpr std::size_t kEntriesPerThread = 64;
  struct Slot {
    std::optional<std::size_t> entry;
    std::optional<AppResult<Record>> result;  // none: read it with libzip, in order
    std::uint64_t size = 0;                   // inflated by the direct read
  };
  std::vector<Slot> slots(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) slots[i].entry = archive.find(names[i]);
  archive.prepare_direct_reads();

  // Entries behind the first known failure need no work.
  std::atomic<std::size_t> first_failure{names.size()};
  const auto failed_at = [&](std::size_t i) {
    std::size_t seen = first_failure.load(std::memory_order_relaxed);
    while (i < seen && !first_failure.compare_exchange_weak(seen, i, std::memory_order_relaxed)) {
    }
  };
  for_each_index(names.size(), kEntriesPerThread, [&] {
    return [&](std::size_t i) {
      Slot& slot = slots[i];
      if (i > first_failure.load(std::memory_order_relaxed)) return;
      if (!slot.entry) return failed_at(i);
      auto text = archive.read_direct(*slot.entry, max_size, json::Document::kPadding);
      if (!text) return;
      slot.size = text->size();
      slot.result = convert_json_text(*text, true, convert);
      if (!*slot.result) failed_at(i);
    };
  });

  for (std::size_t i = 0; i < slots.size(); ++i) {
    Slot& slot = slots[i];
    if (!slot.entry) return std::unexpected(AppError::invalid_project_file("missing entry: " + names[i]));
    // libzip words every failure of the data; it also reads what the
    // archive's total may no longer take, and refuses it.
    if (!slot.result || !archive.count_direct_read(slot.size)) {
      auto text = archive.read(*slot.entry, max_size);
      if (!text) return std::unexpected(std::move(text.error()));
      slot.result = convert_json_text(*text, false, convert);
    }
    if (!*slot.result) return std::unexpected(std::move(slot.result->error()));
    add(std::move(**slot.result));
    slot.result.reset();
  }
  return {};
}

}  // namespace wrenmoor
