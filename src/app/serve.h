#pragma once
// The headless driver's HTTP mode: the embedded page and the command channel
// on 127.0.0.1, on a free port, for a browser.
#include <span>

#include "lib/startup.h"
#include "shell/headless/driver.h"
#include "platform/page.h"

namespace wrenmoor {

// Listens, prints "http://127.0.0.1:<port>/?token=<token>" on standard
// output, and serves until the program is asked to exit; returns the exit code.
// Standard input may carry the driver's control lines ({"dialog":...},
// {"close":true}); its end changes nothing.
int serve_page(Core& core, HeadlessApp& app, std::span<const PageFile> page);

}  // namespace wrenmoor
