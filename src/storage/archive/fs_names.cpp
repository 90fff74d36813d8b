/*
 * Takes paths apart and builds the names of files that sit beside a project. Apart from same_file,
 * which asks the system, the functions work on the text alone and need no existing file.
 * plain_file_name decides what counts as a usable name, and the helpers with a "project" fallback
 * rest on it. sibling_name keeps derived names within the length limit, while random_hex and
 * matches_with_random_hex make and recognise the random part of temporary names.
 */
#include "storage/archive/fs_names.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <vector>

#include "json/utf8.h"
#include "json/uuid.h"
#include "project/model/fingerprint.h"

namespace wrenmoor::fs {
namespace {

// The components that count: no empty ones (trailing separators) and no ".".
std::vector<std::string> significant_components(const std::filesystem::path& path) {
  // Iterating "a//b/./" gives "a", "b", "." and an empty part; "a" and "b" are kept. The root "/"
  // counts as a component, and ".." stays unresolved.
  std::vector<std::string> parts;
  for (const auto& part : path) {
    const std::string& text = part.native();
    if (text.empty() || text == ".") continue;
    parts.push_back(text);
  }
  return parts;
}

}  // namespace

std::optional<std::string> plain_file_name(const std::filesystem::path& path) {
  const auto parts = significant_components(path);
  if (parts.empty()) return std::nullopt;
  const std::string& last = parts.back();
  // None of these names a file that can be shown or built upon: "..", the root, or bytes that are
  // not UTF-8.
  if (last == ".." || last == "/" || !is_valid_utf8(last)) return std::nullopt;
  return last;
}

std::string file_name_or_project(const std::filesystem::path& path) {
  return plain_file_name(path).value_or("project");
}

std::string stem_of_name(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  // A leading dot marks a hidden file, not an extension: ".notes" stays whole, while "a.tar.gz"
  // gives "a.tar". The test for ".." is needed because its last dot is at index 1.
  if (dot == std::string_view::npos || dot == 0 || name == "..") return std::string(name);
  return std::string(name.substr(0, dot));
}

std::string file_stem_or_project(const std::filesystem::path& path) {
  const auto name = plain_file_name(path);
  return name ? stem_of_name(*name) : std::string("project");
}

std::optional<std::string_view> extension_of_name(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || name == "..") return std::nullopt;
  // A name ending in a dot has an empty extension, which differs from having none.
  return name.substr(dot + 1);
}

std::optional<std::filesystem::path> parent_folder(const std::filesystem::path& path) {
  // An empty path and the root have no parent.
  if (path.empty() || !path.has_relative_path()) return std::nullopt;
  std::filesystem::path trimmed = path;
  while (!trimmed.has_filename() && trimmed.has_relative_path()) trimmed = trimmed.parent_path();
  if (!trimmed.has_relative_path()) return std::nullopt;
  std::filesystem::path parent = trimmed.parent_path();
  // A bare name such as "a" has an empty parent path, which stands for the current folder.
  if (parent.empty()) return std::filesystem::path(".");
  return parent;
}

// Compares text only: "./a//b/" equals "a/b", but links and ".." are not resolved, and a relative
// path never equals an absolute one.
bool same_path(const std::filesystem::path& a, const std::filesystem::path& b) {
  return a.is_absolute() == b.is_absolute() && significant_components(a) == significant_components(b);
}

std::string path_text(const std::filesystem::path& path) { return replace_invalid_utf8(path.native()); }

std::string sibling_name(std::string_view lead, std::string_view name, std::string_view suffix) {
  if (lead.size() + name.size() + suffix.size() <= kMaxFileNameBytes) {
    return std::string(lead).append(name).append(suffix);
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.data());
  // Too long a name is replaced by its hash, and `lead` gives way to a fixed dot. The same name
  // gives the same hash, so the sibling can be found again. With a 13-byte suffix the result is 1
  // + 16 + 13 = 30 bytes.
  return fmt::format(".{:016x}{}", siphash13({bytes, name.size()}), suffix);
}

std::string random_hex(std::size_t count) {
  // The first twelve digits of a version-4 id are all random.
  std::string hex = Uuid::new_v4().to_string();
  std::erase(hex, '-');
  // More than 12 digits are never returned, since the next one is the fixed version digit.
  hex.resize(std::min<std::size_t>(count, 12));
  return hex;
}

bool matches_with_random_hex(std::string_view name, std::string_view shape, std::size_t at, std::size_t count) {
  if (name.size() != shape.size()) return false;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    const char c = name[i];
    if (i >= at && i < at + count) {
      // Upper-case digits are refused.
      if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    } else if (c != shape[i]) {
      return false;
    }
  }
  return true;
}

// Cuts to at most `bytes` without splitting a character, given valid UTF-8. If the cut falls on a
// continuation byte it moves back to the lead byte: "aé" cut at 2 gives "a".
std::string_view utf8_prefix(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) return text;
  while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
  return text.substr(0, bytes);
}

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
  struct stat sa {};
  struct stat sb {};
  // stat follows links, so a link and its target count as the same file. A path that cannot be
  // examined matches nothing, not even itself.
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::filesystem::path marker_sibling(const std::filesystem::path& project_path) {
  // The name keeps its extension, so projects differing only in that get different markers.
  const std::string name = plain_file_name(project_path).value_or("project.wmr");
  const auto parent = parent_folder(project_path).value_or(std::filesystem::path("."));
  return parent / sibling_name(".", name, ".sync");
}

}  // namespace wrenmoor::fs

namespace wrenmoor::fs {

std::filesystem::path ensure_project_extension(const std::filesystem::path& path) {
  const std::string& text = path.native();
  // The last component, ignoring trailing separators and "." components.
  std::size_t end = text.size();
  // Moves `end` back over trailing "/" and "." components: for "a/./" it goes from 4 to 1, just
  // after "a". A dot ending a name, as in "a.", is kept.
  while (end > 0) {
    if (text[end - 1] == '/') {
      --end;
    } else if (text[end - 1] == '.' && (end == 1 || text[end - 2] == '/')) {
      --end;
    } else {
      break;
    }
  }
  // Nothing but separators and dots leaves no name to extend.
  if (end == 0) return path;
  std::size_t slash = text.rfind('/', end - 1);
  std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  if (end <= start) return path;
  std::string_view name(text.data() + start, end - start);
  if (name == "..") return path;

  std::size_t dot = name.rfind('.');
  // ".notes" has no extension and gets one added, while "a.b.txt" loses only "txt" and "a." has
  // its empty extension filled in.
  bool has_extension = dot != std::string_view::npos && !(dot == 0 && name.find('.', 1) == std::string_view::npos);
  if (has_extension && name.substr(dot + 1) == kProjectExtension) return path;

  // Copies the folder part as written; whatever trailed the name is dropped. Paths returned
  // earlier keep theirs.
  std::string out = text.substr(0, start);
  out += has_extension ? name.substr(0, dot) : name;
  out += '.';
  out += kProjectExtension;
  return std::filesystem::path(std::move(out));
}

}  // namespace wrenmoor::fs
