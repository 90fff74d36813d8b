#include "compile/items.h"

#include <algorithm>
#include <memory>

#include <unicode/ucasemap.h>

#include "project/model/word_count.h"

namespace wrenmoor {

namespace {

// Paragraphs and quotes without visible text are left out of a compile.
bool is_blank(const std::vector<Span>& spans) {
  return std::all_of(spans.begin(), spans.end(), [](const Span& s) { return trim_white_space(s.text).empty(); });
}

bool is_compiled(const Block& block) {
  if (const auto* p = std::get_if<Paragraph>(&block)) return !is_blank(p->spans);
  if (const auto* q = std::get_if<BlockQuote>(&block)) return !is_blank(q->spans);
  return true;
}

}  // namespace

std::string to_upper_text(std::string_view text) {
  if (text.empty()) return {};
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UCaseMap, decltype(&ucasemap_close)> map(ucasemap_open("", 0, &status), ucasemap_close);
  if (U_FAILURE(status)) return std::string(text);
  // Upper case can grow a text (one "ß" gives "SS"); ask again when short.
  std::string out(text.size() + 16, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    status = U_ZERO_ERROR;
    const int32_t length = ucasemap_utf8ToUpper(map.get(), out.data(), static_cast<int32_t>(out.size()), text.data(),
                                                static_cast<int32_t>(text.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.assign(static_cast<std::size_t>(length), '\0');
      continue;
    }
    if (U_FAILURE(status)) return std::string(text);
    out.resize(static_cast<std::size_t>(length));
    return out;
  }
  return std::string(text);
}

bool span_has_mark(const Span& span, MarkKind kind) {
  return std::any_of(span.marks.begin(), span.marks.end(), [&](const Mark& m) { return m.kind == kind; });
}

void append_span_texts(std::string& out, const std::vector<Span>& spans) {
  for (const Span& span : spans) out += span.text;
}

std::string span_texts(const std::vector<Span>& spans) {
  std::string out;
  append_span_texts(out, spans);
  return out;
}

std::vector<ManuscriptItem> build_manuscript_items(const CompileJob& job) {
  const CompileSettings& s = job.settings;
  std::vector<ManuscriptItem> items;
  bool content = false;
  bool first = true;
  for (const CompileEntry& entry : job.entries) {
    EntryTitle title;
    if (entry.is_text) {
      title.show = s.document_titles;
      title.level = static_cast<int>(std::min<std::size_t>(entry.depth + 2, 4));
      title.chapter = entry.depth == 0;
      const bool breaks_page = entry.depth == 0 && s.page_break_before_chapters;
      if (!s.document_titles && content && !breaks_page) items.emplace_back(SceneBreak{});
    } else {
      title.show = s.folder_titles;
      title.level = static_cast<int>(std::min<std::size_t>(entry.depth + 1, 3));
      title.chapter = true;
    }
    title.text = s.uppercase_titles ? to_upper_text(entry.title) : entry.title;
    title.page_break = title.chapter && s.page_break_before_chapters && !first;
    items.emplace_back(std::move(title));
    for (const Block& block : entry.blocks) {
      if (!is_compiled(block)) continue;
      items.emplace_back(ContentBlock{&block});
      content = true;
    }
    if (!entry.is_text) content = false;
    first = false;
  }
  return items;
}

}  // namespace wrenmoor
