#pragma once
// The headless driver's HTTP mode: the embedded page and the command channel
// on 127.0.0.1, on a free port, for a browser.
#include <cstddef>
#include <span>

#include "lib/startup.h"
#include "shell/headless/driver.h"
#include "platform/page.h"

namespace wrenmoor {

// Listens, prints "http://127.0.0.1:<port>/?token=<token>" on standard
// output, and serves until the program is asked to exit; returns the exit code.
// Standard input may carry the driver's control lines ({"dialog":...},
// {"close":true}); its end changes nothing.
struct ServeOptions {
  // How long a connection may take to send a request's headers, counted
  // from its opening or from the end of its last answer.
  unsigned header_seconds = 30;
  // Connections waiting to send a request beyond this: the oldest is closed.
  std::size_t max_waiting_connections = 64;
};

int serve_page(Core& core, HeadlessApp& app, std::span<const PageFile> page, const ServeOptions& options = {});

}  // namespace wrenmoor
