#pragma once
// Process-wide logging to standard error, one logger per module target
// ("wrenmoor_lib", "wrenmoor_lib::settings", ...). Lines carry the UTC time,
// the level, the target and the message.
//
// WRENMOOR_LOG sets the level filter: a bare level ("debug") and/or
// "target=level" items separated by commas; a target's directive also covers
// the targets below it ("wrenmoor_lib=warn" covers "wrenmoor_lib::state").
// Default: info. WRENMOOR_LOG_STYLE: "always" colours, "never" does not, any
// other value lets the logger decide.
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/spdlog.h>

namespace wrenmoor::log {

inline constexpr const char* kFilterVariable = "WRENMOOR_LOG";
inline constexpr const char* kStyleVariable = "WRENMOOR_LOG_STYLE";

struct Directive {
  std::string target;  // empty: every target
  spdlog::level::level_enum level = spdlog::level::info;
};

// The directives of a filter text; items that do not parse are skipped.
std::vector<Directive> parse_filter(std::string_view text);
// The level that the directives give `target` (the longest matching target wins).
spdlog::level::level_enum level_for(const std::vector<Directive>& directives, std::string_view target);

// Installs the sink and the filter from the environment. Call once, first.
void init();

// The logger of a module target; created on first use.
spdlog::logger& target(std::string_view name);

// A broken internal invariant: the message, the thread's name and the code
// location go to standard error and the process ends at once, unwinding nothing.
[[noreturn]] void fatal(std::string_view message, std::source_location where = std::source_location::current());

}  // namespace wrenmoor::log
