// build/wrenmoor-headless: the core without a window, driven by JSON lines on
// standard input, or (--serve) by a browser over HTTP on 127.0.0.1.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <string_view>

#include "embedded_page.h"
#include "base/log.h"
#include "lib/startup.h"
#include "shell/headless/driver.h"
#include "platform/time_zone.h"
#include "serve.h"

namespace {

// 1 to 3600 seconds.
bool parse_seconds(std::string_view text, unsigned& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size() && out >= 1 && out <= 3600;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace wrenmoor;
  name_local_time_zone();
  bool serve = false;
  ServeOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    unsigned seconds = 0;
    if (arg == "--serve") {
      serve = true;
    } else if (arg.starts_with("--header-seconds=") && parse_seconds(arg.substr(17), seconds)) {
      options.header_seconds = seconds;
    } else {
      std::fprintf(stderr, "usage: wrenmoor-headless [--serve [--header-seconds=N]]\n");
      return 2;
    }
  }
  log::init();
  HeadlessApp app;
  Core core(app);
  if (serve) return serve_page(core, app, embedded_page(), options);
  // Lines go through the C++ streams alone: unsynchronised with stdio they
  // are buffered, and input no longer flushes the answers (the driver does,
  // under its own lock).
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  LineDriver driver(core, app, std::cout);
  return driver.run(std::cin);
}
