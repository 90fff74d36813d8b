/*
 * Finds the entry whose path equals the cleaned request path exactly, and returns a pointer into
 * the caller's span rather than a copy.
 */
#include "platform/page.h"

namespace wrenmoor {

const PageFile* find_page_file(std::span<const PageFile> files, std::string_view request_path) {
  auto cut = request_path.find_first_of("?#");
  if (cut != std::string_view::npos) request_path = request_path.substr(0, cut);
  if (request_path.empty() || request_path == "/") request_path = "/index.html";
  for (const auto& file : files) {
    if (file.path == request_path) return &file;
  }
  return nullptr;
}

}  // namespace wrenmoor
