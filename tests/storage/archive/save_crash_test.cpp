// A saver killed at any moment must leave the project file complete: the
// version before the interrupted save or the one it was writing. The suite
// runs 200 kills of saves of a small project; bench/save_crash.sh sets
// WRENMOOR_CRASH_ROUNDS and WRENMOOR_CRASH_WORDS for a long run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "../../state/session_fixture.h"
#include "storage/archive/archive_loader.h"
#include "storage/archive/backups.h"
#include "storage/archive/save.h"

namespace wrenmoor {
namespace {

using testing::chapter_text;
using testing::Sandbox;
using testing::sample_project;
using testing::set_chapter_text;

std::string version_text(int version) { return "version " + std::to_string(version); }

// The chapter's words besides its version: WRENMOOR_CRASH_WORDS, else 300.
std::string filler() {
  const char* value = std::getenv("WRENMOOR_CRASH_WORDS");
  const int words = value ? std::max(1, std::atoi(value)) : 300;
  std::string text;
  for (int i = 0; i < words; ++i) text += " word";
  return text;
}

// Saves version after version and reports each one once it is complete.
[[noreturn]] void save_forever(Project project, const std::filesystem::path& target, int first, int report_fd) {
  const std::string words = filler();
  for (int version = first;; ++version) {
    set_chapter_text(project, version_text(version) + words);
    if (!write_project_file(project, target, fs::system_env(), {.lock = true})) _exit(2);
    if (::write(report_fd, &version, sizeof version) != sizeof version) _exit(3);
  }
}

int last_reported(int read_fd, int fallback) {
  int version = fallback;
  int value = 0;
  while (::read(read_fd, &value, sizeof value) == sizeof value) version = value;
  return version;
}

int rounds() {
  const char* value = std::getenv("WRENMOOR_CRASH_ROUNDS");
  return value ? std::max(1, std::atoi(value)) : 200;
}

TEST(SaveCrash, KilledSaverAlwaysLeavesACompleteVersion) {
  Sandbox box;
  const auto target = box / "Novel.wmr";
  Project project = sample_project("Novel", version_text(0) + filler());
  ASSERT_TRUE(write_project_file(project, target));
  const auto backups = box.backups_of(project.manifest.project_id);

  // The kills are spread over at least 25 ms and over a few saves' time on a
  // disk slow to flush, so that saves complete between them.
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(write_project_file(project, target));
  const auto save_us = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::steady_clock::now() - started).count();
  std::mt19937 random(20261219);
  std::uniform_int_distribution<long> delay_us(0, std::max<long>(25000, 3 * static_cast<long>(save_us)));
  int on_disk = 0;
  const int total = rounds();
  int stale = 0;
  for (int round = 0; round < total; ++round) {
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipe_fds[0]);
      save_forever(project, target, on_disk + 1, pipe_fds[1]);
    }
    ::close(pipe_fds[1]);
    ::usleep(static_cast<useconds_t>(delay_us(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself, status " << status;
    const int reported = last_reported(pipe_fds[0], on_disk);
    ::close(pipe_fds[0]);

    auto loaded = load_project_file(target);
    ASSERT_TRUE(loaded) << "round " << round << ": " << loaded.error().text();
    const std::string text = chapter_text(*loaded);
    const int found = std::stoi(text.substr(std::string("version ").size(), text.find(' ', 8) - 8));
    ASSERT_TRUE(found == reported || found == reported + 1)
        << "round " << round << ": file holds " << found << ", last complete save " << reported;
    on_disk = found;

    // Whatever else an interrupted save leaves beside the file is hidden and
    // named so that it is never taken for a project file; the next open
    // removes it.
    for (const auto& entry : std::filesystem::directory_iterator(box.path())) {
      const std::string name = entry.path().filename();
      if (name == "Novel.wmr" || name == ".Novel.wmr.lock" || entry.is_directory()) continue;
      EXPECT_TRUE(is_save_temporary(name, target)) << "round " << round << ": " << name;
    }
    stale += static_cast<int>(remove_stale_save_files(target));
    // Every backup that is listed is a complete project: a copy cut short
    // must not stand among them.
    for (const auto& backup : list_backup_folder(backups, fs::system_env())) {
      auto copy = load_project_file(backup.path);
      ASSERT_TRUE(copy) << "round " << round << ": backup " << backup.file_name << ": " << copy.error().text();
    }
  }
  // The kills fell between and during saves, not only before the first one.
  // How many saves complete depends on the machine's load, so only none is
  // a failure; the figures show the rest.
  EXPECT_GT(on_disk, 0) << "one save takes " << save_us << " us";
  std::printf("[ figures  ] %d kills, %d saves completed, %d temporary files left by killed saves removed\n", total,
              on_disk, stale);
}

}  // namespace
}  // namespace wrenmoor
