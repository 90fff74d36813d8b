#include "platform/close_flush.h"

#include <glib.h>

#include <gtest/gtest.h>

namespace wrenmoor {
namespace {

using namespace std::chrono_literals;

// An ask that keeps the page's answer for the test to give.
CloseFlush::Ask keep_answer(std::function<void()>& answer) {
  return [&answer](std::function<void()> answered) {
    answer = std::move(answered);
    return true;
  };
}

// Runs the default main context until `done` holds or nothing is left to run.
template <class Done>
void run_until(Done done) {
  while (!done() && g_main_context_iteration(nullptr, TRUE)) {
  }
}

TEST(CloseFlushTest, TheCloseWaitsForThePagesAnswerAndRunsOnce) {
  CloseFlush flush(10s);
  std::function<void()> answer;
  int finished = 0;
  flush.start(keep_answer(answer), [&] { ++finished; });
  EXPECT_TRUE(flush.started());
  EXPECT_EQ(finished, 0);
  answer();
  answer();
  EXPECT_EQ(finished, 1);
  flush.start([](auto) { return true; }, [&] { ++finished; });
  EXPECT_EQ(finished, 1);
}

TEST(CloseFlushTest, WithoutAPageToAskTheCloseRunsAtOnce) {
  CloseFlush flush;
  bool finished = false;
  flush.start([](auto) { return false; }, [&] { finished = true; });
  EXPECT_TRUE(finished);
}

TEST(CloseFlushTest, APageThatNeverAnswersIsGivenUpAtTheBound) {
  CloseFlush flush(30ms);
  std::function<void()> answer;
  int finished = 0;
  flush.start(keep_answer(answer), [&] { ++finished; });
  run_until([&] { return finished > 0; });
  EXPECT_EQ(finished, 1);
  answer();  // a late answer changes nothing
  EXPECT_EQ(finished, 1);
}

TEST(CloseFlushTest, AnAnswerAfterTheFlushIsGoneIsIgnored) {
  std::function<void()> answer;
  {
    CloseFlush flush(10s);
    flush.start(keep_answer(answer), [] { FAIL() << "the close ran after its owner went"; });
  }
  answer();
}

// A close refused by the exit save (unsaved changes kept nowhere) leaves the
// window open; the next request asks the page again and tries again.
TEST(CloseFlushTest, AReopenedCloseStartsAfreshOnTheNextRequest) {
  CloseFlush flush(10s);
  int finished = 0;
  const auto refuse = [&] {
    ++finished;
    flush.reopen();
  };
  std::function<void()> answer;
  flush.start(keep_answer(answer), refuse);
  answer();
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(flush.started());
  // Answered at once, and reopened inside the answer.
  flush.start([](std::function<void()> answered) {
    answered();
    return true;
  }, refuse);
  EXPECT_EQ(finished, 2);
  flush.start([](auto) { return false; }, refuse);
  EXPECT_EQ(finished, 3);
  flush.start(keep_answer(answer), [&] { ++finished; });
  answer();
  EXPECT_EQ(finished, 4);
  EXPECT_TRUE(flush.started());
}

}  // namespace
}  // namespace wrenmoor
