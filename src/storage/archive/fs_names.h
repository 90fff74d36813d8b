#pragma once
// Names formed from a project file's path: its plain file name, its stem and
// extension, its parent folder, and path equality as the user sees it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace wrenmoor::fs {

// The last component when it is a plain, well-formed name; none for a path
// ending in "..", a root or an empty path.
std::optional<std::string> plain_file_name(const std::filesystem::path& path);

// plain_file_name, or "project" when there is none.
std::string file_name_or_project(const std::filesystem::path& path);

// The name less its last extension; a name without ".", whose only "." is
// its first character, or "..", is its own stem.
std::string stem_of_name(std::string_view name);
// stem_of_name of the plain file name, or "project" when there is none.
std::string file_stem_or_project(const std::filesystem::path& path);

// The text after the last "." unless that dot begins the name; none without.
std::optional<std::string_view> extension_of_name(std::string_view name);

// The folder that holds `path`: the current folder for a bare name; none for
// a root or an empty path.
std::optional<std::filesystem::path> parent_folder(const std::filesystem::path& path);

// Equal when the components are equal byte for byte; repeated separators and
// "." components do not count.
bool same_path(const std::filesystem::path& a, const std::filesystem::path& b);

// The path as text, invalid UTF-8 replaced by U+FFFD.
std::string path_text(const std::filesystem::path& path);

// The longest file name that the usual file systems take, in bytes.
inline constexpr std::size_t kMaxFileNameBytes = 255;

// The name of a file that goes with the file `name` in its folder: `lead`,
// `name` and `suffix` joined; when that would be too long for a file name,
// "." followed by 16 hexadecimal digits of a hash of `name`, and `suffix`
// (hidden, and the same for the same name, so every program finds it).
std::string sibling_name(std::string_view lead, std::string_view name, std::string_view suffix);

// `count` random lowercase hexadecimal digits (at most 12).
std::string random_hex(std::size_t count);
// Whether `name` is `shape` with any lowercase hexadecimal digits in place
// of its `count` characters from `at`: a name made with random_hex.
bool matches_with_random_hex(std::string_view name, std::string_view shape, std::size_t at, std::size_t count);

// At most `bytes` bytes of well-formed UTF-8 text, cut before a whole character.
std::string_view utf8_prefix(std::string_view text, std::size_t bytes);

// True when both paths name the same file (device and inode, links
// followed); false when either cannot be examined.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

// The sync marker beside a project file: ".{file name}.sync" ("project.wmr"
// standing in for a path without a plain file name), or the shorter hidden
// sibling_name when that would be too long for a file name.
std::filesystem::path marker_sibling(const std::filesystem::path& project_path);

}  // namespace wrenmoor::fs

namespace wrenmoor::fs {

inline constexpr std::string_view kProjectExtension = "wmr";

// The rule for paths picked in dialogs: the file name's extension replaced by
// "wmr" (added when it has none); unchanged when the extension already is
// exactly "wmr" or the path has no file name (empty, a root, ending in "..").
std::filesystem::path ensure_project_extension(const std::filesystem::path& path);

}  // namespace wrenmoor::fs
