#include "base/log.h"

#include <gtest/gtest.h>

namespace wrenmoor::log {
namespace {

using spdlog::level::level_enum;

TEST(LogFilter, LevelsFollowTheMostSpecificDirective) {
  const struct {
    const char* filter;
    const char* target;
    level_enum level;
  } cases[] = {
      {"", "wrenmoor_lib", spdlog::level::info},
      {"debug", "wrenmoor_lib::settings", spdlog::level::debug},
      {"WARN", "wrenmoor_lib", spdlog::level::warn},
      {"error,wrenmoor_lib::state=trace", "wrenmoor_lib::state", spdlog::level::trace},
      {"error,wrenmoor_lib::state=trace", "wrenmoor_lib::settings", spdlog::level::err},
      {"wrenmoor_lib=warn", "wrenmoor_lib::commands::preferences", spdlog::level::warn},
      // A prefix that is not a whole target segment does not match.
      {"wrenmoor_li=off", "wrenmoor_lib", spdlog::level::info},
      {"wrenmoor_lib=off,wrenmoor_lib::shell=debug", "wrenmoor_lib::shell", spdlog::level::debug},
      {"wrenmoor_lib=loud", "wrenmoor_lib", spdlog::level::info},
      {"off", "wrenmoor_lib", spdlog::level::off},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(level_for(parse_filter(c.filter), c.target), c.level) << c.filter << " / " << c.target;
  }
}

}  // namespace
}  // namespace wrenmoor::log
