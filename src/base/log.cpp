#include "base/log.h"

#include <pthread.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include "base/ascii.h"

namespace wrenmoor::log {
namespace {

struct Registry {
  std::mutex mutex;
  spdlog::sink_ptr sink;
  std::vector<Directive> directives{{"", spdlog::level::info}};
  std::map<std::string, std::shared_ptr<spdlog::logger>, std::less<>> loggers;
};

Registry& registry() {
  static Registry* r = new Registry();  // never destroyed: loggers outlive static teardown
  return *r;
}

std::optional<spdlog::level::level_enum> parse_level(std::string_view text) {
  static constexpr std::pair<std::string_view, spdlog::level::level_enum> kLevels[] = {
      {"trace", spdlog::level::trace}, {"debug", spdlog::level::debug}, {"info", spdlog::level::info},
      {"warn", spdlog::level::warn},   {"error", spdlog::level::err},   {"off", spdlog::level::off},
  };
  for (auto [name, level] : kLevels) {
    if (equals_ignoring_ascii_case(text, name)) {
      return level;
    }
  }
  return std::nullopt;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

spdlog::sink_ptr make_sink(const char* style) {
  auto mode = spdlog::color_mode::automatic;
  if (style && std::string_view(style) == "always") mode = spdlog::color_mode::always;
  if (style && std::string_view(style) == "never") mode = spdlog::color_mode::never;
  auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>(mode);
  sink->set_formatter(std::make_unique<spdlog::pattern_formatter>("%Y-%m-%dT%H:%M:%S.%fZ %^%l%$ %n: %v",
                                                                   spdlog::pattern_time_type::utc));
  return sink;
}

}  // namespace

std::vector<Directive> parse_filter(std::string_view text) {
  std::vector<Directive> out;
  while (!text.empty()) {
    auto comma = text.find(',');
    std::string_view item = trim(text.substr(0, comma));
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    if (item.empty()) continue;
    auto eq = item.find('=');
    if (eq == std::string_view::npos) {
      if (auto level = parse_level(item)) {
        out.push_back({"", *level});
      } else {
        out.push_back({std::string(item), spdlog::level::trace});  // a bare target: everything
      }
      continue;
    }
    auto level = parse_level(trim(item.substr(eq + 1)));
    if (!level) continue;
    out.push_back({std::string(trim(item.substr(0, eq))), *level});
  }
  return out;
}

spdlog::level::level_enum level_for(const std::vector<Directive>& directives, std::string_view target_name) {
  spdlog::level::level_enum level = spdlog::level::info;
  std::size_t best = 0;
  bool any = false;
  for (const auto& d : directives) {
    bool matches = d.target.empty() ||
                   (target_name.starts_with(d.target) &&
                    (target_name.size() == d.target.size() || target_name.substr(d.target.size()).starts_with("::")));
    if (!matches) continue;
    if (!any || d.target.size() >= best) {
      level = d.level;
      best = d.target.size();
      any = true;
    }
  }
  return level;
}

namespace {

// Targets named in advance, so that modules that look their logger up in
// spdlog's registry find it with its filter level.
constexpr std::string_view kKnownTargets[] = {
    "wrenmoor_lib",
    "wrenmoor_lib::settings",
    "wrenmoor_lib::state",
    "wrenmoor_lib::shell",
    "wrenmoor_lib::serve",
    "wrenmoor_lib::commands::preferences",
    "wrenmoor_lib::writing::spelling",
};

// Under the registry's lock.
spdlog::logger& make_logger(Registry& r, std::string_view name) {
  auto it = r.loggers.find(name);
  if (it != r.loggers.end()) return *it->second;
  std::string key(name);
  std::shared_ptr<spdlog::logger> logger = spdlog::get(key);
  if (logger) {
    logger->sinks() = {r.sink};
  } else {
    logger = std::make_shared<spdlog::logger>(key, r.sink);
    spdlog::register_logger(logger);
  }
  logger->set_level(level_for(r.directives, name));
  logger->flush_on(spdlog::level::trace);
  return *r.loggers.emplace(std::move(key), std::move(logger)).first->second;
}

}  // namespace

void init() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.sink = make_sink(std::getenv(kStyleVariable));
  const char* filter = std::getenv(kFilterVariable);
  r.directives = filter ? parse_filter(filter) : std::vector<Directive>{};
  if (r.directives.empty()) r.directives.push_back({"", spdlog::level::info});
  for (auto& [name, logger] : r.loggers) {
    logger->sinks() = {r.sink};
    logger->set_level(level_for(r.directives, name));
  }
  for (auto name : kKnownTargets) make_logger(r, name);
  for (const auto& d : r.directives) {
    if (!d.target.empty()) make_logger(r, d.target);
  }
  // Loggers cloned from the default one get the sink and the general level.
  auto fallback = std::make_shared<spdlog::logger>("wrenmoor", r.sink);
  fallback->set_level(level_for(r.directives, ""));
  fallback->flush_on(spdlog::level::trace);
  spdlog::set_default_logger(std::move(fallback));
}

spdlog::logger& target(std::string_view name) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  if (!r.sink) r.sink = make_sink(std::getenv(kStyleVariable));
  return make_logger(r, name);
}

void fatal(std::string_view message, std::source_location where) {
  char thread_name[64] = "<unnamed>";
  pthread_getname_np(pthread_self(), thread_name, sizeof thread_name);
  std::fprintf(stderr, "thread '%s' stopped at %s:%u: %.*s\n", thread_name, where.file_name(),
               static_cast<unsigned>(where.line()), static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
  std::abort();
}

}  // namespace wrenmoor::log
