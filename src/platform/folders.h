#pragma once
// The user's standard folders, after the XDG base-directory and user-dirs
// conventions. An XDG variable counts only when it holds an absolute path;
// otherwise the conventional folder under the home folder is used.
#include <filesystem>
#include <optional>
#include <string_view>

namespace wrenmoor::platform {

// Names the settings folder and the local data folder.
inline constexpr std::string_view kAppIdentifier = "org.wrenmoor.Wrenmoor";

// $HOME, else the account's home folder from the user database.
std::optional<std::filesystem::path> home_dir();
// $XDG_CONFIG_HOME, else ~/.config.
std::optional<std::filesystem::path> roaming_app_data_dir();
// $XDG_DATA_HOME, else ~/.local/share.
std::optional<std::filesystem::path> local_app_data_dir();
// XDG_DOCUMENTS_DIR from user-dirs.dirs in the config folder, else ~/Documents.
// The folder need not exist.
std::optional<std::filesystem::path> documents_dir();

// The application's own folders under the two above; nothing is created.
std::optional<std::filesystem::path> app_config_dir();
std::optional<std::filesystem::path> app_local_data_dir();

}  // namespace wrenmoor::platform
