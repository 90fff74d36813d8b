#include "storage/archive/project_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../../state/session_fixture.h"
#include "storage/archive/file_env_faults.h"
#include "storage/archive/save.h"

namespace wrenmoor {
namespace {

using testing::Sandbox;
using testing::read_text;
using testing::write_text;

TEST(ProjectLock, SavesTakeTurnsAndSessionsDoNotBlockThem) {
  Sandbox box;
  const auto project = box / "Novel.wmr";
  EXPECT_EQ(project_lock_file(project), box / ".Novel.wmr.lock");
  auto& env = fs::system_env();
  {
    auto first = lock_for_save(project, env);
    ASSERT_TRUE(first && first->held());
    // A second holder, even in this process, waits and then gives up.
    auto second = lock_for_save(project, env, std::chrono::milliseconds(50));
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error().text(), "IO error: the project file is being saved by another program");
    EXPECT_FALSE(try_lock_for_save(project, env));
    // The session lock is another one.
    ProjectLock session = lock_session(project, env);
    EXPECT_TRUE(session.held());
    EXPECT_TRUE(session_lock_held(project, env));
    EXPECT_FALSE(lock_session(project, env).held());
  }
  EXPECT_FALSE(session_lock_held(project, env));
  // Released, the next save takes it at once; a waiting one gets it when it goes.
  auto held = lock_for_save(project, env);
  ASSERT_TRUE(held && held->held());
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    held->release();
  });
  auto waited = lock_for_save(project, env);
  release.join();
  EXPECT_TRUE(waited && waited->held());
  // The lock file stays: removing it could let two holders in.
  EXPECT_TRUE(std::filesystem::exists(box / ".Novel.wmr.lock"));
}

TEST(ProjectLock, WithoutLocksEverythingGoesOnUnlocked) {
  Sandbox box;
  const auto project = box / "Novel.wmr";
  // A file system without locks.
  fs::FaultyEnv env;
  env.add({.op = fs::FsOp::Lock, .error = ENOLCK});
  auto save = lock_for_save(project, env);
  ASSERT_TRUE(save);
  EXPECT_FALSE(save->held());
  EXPECT_FALSE(lock_session(project, env).held());
  ASSERT_TRUE(write_project_file(testing::sample_project("Novel"), project, env, {.lock = true}));

  // A link planted where the lock file goes is not followed.
  const auto victim = box / "victim.txt";
  write_text(victim, "kept");
  std::filesystem::create_symlink(victim, box / ".Other.wmr.lock");
  EXPECT_FALSE(lock_session(box / "Other.wmr", fs::system_env()).held());
  ASSERT_TRUE(write_project_file(testing::sample_project("Other"), box / "Other.wmr", fs::system_env(), {.lock = true}));
  EXPECT_EQ(read_text(victim), "kept");
}

}  // namespace
}  // namespace wrenmoor
