/*
 * Decides from the path's text and the environment whether a path lies in a cloud-synced folder.
 * The OneDrive variables are tried first, then the path's components are matched against known
 * folder names, and the first hit ends the search.
 */
#include "sync/cloud.h"

#include <array>
#include <cstdlib>
#include <string>

#include "storage/archive/fs_names.h"

namespace wrenmoor {
namespace {

constexpr std::array<const char*, 3> kOneDriveVariables = {"OneDrive", "OneDriveConsumer", "OneDriveCommercial"};

bool inside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty()) continue;  // a trailing separator
    // Whole components are compared, so /a/docs2 is not inside /a/docs.
    if (p == path.end() || *p != *f) return false;
  }
  return true;
}

// The folder names are all ASCII, so lower-casing ASCII letters decides a
// match the same way full Unicode lower-casing would.
std::string lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::optional<std::string_view> provider_of_component(const std::string& name) {
  // The name must already be lower-cased, as these comparisons are case-sensitive.
  if (name.starts_with("onedrive")) return "onedrive";
  if (name.starts_with("googledrive-") || name == "my drive" || name == "mi unidad" || name == "google drive" ||
      name == "shared drives" || name == "unidades compartidas") {
    return "google_drive";
  }
  if (name == "dropbox" || name.starts_with("dropbox (")) return "dropbox";
  if (name == "iclouddrive" || name == "icloud drive" || name == "mobile documents") return "icloud";
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> detect_cloud_provider(const std::filesystem::path& path) {
  for (const char* variable : kOneDriveVariables) {
    const char* value = std::getenv(variable);
    // An empty value has to be skipped, because a folder without components would count as
    // containing any path.
    if (value && *value && inside(path, value)) return "onedrive";
  }
  for (const auto& component : path) {
    // Components run from the root down, so the outermost match decides.
    if (auto provider = provider_of_component(lower(fs::path_text(component)))) return provider;
  }
  return std::nullopt;
}

}  // namespace wrenmoor
