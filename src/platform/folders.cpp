/*
 * Works out folder paths from environment variables, the user database and user-dirs.dirs, without
 * checking that the folders exist. home_dir() is the base: the config and data folders fall back
 * to it when their variable is unset or not absolute, and documents_dir() needs it both for
 * "$HOME" in the file and for its own default. A failure travels up as nullopt, so an app folder
 * is absent when its parent cannot be found.
 */
#include "platform/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/regular_file.h"

namespace wrenmoor::platform {
namespace {

// user-dirs.dirs is a few lines; more than this is not the file we know.
constexpr std::size_t kMaxUserDirsBytes = 64 * 1024;

// The file's text, or empty when it cannot be read (or is no regular file).
std::string read_small_file(const std::filesystem::path& path) {
  auto fd = open_regular_file(path);
  if (!fd) return {};
  std::string text(kMaxUserDirsBytes, '\0');
  std::size_t used = 0;
  // A read may return fewer bytes than asked, so it repeats until end of file, an error or a full
  // buffer. Text beyond the limit is dropped, and an error keeps what was read before it.
  while (used < text.size()) {
    const ssize_t n = ::read(*fd, text.data() + used, text.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    used += static_cast<std::size_t>(n);
  }
  ::close(*fd);
  text.resize(used);
  return text;
}

std::optional<std::filesystem::path> absolute_env(const char* name) {
  const char* value = std::getenv(name);
  // An empty value fails this test as well, since its first character is the terminator.
  if (!value || value[0] != '/') return std::nullopt;
  return std::filesystem::path(value);
}

std::optional<std::filesystem::path> under_home_unless_env(const char* env, const char* relative) {
  if (auto dir = absolute_env(env)) return dir;
  if (auto home = home_dir()) return *home / relative;
  return std::nullopt;
}

// The value of one `XDG_..._DIR="..."` line: "$HOME" at its start stands for
// the home folder, backslash escapes the next character. Only absolute
// results count.
std::optional<std::filesystem::path> user_dir_value(std::string_view quoted, const std::filesystem::path& home) {
  if (quoted.size() < 2 || quoted.front() != '"') return std::nullopt;
  // The last quote closes the value, so whatever follows it is ignored; index 0 means the opening
  // quote is the only one.
  const auto close = quoted.find_last_of('"');
  if (close == 0) return std::nullopt;
  std::string_view raw = quoted.substr(1, close - 1);
  std::string text;
  // Only a whole "$HOME" is replaced: with the home folder /home/u, "$HOME/Docs" gives
  // /home/u/Docs, while "$HOMEX/Docs" stays as it is and fails the absolute test below.
  if (raw.starts_with("$HOME") && (raw.size() == 5 || raw[5] == '/')) {
    text = home.string();
    raw.remove_prefix(5);
  }
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\\' && i + 1 < raw.size()) ++i;
    text.push_back(raw[i]);
  }
  if (text.empty() || text.front() != '/') return std::nullopt;
  return std::filesystem::path(text);
}

}  // namespace

std::optional<std::filesystem::path> home_dir() {
  if (auto home = absolute_env("HOME")) return home;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it has no limit to report, hence the fallback size.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir ||
      found->pw_dir[0] != '/')
    return std::nullopt;
  // pw_dir points into buffer, so the path must copy it before the function returns.
  return std::filesystem::path(found->pw_dir);
}

std::optional<std::filesystem::path> roaming_app_data_dir() { return under_home_unless_env("XDG_CONFIG_HOME", ".config"); }

std::optional<std::filesystem::path> local_app_data_dir() {
  return under_home_unless_env("XDG_DATA_HOME", ".local/share");
}

std::optional<std::filesystem::path> documents_dir() {
  const auto home = home_dir();
  if (!home) return std::nullopt;
  if (const auto config = roaming_app_data_dir()) {
    std::istringstream in(read_small_file(*config / "user-dirs.dirs"));
    std::optional<std::filesystem::path> found;
    for (std::string line; std::getline(in, line);) {
      std::string_view rest(line);
      while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
      if (!rest.starts_with("XDG_DOCUMENTS_DIR=")) continue;
      rest.remove_prefix(std::string_view("XDG_DOCUMENTS_DIR=").size());
      // The file is sourced by shells, so a later line wins.
      if (auto dir = user_dir_value(rest, *home)) found = dir;
    }
    if (found) return found;
  }
  return *home / "Documents";
}

std::optional<std::filesystem::path> app_config_dir() {
  auto dir = roaming_app_data_dir();
  if (dir) *dir /= kAppIdentifier;
  return dir;
}

std::optional<std::filesystem::path> app_local_data_dir() {
  auto dir = local_app_data_dir();
  if (dir) *dir /= kAppIdentifier;
  return dir;
}

}  // namespace wrenmoor::platform
