#pragma once
// The Markdown writer and its escaping: text is written so that a reader of
// CommonMark or GitHub Markdown finds the same blocks and words again.
#include <string>
#include <string_view>
#include <vector>

#include "compile/job.h"
#include "project/model/rich_text.h"

namespace wrenmoor {

std::string write_markdown(const CompileJob& job);

// A backslash before each of * < > [ \ ] _ ` ~.
std::string markdown_escape(std::string_view text);
void append_markdown_escaped(std::string& out, std::string_view text);

// Guards a line against being read as a heading, list item, rule, table row
// or (by its indent) code: a backslash before a leading # + - = | or after
// the digits of "12. " / "3) ", and leading spaces and tabs dropped.
std::string markdown_line_escape(std::string_view text);

// The spans with emphasis, strike-through and code marks (when `keep`) and
// links to safe targets (always).
std::string markdown_inline(const std::vector<Span>& spans, bool keep);

// A code fence longer than any run of backticks in `code` (at least three).
std::string markdown_fence(std::string_view code);

}  // namespace wrenmoor
