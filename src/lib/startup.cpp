/*
 * Builds the application core and answers window events. Settings are loaded and, if marked for
 * saving, stored before the state takes them over; the commands are registered once the router
 * exists. Only a close request has an effect: it runs the exit save.
 */
#include "lib/startup.h"

#include "commands/all_commands.h"
#include "base/log.h"
#include "settings/settings_file.h"

namespace wrenmoor {

static std::unique_ptr<AppState> start_state() {
  StartupSettings start = load_settings_or_fallback();
  if (start.save_needed) {
    auto path = settings_path();
    AppResult<void> saved = path ? save_settings(*path, start.settings) : std::unexpected(path.error());
    // A failed save is only logged; start-up goes on with the settings in memory.
    if (!saved) log::target("wrenmoor_lib::state").warn("Could not store the device id: {}", saved.error().text());
  }
  return std::make_unique<AppState>(std::move(start.settings));
}

Core::Core(AppHandle& app) : Core(app, start_state()) {}

// Members are built in the header's order, so the state and both pools exist before the router
// receives them.
Core::Core(AppHandle& app, std::unique_ptr<AppState> state)
    : state_(std::move(state)), router_(state_.get(), app, pool_, &slow_pool_), queue_(router_) {
  register_all_commands(router_);
}

Core::~Core() = default;

ExitVerdict Core::handle_window_event(std::string_view window_label, WindowEvent event) {
  if (event != WindowEvent::CloseRequested) return {};
  log::target("wrenmoor_lib").info("Window '{}' close requested", window_label);
  // On this thread, to its end; it logs its own failures.
  if (!state_) return {};
  ExitVerdict verdict = request_exit(*state_);
  if (verdict.refused) {
    log::target("wrenmoor_lib").warn("The window stays open: {}", verdict.refused->text());
  }
  return verdict;
}

}  // namespace wrenmoor
