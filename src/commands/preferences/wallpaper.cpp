#include "commands/preferences/wallpaper.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include <unistd.h>

#include <fmt/format.h>

#include "commands/images/data_url.h"
#include "json/uuid.h"
#include "lib/log.h"

namespace wrenmoor {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "wallpaper-";
constexpr std::string_view kLogTarget = "wrenmoor_lib::commands::preferences";

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

std::string_view extension_for(std::string_view mime) {
  if (mime == "image/jpeg") return "jpg";
  if (mime == "image/png") return "png";
  if (mime == "image/webp") return "webp";
  return {};
}

std::string_view mime_for_file(std::string_view name) {
  const std::string_view extension = name.substr(name.rfind('.') + 1);
  if (extension == "webp") return "image/webp";
  if (extension == "png") return "image/png";
  return "image/jpeg";
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

AppResult<void> write_whole_file(const fs::path& path, std::span<const std::uint8_t> bytes) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return std::unexpected(AppError::io_errno(errno));
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
    return std::unexpected(AppError::io_errno(errno));
  }
  if (std::fclose(file.release()) != 0) return std::unexpected(AppError::io_errno(errno));
  return {};
}

AppResult<std::vector<std::uint8_t>> read_whole_file(const fs::path& path) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return std::unexpected(AppError::io_errno(errno));
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  while (true) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
    bytes.insert(bytes.end(), buffer, buffer + n);
    if (n < sizeof buffer) break;
  }
  // Reading a folder fails here (EISDIR), not at the open.
  if (std::ferror(file.get())) return std::unexpected(AppError::io_errno(errno));
  return bytes;
}

}  // namespace

bool is_wallpaper_file_name(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view stem = name.substr(0, dot);
  const std::string_view extension = name.substr(dot + 1);
  if (stem.size() <= kPrefix.size() || !stem.starts_with(kPrefix)) return false;
  if (!std::all_of(stem.begin() + kPrefix.size(), stem.end(), is_hex_digit)) return false;
  return extension == "jpg" || extension == "png" || extension == "webp";
}

AppResult<fs::path> wallpapers_dir_of(const AppResult<fs::path>& settings_file) {
  if (!settings_file) return std::unexpected(settings_file.error());
  if (!settings_file->has_parent_path()) return std::unexpected(AppError::other("no settings folder"));
  return settings_file->parent_path() / "wallpapers";
}

void remove_old_wallpapers(const fs::path& folder, std::span<const std::string> keep) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    // Names that are not ASCII never pass the name rule, so the raw bytes
    // serve as the name without any repair of invalid UTF-8.
    const std::string name = it->path().filename().native();
    if (!is_wallpaper_file_name(name)) continue;
    if (std::find(keep.begin(), keep.end(), name) != keep.end()) continue;
    // unlink, not remove: a folder under a wallpaper name is not ours to delete.
    if (::unlink(it->path().c_str()) != 0) {
      const int error_number = errno;
      log::target(kLogTarget).warn("Could not remove old wallpaper {}: {}", name, os_error_text(error_number));
    }
  }
}

AppResult<std::string> store_wallpaper(std::string_view data_url, const AppResult<fs::path>& folder) {
  auto picture = parse_data_url(data_url);
  if (!picture) return std::unexpected(std::move(picture.error()));
  const std::string_view extension = extension_for(picture->mime_type);
  if (extension.empty()) {
    return std::unexpected(AppError::other(
        fmt::format("unsupported wallpaper type: {} (allowed: JPEG, PNG, WebP)", picture->mime_type)));
  }
  if (!folder) return std::unexpected(folder.error());

  std::error_code ec;
  fs::create_directories(*folder, ec);
  if (ec) return std::unexpected(AppError::io_errno(ec.value()));

  std::string id = Uuid::new_v4().to_string();
  std::erase(id, '-');
  std::string name = fmt::format("{}{}.{}", kPrefix, id, extension);
  if (auto written = write_whole_file(*folder / name, picture->bytes); !written) {
    return std::unexpected(std::move(written.error()));
  }
  return name;
}

AppResult<std::string> load_wallpaper(std::string_view file, const AppResult<fs::path>& folder) {
  if (!is_wallpaper_file_name(file)) return std::unexpected(AppError::other(fmt::format("invalid wallpaper name: {}", file)));
  if (!folder) return std::unexpected(folder.error());
  auto bytes = read_whole_file(*folder / std::string(file));
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  return format_data_url(mime_for_file(file), *bytes);
}

}  // namespace wrenmoor
