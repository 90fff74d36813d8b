#pragma once
// The input of every writer: the selected binder items in compile order with
// copies of their titles and blocks, the book's title and author, and the
// bounded settings.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "compile/settings.h"
#include "json/uuid.h"
#include "project/model/project.h"

namespace wrenmoor {

struct CompileEntry {
  std::string title;
  std::vector<Block> blocks;
  std::size_t depth = 0;  // 0 for a direct child of the Manuscript or Research root
  std::uint32_t word_count = 0;
  bool is_text = true;    // anything but a folder
};

struct CompileJob {
  std::string title;
  std::optional<std::string> author;
  std::vector<CompileEntry> entries;  // never empty
  CompileSettings settings;           // sanitised
  Uuid project_id;
};

// The author to print: none when absent or empty.
std::optional<std::string_view> printed_author(const CompileJob& job);

// The title for a title element, which readers refuse empty: the job title,
// or "Untitled" when it is blank.
std::string_view title_or_untitled(std::string_view title);

// The time of the compile in UTC, whole seconds: "2026-03-01T09:05:00Z".
std::string compile_stamp_now();

// Appends the items below `parent` in binder order (a pre-order walk), each
// at its depth counted from `depth`; with a non-empty `include` only the
// listed items, while the walk still goes through the others.
void collect_compile_entries(const Project& project, const Uuid& parent, std::size_t depth,
                             const std::unordered_set<Uuid>& include, std::vector<CompileEntry>& entries);

// The selected items of the Manuscript and, when `include` lists any, of
// the Research root; never anything in the Trash.
std::vector<CompileEntry> select_compile_entries(const Project& project, const std::vector<Uuid>& include);

// The job of a request: "nothing to compile: no documents are selected"
// when the selection is empty.
AppResult<CompileJob> build_compile_job(const Project& project, const CompileRequest& request);

}  // namespace wrenmoor
