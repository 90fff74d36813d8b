/*
 * Derives a zone name from the text of a symbolic link and puts it into the process environment.
 */
#include "platform/time_zone.h"

#include <cstdlib>
#include <string_view>
#include <system_error>

namespace wrenmoor {

std::optional<std::string> zone_name_of_link(const std::filesystem::path& localtime) {
  std::error_code ec;
  const std::filesystem::path target = std::filesystem::read_symlink(localtime, ec);
  if (ec) return std::nullopt;
  const std::string text = target.generic_string();
  constexpr std::string_view kFolder = "zoneinfo/";
  // The last match counts: "/usr/share/zoneinfo/Europe/Berlin" gives "Europe/Berlin"; a link
  // ending at the folder gives nothing.
  const std::size_t at = text.rfind(kFolder);
  if (at == std::string::npos || at + kFolder.size() >= text.size()) return std::nullopt;
  if (at > 0 && text[at - 1] != '/') return std::nullopt;  // "myzoneinfo/" is no zoneinfo folder
  return text.substr(at + kFolder.size());
}

void name_local_time_zone() {
  // A TZ that is set but empty also counts as set.
  if (std::getenv("TZ")) return;
  if (const auto name = zone_name_of_link("/etc/localtime")) ::setenv("TZ", name->c_str(), 0);
}

}  // namespace wrenmoor
