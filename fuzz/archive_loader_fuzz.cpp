// Feeds bytes to the project-file loader. Whatever loads must write again and
// load back to the same archive bytes; nothing may crash or leak.
//
// Entries may share their data, so a short input can inflate to the
// loader's full limits many times over; smaller limits keep each run inside
// the fuzzer's memory budget without changing what is tested.
//
// Input starting with "S\n" is a list of members ("name\ncontent", joined by
// "\n@@\n") that is first packed into a valid archive, so mutations reach the
// JSON readers instead of stopping at the checksum; anything else is taken as
// archive bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "storage/archive/archive_loader.h"
#include "storage/archive/archive_writer.h"
#include "storage/zip/writer.h"

namespace {

std::string pack_members(std::string_view text) {
  wrenmoor::zip::Writer writer = wrenmoor::zip::Writer::in_memory();
  bool deflate = false;
  while (!text.empty()) {
    const std::size_t end = text.find("\n@@\n");
    std::string_view member = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 4);
    const std::size_t newline = member.find('\n');
    const std::string_view name = member.substr(0, newline);
    const std::string_view data = newline == std::string_view::npos ? std::string_view{} : member.substr(newline + 1);
    const wrenmoor::zip::MemberOptions options{deflate ? wrenmoor::zip::Method::Deflate : wrenmoor::zip::Method::Stored,
                                               {}, wrenmoor::zip::kRegularFileMode};
    (void)writer.add(name, data, options);  // empty or repeated names are refused; skip them
    deflate = !deflate;
  }
  (void)writer.finish();
  return writer.take_bytes();
}

constexpr wrenmoor::ProjectLimits kLimits{std::uint64_t{16} << 20, std::uint64_t{64} << 20};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string packed;
  if (bytes.starts_with("S\n")) {
    packed = pack_members(bytes.substr(2));
    bytes = packed;
  }
  auto project = wrenmoor::load_project_bytes(bytes, kLimits);
  if (!project) return 0;
  auto written = wrenmoor::project_archive_bytes(*project);
  if (!written) std::abort();
  auto reloaded = wrenmoor::load_project_bytes(*written);  // its indented text may be larger
  if (!reloaded) std::abort();
  auto rewritten = wrenmoor::project_archive_bytes(*reloaded);
  if (!rewritten || *rewritten != *written) std::abort();
  return 0;
}
