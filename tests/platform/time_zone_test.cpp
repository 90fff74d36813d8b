#include "platform/time_zone.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace wrenmoor {
namespace {

TEST(TimeZone, NameFromTheLinkIntoAZoneinfoFolder) {
  const auto folder = std::filesystem::temp_directory_path() / ("wrenmoor-tz-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const struct {
    const char* target;
    std::optional<std::string> name;
  } cases[] = {
      {"/usr/share/zoneinfo/Europe/Berlin", "Europe/Berlin"},
      {"../usr/share/zoneinfo/Etc/UTC", "Etc/UTC"},
      {"/usr/share/zoneinfo/posix/America/New_York", "posix/America/New_York"},
      {"/usr/share/zoneinfo/", std::nullopt},
      {"/usr/share/myzoneinfo/Europe/Berlin", std::nullopt},
      {"/opt/zones/Berlin", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto link = folder / "localtime";
    std::filesystem::remove(link);
    std::filesystem::create_symlink(c.target, link);
    EXPECT_EQ(zone_name_of_link(link), c.name) << c.target;
  }
  // A copied file, or none at all, has no name.
  const auto copy = folder / "copied";
  { std::ofstream(copy) << "TZif"; }
  EXPECT_EQ(zone_name_of_link(copy), std::nullopt);
  EXPECT_EQ(zone_name_of_link(folder / "missing"), std::nullopt);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace wrenmoor
