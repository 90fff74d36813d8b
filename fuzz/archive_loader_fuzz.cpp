// Feeds arbitrary bytes to the project-file loader. Whatever loads must write
// again and load back to the same archive bytes; nothing may crash or leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "storage/archive/archive_loader.h"
#include "storage/archive/archive_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto project = wrenmoor::load_project_bytes(bytes);
  if (!project) return 0;
  auto written = wrenmoor::project_archive_bytes(*project);
  if (!written) std::abort();
  auto reloaded = wrenmoor::load_project_bytes(*written);
  if (!reloaded) std::abort();
  auto rewritten = wrenmoor::project_archive_bytes(*reloaded);
  if (!rewritten || *rewritten != *written) std::abort();
  return 0;
}
