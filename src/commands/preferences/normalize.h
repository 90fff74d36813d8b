#pragma once
// The repair of the preferences the page sends: every value that fits its
// type is brought into its bounds or replaced by its default. The format
// section has its own repair (normalize_format_settings).
#include <string_view>

#include "settings/settings.h"

namespace wrenmoor {

void normalize_preferences(Settings& settings);

// "#" and exactly 3 or 6 hexadecimal digits.
bool is_hex_colour(std::string_view text);

// Absolute by Windows rules (a drive letter, colon and separator, or two
// leading separators), or absolute on the platform the program runs on.
bool is_absolute_folder_path(std::string_view text);

}  // namespace wrenmoor
