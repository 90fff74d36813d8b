// Feeds bytes to the settings.json reader. Whatever reads must write again
// and read back to the same settings; nothing may crash or leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "settings/settings_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto settings = wrenmoor::parse_settings_text(text);
  if (!settings) return 0;
  auto written = wrenmoor::settings_to_text(*settings);
  if (!written) std::abort();
  auto reread = wrenmoor::parse_settings_text(*written);
  if (!reread || *reread != *settings) std::abort();
  return 0;
}
