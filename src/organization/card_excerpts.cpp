/*
 * Cuts a plain-text excerpt from the start of a document's content and writes a set of them as one
 * JSON object keyed by id. Blocks are flattened one at a time and joined by line breaks until the
 * character limit is reached. Ids the project does not find get no entry.
 */
#include "organization/card_excerpts.h"

#include <string_view>
#include <type_traits>
#include <variant>

#include "project/model/word_count.h"
#include "writing/text/chars.h"

namespace wrenmoor {

namespace {

void append_spans(std::string& out, const std::vector<Span>& spans) {
  for (const Span& span : spans) out += span.text;
}

std::string block_text(const Block& block) {
  // Stays empty for a block kind that matches no branch below; card_excerpt then skips it.
  std::string text;
  std::visit(
      [&](const auto& b) {
        using B = std::decay_t<decltype(b)>;
        if constexpr (std::is_same_v<B, CodeBlock>) {
          text = b.text;
        } else if constexpr (std::is_same_v<B, ListOrdered> || std::is_same_v<B, ListUnordered>) {
          for (const ListItem& item : b.items) append_spans(text, item.spans);
        } else if constexpr (requires { b.spans; }) {
          append_spans(text, b.spans);
        }
      },
      block);
  return text;
}

std::size_t chars_in(std::string_view text) {
  std::size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx; counting the others gives one per code point,
  // so the two bytes of "é" count as 1.
  for (const char byte : text) n += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  return n;
}

}  // namespace

std::string card_excerpt(const RichDoc& content) {
  std::string out;
  std::size_t chars = 0;
  // Blocks after the limit are never looked at, however long the text.
  for (const Block& block : content.blocks) {
    if (chars >= kCardExcerptChars) break;
    const std::string text = block_text(block);
    if (trim_white_space(text).empty()) continue;
    if (!out.empty()) {
      out += '\n';
      ++chars;
    }
    // chars was below the limit at the top of the loop and the line break adds at most one, so the
    // subtraction cannot go below 0.
    const std::string_view taken = take_chars(text, kCardExcerptChars - chars);
    out += taken;
    chars += chars_in(taken);
  }
  return out;
}

std::vector<CardExcerpt> card_excerpts(const Project& project, const std::vector<Uuid>& ids) {
  std::vector<CardExcerpt> out;
  out.reserve(ids.size());
  for (const Uuid& id : ids) {
    if (const Document* document = project.find(id)) out.push_back({id, card_excerpt(document->content)});
  }
  return out;
}

void write_card_excerpts(json::Writer& w, const std::vector<CardExcerpt>& excerpts) {
  w.begin_object();
  for (const CardExcerpt& excerpt : excerpts) w.key(excerpt.id.to_string()).string(excerpt.text);
  w.end_object();
}

}  // namespace wrenmoor
