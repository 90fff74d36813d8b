#include "lib/startup.h"

#include "commands/all_commands.h"
#include "lib/log.h"

namespace wrenmoor {

// Seam: the settings load with its fallback, the device identity and the
// AppState join here once the settings and state modules exist; until then
// commands that need the state refuse with the state-missing text.
static AppState* start_state() { return nullptr; }

Core::Core(AppHandle& app) : state_(start_state()), router_(state_, app, pool_), queue_(router_) {
  register_all_commands(router_);
}

Core::~Core() = default;

void Core::handle_window_event(std::string_view window_label, WindowEvent event) {
  if (event != WindowEvent::CloseRequested) return;
  log::target("wrenmoor_lib").info("Window '{}' close requested", window_label);
  // Seam: the exit save runs here (on this thread, to its end) once it exists.
}

}  // namespace wrenmoor
