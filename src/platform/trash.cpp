#include "platform/trash.h"

#include <gio/gio.h>

#include <system_error>

namespace wrenmoor::platform {

namespace {

// The folder made canonical and the file name kept, so that a link is
// trashed itself and never the file it points to.
std::expected<std::filesystem::path, std::string> canonical_in_folder(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  if (ec) return std::unexpected(ec.message());
  std::filesystem::path name = absolute.filename();
  if (name.empty() || name == "." || name == "..") return std::unexpected("not a file: " + path.string());
  std::filesystem::path folder = std::filesystem::canonical(absolute.parent_path(), ec);
  if (ec) return std::unexpected(ec.message());
  return folder / name;
}

}  // namespace

std::expected<void, std::string> move_to_trash(const std::filesystem::path& path) {
  auto target = canonical_in_folder(path);
  if (!target) return std::unexpected(std::move(target.error()));

  GFile* file = g_file_new_for_path(target->c_str());
  GError* error = nullptr;
  const bool moved = g_file_trash(file, nullptr, &error) != FALSE;
  g_object_unref(file);
  if (moved) return {};
  std::string text = error != nullptr && error->message != nullptr ? error->message : "the trash refused the file";
  g_clear_error(&error);
  return std::unexpected(std::move(text));
}

}  // namespace wrenmoor::platform
