#include "settings/settings_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <memory>
#include <system_error>

#include <spdlog/spdlog.h>

#include "platform/folders.h"
#include "settings/settings_json.h"

namespace wrenmoor {
namespace {

std::shared_ptr<spdlog::logger> settings_log() {
  constexpr const char* kTarget = "wrenmoor_lib::settings";
  if (auto logger = spdlog::get(kTarget)) return logger;
  return spdlog::default_logger()->clone(kTarget);
}

// Closes the descriptor when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now and reports the error a deferred write may surface here.
  int close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

AppResult<std::string> read_whole_file(const std::filesystem::path& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return std::unexpected(AppError::io_errno(errno));
  std::string content;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(AppError::io_errno(errno));
    }
    if (n == 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
  }
  return content;
}

// Writes `text` to `path` and forces it to the disk before returning.
AppResult<void> write_durably(const std::filesystem::path& path, std::string_view text) {
  Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.get() < 0) return std::unexpected(AppError::io_errno(errno));
  while (!text.empty()) {
    const ssize_t n = ::write(fd.get(), text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(AppError::io_errno(errno));
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  if (::fsync(fd.get()) != 0) return std::unexpected(AppError::io_errno(errno));
  if (fd.close() != 0) return std::unexpected(AppError::io_errno(errno));
  return {};
}

// Makes a completed rename survive a crash. The new file is already in
// place, so a failure here is only worth a warning.
void sync_folder(const std::filesystem::path& folder) {
  Fd fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0 || ::fsync(fd.get()) != 0)
    settings_log()->warn("Could not flush the settings folder {}: {}", folder.string(), os_error_text(errno));
}

std::string utc_stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// Moves an unreadable settings file out of the way under a name that keeps
// every earlier one.
AppResult<std::filesystem::path> set_aside(const std::filesystem::path& path) {
  const std::string base = path.string() + ".bad-" + utc_stamp();
  std::filesystem::path target = base;
  std::error_code ec;
  for (int n = 2; std::filesystem::symlink_status(target, ec).type() != std::filesystem::file_type::not_found; ++n)
    target = base + "-" + std::to_string(n);
  if (::rename(path.c_str(), target.c_str()) != 0) return std::unexpected(AppError::io_errno(errno));
  return target;
}

bool exists_at(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

}  // namespace

AppResult<std::filesystem::path> settings_path() {
  auto dir = platform::app_config_dir();
  if (!dir) return std::unexpected(AppError::other("no OS config directory available"));
  return *dir / "settings.json";
}

AppResult<Settings> load_settings() {
  auto path = settings_path();
  if (!path) return std::unexpected(std::move(path.error()));
  return load_settings(*path);
}

AppResult<Settings> load_settings(const std::filesystem::path& path) {
  auto text = read_whole_file(path);
  if (!text) return std::unexpected(std::move(text.error()));
  auto settings = parse_settings_text(*text);
  if (!settings) return settings;
  auto& max = settings->general.recent_max;
  max = std::clamp<std::uint64_t>(max, 1, kRecentMaxLimit);
  if (settings->recent_projects.size() > max) settings->recent_projects.resize(static_cast<std::size_t>(max));
  return settings;
}

AppResult<void> save_settings(const std::filesystem::path& path, const Settings& settings) {
  const std::filesystem::path folder = path.parent_path();
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return std::unexpected(AppError::io(os_error_text(ec.value())));
  }
  auto text = settings_to_text(settings);
  if (!text) return std::unexpected(std::move(text.error()));

  std::filesystem::path temporary = path;
  temporary.replace_extension("json.tmp");
  if (auto written = write_durably(temporary, *text); !written) return written;
  if (::rename(temporary.c_str(), path.c_str()) != 0) return std::unexpected(AppError::io_errno(errno));
  sync_folder(folder);
  return {};
}

StartupSettings load_settings_or_fallback() { return load_settings_or_fallback(settings_path()); }

StartupSettings load_settings_or_fallback(const AppResult<std::filesystem::path>& path) {
  StartupSettings out;
  bool may_save = true;
  AppResult<Settings> loaded = path ? load_settings(*path) : AppResult<Settings>(std::unexpected(path.error()));
  if (loaded) {
    out.settings = std::move(*loaded);
  } else {
    settings_log()->warn("Falling back to default settings: {}", loaded.error().text());
    out.settings = default_settings();
    if (path && exists_at(*path)) {
      if (auto moved = set_aside(*path)) {
        settings_log()->warn("The unreadable settings file was kept as {}", moved->string());
      } else {
        settings_log()->warn("Could not move the unreadable settings file aside ({}); it is not replaced",
                             moved.error().text());
        may_save = false;
      }
    }
  }
  if (out.settings.sync.device_id.is_nil()) {
    out.settings.sync.device_id = Uuid::new_v4();
    out.save_needed = may_save;
  }
  return out;
}

}  // namespace wrenmoor
