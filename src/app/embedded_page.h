#pragma once
// The page files compiled into the program (generated at build time).
#include <span>

#include "platform/page.h"

namespace wrenmoor {

std::span<const PageFile> embedded_page();

}  // namespace wrenmoor
