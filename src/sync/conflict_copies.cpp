#include "sync/conflict_copies.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include <fmt/format.h>

namespace wrenmoor {

namespace {

// The nine characters that Windows file names cannot hold, and NUL, which
// no file name on any system can.
constexpr std::string_view kUnsafeNameCharacters("\"*/:<>?\\|\0", 10);

std::string utc_minute_stamp(const Timestamp& at) {
  std::time_t seconds = static_cast<std::time_t>(at.seconds);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32];
  std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H%M", &parts);
  return std::string(text, n);
}

}  // namespace

std::string conflict_copy_device_label(std::string_view device_name, std::string_view language) {
  if (device_name.empty()) return language == "es" ? "sin sincronizar" : "unsynced";
  std::string label;
  label.reserve(device_name.size());
  for (char c : device_name) {
    if (kUnsafeNameCharacters.find(c) == std::string_view::npos) label += c;
  }
  return label;
}

std::string conflict_copy_base_name(std::string_view stem, std::string_view label, const Timestamp& at) {
  return fmt::format("{} ({} {})", stem, label, utc_minute_stamp(at));
}

AppResult<std::filesystem::path> reserve_unique_project_file(const std::filesystem::path& folder,
                                                             std::string_view base) {
  for (unsigned attempt = 1;; ++attempt) {
    std::filesystem::path candidate =
        folder / (attempt == 1 ? fmt::format("{}.wmr", base) : fmt::format("{} {}.wmr", base, attempt));
    int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      return candidate;
    }
    if (errno != EEXIST || attempt == 10000) return std::unexpected(AppError::io_errno(errno));
  }
}

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
  struct stat sa {};
  struct stat sb {};
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace wrenmoor
