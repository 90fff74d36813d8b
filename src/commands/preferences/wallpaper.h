#pragma once
// Wallpaper pictures: files named "wallpaper-{hex}.{jpg|png|webp}" in the
// "wallpapers" folder beside settings.json. A stored picture becomes the
// wallpaper when the page stores its name in the preferences; pictures no
// longer configured are removed by the clean-up.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "base/error.h"
#include "storage/archive/file_env.h"

namespace wrenmoor {

// "wallpaper-" and at least one hexadecimal digit, one dot, and the
// extension "jpg", "png" or "webp": such a name can only denote a file
// directly inside the wallpaper folder.
bool is_wallpaper_file_name(std::string_view name);

// The wallpaper folder for a settings file path (its own error unchanged);
// "no settings folder" when that path has no parent. Creates nothing.
AppResult<std::filesystem::path> wallpapers_dir_of(const AppResult<std::filesystem::path>& settings_file);

// Deletes every file in `folder` with a wallpaper name other than those in
// `keep`. Never fails: a folder that cannot be listed is left alone, and a
// failed deletion is only logged.
void remove_old_wallpapers(fs::FileEnv& files, const std::filesystem::path& folder, std::span<const std::string> keep);

// Decodes a JPEG, PNG or WebP data URL and writes it under a new random name
// in the folder (created when missing); gives that name. The folder is asked
// for only once the picture has been accepted.
AppResult<std::string> store_wallpaper(fs::FileEnv& files, std::string_view data_url,
                                       const AppResult<std::filesystem::path>& folder);

// The stored picture of that name as a data URL.
AppResult<std::string> load_wallpaper(fs::FileEnv& files, std::string_view file,
                                      const AppResult<std::filesystem::path>& folder);

}  // namespace wrenmoor
