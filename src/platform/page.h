#pragma once
// The embedded page as both programs serve it: files by path, with their
// MIME types, and the content-security policy that goes with every one.
#include <span>
#include <string_view>

namespace wrenmoor {

struct PageFile {
  std::string_view path;  // "/index.html", "/assets/index.js", ...
  std::string_view mime_type;
  std::string_view bytes;
};

// Only the page's own files; pictures also from data: and blob: URLs; no
// plugins, frames, <base> redirection or form submissions, and no embedding.
inline constexpr std::string_view kPageContentSecurityPolicy =
    "default-src 'self'; img-src 'self' data: blob:; object-src 'none'; frame-src 'none'; "
    "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

// The file for a request path: "/" is "/index.html"; a query or fragment is
// ignored; nullptr when there is none.
const PageFile* find_page_file(std::span<const PageFile> files, std::string_view request_path);

}  // namespace wrenmoor
