#pragma once
// Which cloud-storage client, if any, keeps a project file's folder in sync.
#include <filesystem>
#include <optional>
#include <string_view>

namespace wrenmoor {

// "onedrive", "google_drive", "dropbox" or "icloud"; none for other folders.
std::optional<std::string_view> detect_cloud_provider(const std::filesystem::path& path);

}  // namespace wrenmoor
