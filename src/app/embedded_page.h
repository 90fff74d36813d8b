#pragma once
// The files compiled into the program (generated at build time).
#include <span>

#include "platform/page.h"

namespace wrenmoor {

std::span<const PageFile> embedded_page();
// The program's icons (data/icons).
std::span<const PageFile> embedded_icons();

}  // namespace wrenmoor
