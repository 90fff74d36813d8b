#include "commands/images/data_url.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/base64.h"

namespace wrenmoor {
namespace {

using namespace std::string_view_literals;

std::vector<std::uint8_t> bytes_of(std::string_view s) { return {s.begin(), s.end()}; }

std::string url_of(std::string_view mime, std::string_view content) {
  return "data:" + std::string(mime) + ";base64," + base64_encode(bytes_of(content));
}

constexpr std::string_view kPng = "\x89PNG\r\n\x1A\n\x00"sv;

TEST(ParseDataUrl, RefusesInTheOrderOfItsChecks) {
  const std::string png = base64_encode(bytes_of(kPng));
  const struct {
    std::string url;
    const char* error;
  } cases[] = {
      {"", "invalid data URL: missing 'data:' prefix"},
      {"DATA:image/png;base64," + png, "invalid data URL: missing 'data:' prefix"},
      {"data:image/png;base64", "invalid data URL: missing comma separator"},
      {"data:image/png," + png, "invalid data URL: expected ';base64' payload"},
      {"data:;base6,", "invalid data URL: expected ';base64' payload"},
      // The type is checked before the payload is decoded.
      {"data:image/jpg;base64,!!!", "unsupported image type: image/jpg (allowed: PNG, JPEG, GIF, WebP, BMP, SVG)"},
      {"data:image/PNG;base64," + png, "unsupported image type: image/PNG (allowed: PNG, JPEG, GIF, WebP, BMP, SVG)"},
      {"data:;base64," + png, "unsupported image type:  (allowed: PNG, JPEG, GIF, WebP, BMP, SVG)"},
      {"data:image/png;charset=utf-8;base64," + png,
       "unsupported image type: image/png;charset=utf-8 (allowed: PNG, JPEG, GIF, WebP, BMP, SVG)"},
      {"data:image/png;base64,iVBO\nRw0KGgoA", "invalid base64 payload: Invalid symbol 10, offset 4."},
      {"data:image/png;base64," + png + ",AAAA", "invalid base64 payload: Invalid symbol 44, offset 12."},
      {"data:image/png;base64,iVBORw0KGgo", "invalid base64 payload: Invalid padding"},
      {"data:image/png;base64,", "image data does not match the declared type (image/png)"},
      {"data:image/gif;base64," + png, "image data does not match the declared type (image/gif)"},
  };
  for (const auto& c : cases) {
    auto parsed = parse_data_url(c.url);
    ASSERT_FALSE(parsed) << c.url;
    EXPECT_EQ(parsed.error(), AppError::other(c.error)) << c.url;
  }
}

TEST(ParseDataUrl, GivesTheTypeAndTheDecodedBytes) {
  auto parsed = parse_data_url(url_of("image/png", kPng));
  ASSERT_TRUE(parsed) << parsed.error().text();
  EXPECT_EQ(parsed->mime_type, "image/png");
  EXPECT_EQ(parsed->bytes, bytes_of(kPng));
}

TEST(ParseDataUrl, AcceptsExactlyTenMegabytes) {
  std::string content(kMaxImageBytes, '\0');
  content.replace(0, kPng.size(), kPng);
  EXPECT_TRUE(parse_data_url(url_of("image/png", content)));
  content.push_back('\0');
  auto parsed = parse_data_url(url_of("image/png", content));
  ASSERT_FALSE(parsed);
  EXPECT_EQ(parsed.error().text(), "image is too large (10240 KB); the limit is 10 MB");
}

TEST(CheckImageSignature, NeedsTheSignatureAndOneByteMore) {
  const struct {
    const char* mime;
    std::string_view bytes;
    bool ok;
  } cases[] = {
      {"image/png", kPng, true},
      {"image/png", kPng.substr(0, 8), false},
      {"image/png", "\x89PNG\r\n\x1A\x0B\x00"sv, false},
      {"image/jpeg", "\xFF\xD8\xFF\xE0"sv, true},
      {"image/jpeg", "\xFF\xD8\xFF"sv, false},
      {"image/gif", "GIF87a\x01", true},
      {"image/gif", "GIF89a\x01", true},
      {"image/gif", "GIF89a", false},
      {"image/gif", "GIF88a\x01", false},
      {"image/bmp", "BM\x01", true},
      {"image/bmp", "BM", false},
      {"image/webp", "RIFF\x10\x00\x00\x00WEBPV"sv, true},
      {"image/webp", "RIFF\x10\x00\x00\x00WEBP"sv, false},
      {"image/webp", "RIFF\x10\x00\x00\x00WAVEV"sv, false},
      {"image/svg+xml", "<", true},
      {"image/svg+xml", "\n\n  \t\r\f<svg>", true},
      {"image/svg+xml", "\v<svg>", false},
      {"image/svg+xml", "\xEF\xBB\xBF<svg>", false},  // a byte-order mark
      {"image/svg+xml", "", false},
      {"image/tiff", "II*\x00\x01"sv, false},
  };
  for (const auto& c : cases) {
    auto checked = check_image_signature(bytes_of(c.bytes), c.mime);
    EXPECT_EQ(checked.has_value(), c.ok) << c.mime << " " << c.bytes.size();
    if (!checked) {
      EXPECT_EQ(checked.error().text(), std::string("image data does not match the declared type (") + c.mime + ")");
    }
  }
}

TEST(CheckImageSignature, SvgLooksOnlyAtTheFirst64Bytes) {
  const std::string spaces(63, ' ');
  EXPECT_TRUE(check_image_signature(bytes_of(spaces + "<"), "image/svg+xml"));
  EXPECT_FALSE(check_image_signature(bytes_of(spaces + " <"), "image/svg+xml"));
}

TEST(FormatDataUrl, PadsTheBase64Part) {
  EXPECT_EQ(format_data_url("image/png", bytes_of("a")), "data:image/png;base64,YQ==");
  EXPECT_EQ(format_data_url("image/png", bytes_of("ab")), "data:image/png;base64,YWI=");
  EXPECT_EQ(format_data_url("image/jpeg", bytes_of("abc")), "data:image/jpeg;base64,YWJj");
  auto parsed = parse_data_url(format_data_url("image/png", bytes_of(kPng)));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->bytes, bytes_of(kPng));
}

}  // namespace
}  // namespace wrenmoor
