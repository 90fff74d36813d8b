#pragma once
// Pictures as data URLs ("data:{mime};base64,{payload}"), the form in which
// they travel between the page and the core.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace wrenmoor {

inline constexpr std::size_t kMaxImageBytes = 10 * 1024 * 1024;

struct DataUrl {
  std::string mime_type;
  std::vector<std::uint8_t> bytes;
};

// Accepts only Base64 data URLs of PNG, JPEG, GIF, WebP, BMP or SVG pictures
// of at most 10 MB whose bytes begin like the declared type.
AppResult<DataUrl> parse_data_url(std::string_view text);

// Whether the bytes begin like a picture of that MIME type.
AppResult<void> check_image_signature(std::span<const std::uint8_t> bytes, std::string_view mime_type);

std::string format_data_url(std::string_view mime_type, std::span<const std::uint8_t> bytes);

}  // namespace wrenmoor
