#pragma once
// The smallest pictures the data-URL checks take: a PNG and a GIF, as bytes
// and as data URLs.
#include <cstdint>
#include <string>
#include <vector>

#include "base/base64.h"

namespace wrenmoor::testing {

inline const std::vector<std::uint8_t> kPngBytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0x00, 0x07};
inline const std::string kPngUrl = "data:image/png;base64," + base64_encode(kPngBytes);
inline const std::vector<std::uint8_t> kGifBytes = {'G', 'I', 'F', '8', '9', 'a', 1, 2};
inline const std::string kGifUrl = "data:image/gif;base64," + base64_encode(kGifBytes);

}  // namespace wrenmoor::testing
