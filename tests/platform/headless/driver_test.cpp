#include "platform/headless/driver.h"

#include <latch>
#include <sstream>

#include <gtest/gtest.h>

#include "settings/settings.h"

namespace wrenmoor {
namespace {

class DriverTest : public ::testing::Test {
 protected:
  DriverTest() : core(app, std::make_unique<AppState>(default_settings())), driver(core, app, out) {}

  std::vector<std::string> lines() const {
    std::vector<std::string> result;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
  }

  HeadlessApp app;
  Core core;
  std::ostringstream out;
  LineDriver driver;
};

TEST_F(DriverTest, DialogLinesQueueAnswersForTheNextDialogs) {
  std::istringstream in(
      "{\"dialog\":\"/tmp/chosen\"}\n"
      "{\"dialog\":null}\n"
      "{\"cmd\":\"pick_directory\",\"args\":{\"title\":\"Where?\"}}\n"
      "\n"
      "{\"cmd\":\"pick_directory\"}\n"
      "{\"cmd\":\"pick_directory\",\"args\":{}}\n");
  EXPECT_EQ(driver.run(in), 0);
  EXPECT_EQ(lines(), (std::vector<std::string>{R"({"ok":"/tmp/chosen"})", R"({"ok":null})", R"({"ok":null})"}));
}

TEST_F(DriverTest, BadLinesAnswerWithAnErrorInTheirPlace) {
  std::istringstream in(
      "not json\n"
      "{\"dialog\":3}\n"
      "{\"cmd\":\"pick_directory\",\"bytes\":\"***\"}\n"
      "{\"cmd\":\"pick_directory\",\"bytes\":\"AAAA\"}\n"
      "{\"close\":\"yes\"}\n");
  EXPECT_EQ(driver.run(in), 0);
  auto got = lines();
  ASSERT_EQ(got.size(), 5u);
  for (const auto& line : got) EXPECT_TRUE(line.starts_with("{\"err\":")) << line;
  EXPECT_EQ(got[3],
            "{\"err\":\"invalid args `title` for command `pick_directory`: command pick_directory expected a value "
            "for key title but the IPC call used a bytes payload\"}");
}

TEST_F(DriverTest, AnswersAreWrittenInCallOrderEvenWhenAPoolCommandIsLate) {
  std::latch release(1);
  core.router().add_on_pool("probe_slow", [&release](CommandContext&) -> Answer {
    release.wait();
    return std::string("\"slow\"");
  });
  core.router().add("probe_release", [&release](CommandContext&) -> Answer {
    release.count_down();
    return std::string("\"quick\"");
  });
  std::istringstream in("{\"cmd\":\"probe_slow\"}\n{\"cmd\":\"probe_release\"}\n");
  EXPECT_EQ(driver.run(in), 0);
  EXPECT_EQ(lines(), (std::vector<std::string>{R"({"ok":"slow"})", R"({"ok":"quick"})"}));
}

TEST_F(DriverTest, CloseLineEndsTheRunAndLaterLinesAreNotRead) {
  std::istringstream in("{\"close\":true}\n{\"cmd\":\"pick_directory\"}\n");
  EXPECT_EQ(driver.run(in), 0);
  EXPECT_EQ(out.str(), "");
}

TEST_F(DriverTest, AnExitRequestedByACommandEndsTheRunWithItsCode) {
  core.router().add("probe_quit", [](CommandContext& ctx) -> Answer {
    ctx.app().exit(3);
    return std::string("null");
  });
  std::istringstream in("{\"cmd\":\"probe_quit\"}\n{\"cmd\":\"pick_directory\"}\n");
  EXPECT_EQ(driver.run(in), 3);
  EXPECT_EQ(lines(), (std::vector<std::string>{R"({"ok":null})"}));
}

}  // namespace
}  // namespace wrenmoor
