#include "commands/images/data_url.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "base/base64.h"

namespace wrenmoor {
namespace {

constexpr std::string_view kPrefix = "data:";
constexpr std::string_view kBase64Marker = ";base64";

constexpr std::array<std::string_view, 6> kImageTypes = {
    "image/png", "image/jpeg", "image/gif", "image/bmp", "image/webp", "image/svg+xml",
};

// True when `bytes` holds `signature` at `offset`.
bool holds(std::span<const std::uint8_t> bytes, std::size_t offset, std::string_view signature) {
  if (bytes.size() < offset + signature.size()) return false;
  return std::equal(signature.begin(), signature.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                    [](char s, std::uint8_t b) { return static_cast<std::uint8_t>(s) == b; });
}

bool is_svg_start(std::span<const std::uint8_t> bytes) {
  const std::size_t limit = std::min<std::size_t>(bytes.size(), 64);
  for (std::size_t i = 0; i < limit; ++i) {
    switch (bytes[i]) {
      case '\t': case '\n': case '\f': case '\r': case ' ': continue;
      default: return bytes[i] == '<';
    }
  }
  return false;
}

// Each binary type needs one byte beyond its signature.
bool matches_signature(std::span<const std::uint8_t> bytes, std::string_view mime) {
  using namespace std::string_view_literals;
  if (mime == "image/png") return bytes.size() >= 9 && holds(bytes, 0, "\x89PNG\r\n\x1A\n"sv);
  if (mime == "image/jpeg") return bytes.size() >= 4 && holds(bytes, 0, "\xFF\xD8\xFF"sv);
  if (mime == "image/gif") return bytes.size() >= 7 && (holds(bytes, 0, "GIF87a") || holds(bytes, 0, "GIF89a"));
  if (mime == "image/bmp") return bytes.size() >= 3 && holds(bytes, 0, "BM");
  if (mime == "image/webp") return bytes.size() >= 13 && holds(bytes, 0, "RIFF") && holds(bytes, 8, "WEBP");
  if (mime == "image/svg+xml") return is_svg_start(bytes);
  return false;
}

}  // namespace

AppResult<void> check_image_signature(std::span<const std::uint8_t> bytes, std::string_view mime_type) {
  if (matches_signature(bytes, mime_type)) return {};
  return std::unexpected(AppError::other(fmt::format("image data does not match the declared type ({})", mime_type)));
}

AppResult<DataUrl> parse_data_url(std::string_view text) {
  if (!text.starts_with(kPrefix)) return std::unexpected(AppError::other("invalid data URL: missing 'data:' prefix"));
  const std::string_view rest = text.substr(kPrefix.size());
  const std::size_t comma = rest.find(',');
  if (comma == std::string_view::npos) {
    return std::unexpected(AppError::other("invalid data URL: missing comma separator"));
  }
  const std::string_view header = rest.substr(0, comma);
  if (!header.ends_with(kBase64Marker)) {
    return std::unexpected(AppError::other("invalid data URL: expected ';base64' payload"));
  }
  const std::string_view mime = header.substr(0, header.size() - kBase64Marker.size());
  if (std::ranges::find(kImageTypes, mime) == kImageTypes.end()) {
    return std::unexpected(AppError::other(
        fmt::format("unsupported image type: {} (allowed: PNG, JPEG, GIF, WebP, BMP, SVG)", mime)));
  }
  auto bytes = base64_decode(rest.substr(comma + 1));
  if (!bytes) return std::unexpected(AppError::other("invalid base64 payload: " + bytes.error()));
  if (bytes->size() > kMaxImageBytes) {
    return std::unexpected(
        AppError::other(fmt::format("image is too large ({} KB); the limit is 10 MB", bytes->size() / 1024)));
  }
  if (auto ok = check_image_signature(*bytes, mime); !ok) return std::unexpected(std::move(ok.error()));
  return DataUrl{std::string(mime), std::move(*bytes)};
}

std::string format_data_url(std::string_view mime_type, std::span<const std::uint8_t> bytes) {
  std::string out = fmt::format("data:{};base64,", mime_type);
  base64_encode_into(out, bytes);
  return out;
}

}  // namespace wrenmoor
