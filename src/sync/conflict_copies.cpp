#include "sync/conflict_copies.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include <algorithm>

#include <fmt/format.h>

#include "base/lower_case.h"
#include "json/write.h"
#include "storage/archive/archive_loader.h"
#include "storage/archive/fs_names.h"
#include "storage/zip/reader.h"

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

constexpr std::size_t kMaxExaminedEntries = 500;

// File names hold at most 255 bytes; this leaves room for " NNNN.wmr".
constexpr std::size_t kMaxBaseNameBytes = 245;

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
  // A name the file system refuses would lose the copy: the label gives way
  // first, so that the name still begins with the project's stem.
  const std::size_t room = kMaxBaseNameBytes - std::string_view(" ( YYYY-MM-DD HHMM)").size();
  stem = fs::utf8_prefix(stem, room);
  label = fs::utf8_prefix(label, room - stem.size());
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

AppResult<Uuid> read_copy_manifest(const std::filesystem::path& path) { return read_project_id(path); }

std::vector<ConflictCopy> find_conflict_copies(const std::filesystem::path& project_path, const Uuid& project_id,
                                               fs::FileEnv& env) {
  std::vector<ConflictCopy> copies;
  const auto folder = fs::parent_folder(project_path);
  const auto project_name = fs::plain_file_name(project_path);
  if (!folder || !project_name) return copies;
  const std::string name_lower = lower_case(*project_name);
  const std::string stem_lower = lower_case(fs::stem_of_name(*project_name));

  auto listing = env.list_directory(*folder);
  if (!listing) return copies;
  const std::size_t examined = std::min(listing->size(), kMaxExaminedEntries);
  for (std::size_t i = 0; i < examined; ++i) {
    const fs::DirEntry& entry = (*listing)[i];
    const std::string file_name = fs::path_text(entry.path.filename());
    if (lower_case(file_name) == name_lower) continue;
    if (fs::extension_of_name(file_name) != std::optional<std::string_view>("wmr")) continue;
    if (!lower_case(fs::stem_of_name(file_name)).starts_with(stem_lower)) continue;
    // The project file under another name (a link) is no copy of it.
    if (fs::same_file(entry.path, project_path)) continue;
    auto id = read_copy_manifest(entry.path);
    if (!id || *id != project_id) continue;
    copies.push_back({entry.path, file_name, entry.info ? entry.info->modified : std::nullopt});
  }
  std::stable_sort(copies.begin(), copies.end(), [](const ConflictCopy& a, const ConflictCopy& b) {
    if (!a.modified_at || !b.modified_at) return a.modified_at.has_value() && !b.modified_at.has_value();
    return *a.modified_at > *b.modified_at;
  });
  return copies;
}

std::string write_conflict_copies(const std::vector<ConflictCopy>& copies) {
  std::string out;
  json::Writer w(out);
  w.begin_array();
  for (const ConflictCopy& copy : copies) {
    w.begin_object();
    w.key("path").string(fs::path_text(copy.path));
    w.key("file_name").string(copy.file_name);
    w.key("modified_at");
    if (copy.modified_at) {
      w.timestamp(*copy.modified_at);
    } else {
      w.null();
    }
    w.end_object();
  }
  w.end_array();
  return out;
}

AppResult<std::filesystem::path> load_conflict_copy(const std::filesystem::path& project_path,
                                                    const Uuid& project_id, std::string_view copy_text) {
  const std::filesystem::path copy(copy_text);
  const auto not_allowed = [&] { return std::unexpected(AppError::path_not_allowed(std::string(copy_text))); };
  const auto copy_folder = fs::parent_folder(copy);
  const auto project_folder = fs::parent_folder(project_path);
  if (!copy_folder || !project_folder || !fs::same_path(*copy_folder, *project_folder)) return not_allowed();
  // The project file under another spelling, or a link to it, is still it.
  if (fs::same_path(copy, project_path) || fs::same_file(copy, project_path)) return not_allowed();
  const auto name = fs::plain_file_name(copy);
  if (!name || fs::extension_of_name(*name) != std::optional<std::string_view>("wmr")) return not_allowed();

  auto id = read_copy_manifest(copy);
  if (!id) return std::unexpected(std::move(id.error()));
  if (*id != project_id) return std::unexpected(AppError::invalid_project_file("the copy holds a different project"));
  return copy;
}

}  // namespace wrenmoor
