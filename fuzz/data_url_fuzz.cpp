// Feeds bytes to the data-URL reader and the Base64 decoder. The decoder is
// strict, so what it accepts must encode back to the same text; a picture
// that reads must format and read back to the same type and bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "commands/images/data_url.h"
#include "base/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto decoded = wrenmoor::base64_decode(text); decoded && wrenmoor::base64_encode(*decoded) != text) std::abort();

  auto url = wrenmoor::parse_data_url(text);
  if (!url) return 0;
  auto reread = wrenmoor::parse_data_url(wrenmoor::format_data_url(url->mime_type, url->bytes));
  if (!reread || reread->mime_type != url->mime_type || reread->bytes != url->bytes) std::abort();
  return 0;
}
