/*
 * Feeds scripted lines of JSON to a LineDriver through an in-memory stream and compares the
 * answers it writes with the expected text. The fixture joins one HeadlessApp, one Core and one
 * output stream to the driver, so a test can add its own commands to the router before it calls
 * run. What run returns is checked as the exit status next to the output. The last test builds its
 * own core instead, because it needs a project with unsaved edits and a file layer that fails on
 * demand.
 */
#include "shell/headless/driver.h"

#include <latch>
#include <sstream>

#include <gtest/gtest.h>

#include "settings/settings.h"
#include "storage/archive/file_env_faults.h"
#include "../../state/session_fixture.h"

namespace wrenmoor {
namespace {

class DriverTest : public ::testing::Test {
 protected:
  DriverTest() : core(app, std::make_unique<AppState>(default_settings())), driver(core, app, out) {}

  // Reads a copy of what was written so far, so out keeps its content. A missing newline after the
  // last answer would not show here.
  std::vector<std::string> lines() const {
    std::vector<std::string> result;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
  }

  // Declaration order is construction order: core is built from app, and driver from core, app and
  // out, so driver has to stay last.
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
  // Answers leave the queue in the order they came: the first pick gets /tmp/chosen, the second
  // gets the queued null. The third finds both used up and answers null as well.
  EXPECT_EQ(lines(), (std::vector<std::string>{R"({"ok":null})", R"({"ok":null})", R"({"ok":"/tmp/chosen"})",
                                               R"({"err":"the line is empty: each line holds one JSON object"})",
                                               R"({"ok":null})", R"({"ok":null})"}));
}

// Every line gets exactly one answer, in its place.
TEST_F(DriverTest, BadLinesAnswerWithAnErrorInTheirPlace) {
  const std::string long_name(100000, 'x');
  std::istringstream in(
      "not json\n"
      "{\"dialog\":3}\n"
      "{\"cmd\":\"pick_directory\",\"bytes\":\"***\"}\n"
      "{\"cmd\":\"pick_directory\",\"bytes\":\"AAAA\"}\n"
      "{\"close\":\"yes\"}\n"
      " \t\r\n"
      "{\"dialog\":\"/tmp/x\",\"cmd\":\"pick_directory\"}\n"
      "{\"dialog\":null,\"close\":true}\n"
      "{\"cmd\":\"pick_directory\",\"args\":[\"Where?\"]}\n"
      "{\"cmd\":\"pick_directory\",\"args\":\"Where?\"}\n"
      "{\"cmd\":\"pick_directory\",\"args\":7}\n"
      "{\"cmd\":\"" + long_name + "\"}\n"
      "{\"cmd\":\"pick_directory\",\"args\":null}\n");
  EXPECT_EQ(driver.run(in), 0);
  auto got = lines();
  ASSERT_EQ(got.size(), 13u);
  for (std::size_t i = 0; i + 1 < got.size(); ++i) EXPECT_TRUE(got[i].starts_with("{\"err\":")) << got[i];
  // "AAAA" gets as far as the command's own argument check, which wants a title by key and finds a
  // bytes payload instead.
  EXPECT_EQ(got[3],
            "{\"err\":\"invalid args `title` for command `pick_directory`: command pick_directory expected a value "
            "for key title but the IPC call used a bytes payload\"}");
  // Blanks, a tab and a carriage return alone count as an empty line.
  EXPECT_EQ(got[5], R"({"err":"the line is empty: each line holds one JSON object"})");
  for (std::size_t i : {6u, 7u})
    EXPECT_EQ(got[i], R"({"err":"a line holds either a call or a \"dialog\" or \"close\" control, not both"})");
  // An array, a string and a number are refused, while "args":null on the last line passes like a
  // call without arguments.
  for (std::size_t i : {8u, 9u, 10u}) EXPECT_EQ(got[i], R"({"err":"the call's \"args\" must be an object"})");
  // The name is cut in the error: of its 100000 characters 200 come back, followed by an ellipsis.
  EXPECT_EQ(got[11], "{\"err\":\"Command " + std::string(200, 'x') + "… not found\"}");
  // The dialog answer of the mixed line was not queued: the last call cancels.
  EXPECT_EQ(got[12], R"({"ok":null})");
}

TEST_F(DriverTest, AnswersAreWrittenInCallOrderEvenWhenAPoolCommandIsLate) {
  // The slow command waits until the quick one has started, so the driver must read and start the
  // second line while the first is still unanswered. Run one after the other, the two commands
  // would hang here.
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
  // With nothing unsaved the close line gets no answer of its own, so a single written byte would
  // mean that the second line was read.
  EXPECT_EQ(out.str(), "");
}

TEST_F(DriverTest, AnExitRequestedByACommandEndsTheRunWithItsCode) {
  core.router().add("probe_quit", [](CommandContext& ctx) -> Answer {
    // The command still returns after asking for the exit. Its answer has to be written before the
    // run ends, and the line after it gets none.
    ctx.app().exit(3);
    return std::string("null");
  });
  std::istringstream in("{\"cmd\":\"probe_quit\"}\n{\"cmd\":\"pick_directory\"}\n");
  EXPECT_EQ(driver.run(in), 3);
  EXPECT_EQ(lines(), (std::vector<std::string>{R"({"ok":null})"}));
}

// Unsaved changes that neither the project file nor a copy can take: the
// window would stay open, so the close line is answered with the reason and
// the driver goes on; a second close line ends the run without them.
TEST(DriverClose, RefusedCloseIsAnsweredAndASecondOneCloses) {
  testing::Sandbox box;
  fs::FaultyEnv env;
  auto state = testing::device_state(testing::kDeviceA, "Laptop", env);
  testing::install_from_file(*state, testing::sample_project("Novel", "as saved"), box / "Novel.wmr");
  testing::edit_open_project(*state, "unsaved edit");
  // Added only after the project is installed and edited, so the fault cannot hit the setup.
  env.add({.op = fs::FsOp::Write, .first_contains = ".tmp", .error = ENOSPC});
  HeadlessApp app;
  Core core(app, std::move(state));
  std::ostringstream out;
  LineDriver driver(core, app, out);
  std::istringstream in(
      "{\"close\":true}\n{\"cmd\":\"is_project_dirty\"}\n{\"close\":true}\n{\"cmd\":\"is_project_dirty\"}\n");
  EXPECT_EQ(driver.run(in), 1);
  // Four lines give two answers: the first close reports the reason, the dirty query shows that
  // the edit is still in memory, and the second close ends the run silently before the last line
  // is read. Status 1 tells that changes were lost.
  EXPECT_EQ(out.str(),
            "{\"err\":\"the unsaved changes could not be saved anywhere: IO error: No space left on device (os error "
            "28)\"}\n{\"ok\":true}\n");
}

}  // namespace
}  // namespace wrenmoor
