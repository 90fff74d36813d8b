#pragma once
// The local time zone, named once for the whole process. Without TZ the C
// library looks at /etc/localtime again at every date conversion, and libzip
// converts the date of every archive entry it reads, three times an entry
// when a project opens: thousands of file lookups for a large project. With
// TZ naming the same zone, the zone is read once; ICU (and so the page's
// clock) reads the same name.
#include <filesystem>
#include <optional>
#include <string>

namespace wrenmoor {

// The zone's name ("Europe/Berlin") when `localtime` is a symbolic link into
// a zoneinfo folder; nothing otherwise.
std::optional<std::string> zone_name_of_link(const std::filesystem::path& localtime);

// Sets TZ to the name of /etc/localtime's zone when TZ is not set and the
// name can be had. Call first in main, before any thread starts.
void name_local_time_zone();

}  // namespace wrenmoor
