#pragma once
// Plain text to blocks and back, and the word count of content.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "project/model/rich_text.h"

namespace wrenmoor {

// One paragraph per piece between "\n\n" pairs; empty pieces are kept.
std::vector<Block> text_to_blocks(std::string_view text);

std::string blocks_to_plain_text(const std::vector<Block>& blocks);
void append_plain_text(std::string& out, const std::vector<Block>& blocks);

std::uint32_t content_word_count(const RichDoc& content);

}  // namespace wrenmoor
