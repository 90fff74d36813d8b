#include "commands/preferences/wallpaper.h"

#include <algorithm>

#include <fmt/format.h>

#include "commands/images/data_url.h"
#include "json/uuid.h"
#include "base/log.h"

namespace wrenmoor {
namespace {

using std::filesystem::path;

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

AppResult<path> wallpapers_dir_of(const AppResult<path>& settings_file) {
  if (!settings_file) return std::unexpected(settings_file.error());
  if (!settings_file->has_parent_path()) return std::unexpected(AppError::other("no settings folder"));
  return settings_file->parent_path() / "wallpapers";
}

void remove_old_wallpapers(fs::FileEnv& files, const path& folder, std::span<const std::string> keep) {
  auto entries = files.list_directory(folder);
  if (!entries) return;
  for (const fs::DirEntry& entry : *entries) {
    // Names that are not ASCII never pass the name rule, so the raw bytes
    // serve as the name without any repair of invalid UTF-8.
    const std::string name = entry.path.filename().native();
    if (!is_wallpaper_file_name(name)) continue;
    if (std::find(keep.begin(), keep.end(), name) != keep.end()) continue;
    // A folder under a wallpaper name is not ours: removing a file fails on it.
    if (auto removed = files.remove_file(entry.path); !removed) {
      log::target(kLogTarget).warn("Could not remove old wallpaper {}: {}", name, removed.error().payload);
    }
  }
}

AppResult<std::string> store_wallpaper(fs::FileEnv& files, std::string_view data_url, const AppResult<path>& folder) {
  auto picture = parse_data_url(data_url);
  if (!picture) return std::unexpected(std::move(picture.error()));
  const std::string_view extension = extension_for(picture->mime_type);
  if (extension.empty()) {
    return std::unexpected(AppError::other(
        fmt::format("unsupported wallpaper type: {} (allowed: JPEG, PNG, WebP)", picture->mime_type)));
  }
  if (!folder) return std::unexpected(folder.error());

  if (auto made = files.create_directories(*folder); !made) return std::unexpected(std::move(made.error()));

  std::string id = Uuid::new_v4().to_string();
  std::erase(id, '-');
  std::string name = fmt::format("{}{}.{}", kPrefix, id, extension);
  const std::string_view bytes(reinterpret_cast<const char*>(picture->bytes.data()), picture->bytes.size());
  if (auto written = files.write_file(*folder / name, bytes, false); !written) {
    return std::unexpected(std::move(written.error()));
  }
  return name;
}

AppResult<std::string> load_wallpaper(fs::FileEnv& files, std::string_view file, const AppResult<path>& folder) {
  if (!is_wallpaper_file_name(file)) return std::unexpected(AppError::other(fmt::format("invalid wallpaper name: {}", file)));
  if (!folder) return std::unexpected(folder.error());
  // Stored from a picture of at most kMaxImageBytes: anything larger is not ours.
  auto content = fs::read_whole_file(files, *folder / std::string(file), kMaxImageBytes);
  if (!content) return std::unexpected(std::move(content.error()));
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(content->data()), content->size());
  return format_data_url(mime_for_file(file), bytes);
}

}  // namespace wrenmoor
