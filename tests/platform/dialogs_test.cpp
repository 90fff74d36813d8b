/*
 * Checks how file names chosen in dialogs get their extension and when replacing an existing file
 * is asked about. The name rules are tested directly as functions and through QueuedDialogs, which
 * answers from a queue. ScriptedDialogs overrides the two steps that face the user, showing a
 * dialog and confirming, so that the save loop in Dialogs can be followed from one request to the
 * next. Tests that need real files make them in a temporary folder.
 */
#include "platform/dialogs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace wrenmoor {
namespace {

DialogRequest project_request() { return add_dialog_filter({}, "Wrenmoor Project", {"wmr"}); }

// Any extension in the last part of the path counts, even one the filter does not list. A dot in a
// folder name or at the start of the file name is not an extension, so those names still get one.
TEST(Dialogs, DefaultExtensionIsAddedOnlyToNamesWithout) {
  const struct {
    const char* chosen;
    const char* expected;
  } cases[] = {
      {"/home/a/Novel", "/home/a/Novel.wmr"},
      {"/home/a/Novel.wmr", "/home/a/Novel.wmr"},
      {"/home/a/notes.txt", "/home/a/notes.txt"},
      {"/home/a.b/Novel", "/home/a.b/Novel.wmr"},
      {"/home/a/.hidden", "/home/a/.hidden.wmr"},
  };
  for (const auto& c : cases) EXPECT_EQ(with_default_extension(c.chosen, project_request()), c.expected);
  // No filter with an extension: the name stays.
  DialogRequest plain = add_dialog_filter({}, "Anything", {});
  EXPECT_EQ(plain.default_extension(), std::nullopt);
  EXPECT_EQ(with_default_extension("/x/Novel", plain), "/x/Novel");
  // The first filter that has an extension gives it.
  EXPECT_EQ(add_dialog_filter(plain, "PNG", {"png", "PNG"}).default_extension(), "png");
}

// Stricter than the default rule: only an ending listed in the filters counts, in either case. The
// " 2" in "Vol. 2" is thus no extension, and ".wmr" is a bare name that gets the ending added.
TEST(Dialogs, SavedNamesKeepTheirDotsAndGetTheExtensionUnlessTheyEndInIt) {
  const struct {
    const char* typed;
    const char* expected;
  } cases[] = {
      {"/home/a/Vol. 2", "/home/a/Vol. 2.wmr"},
      {"/home/a/My.Novel", "/home/a/My.Novel.wmr"},
      {"/home/a/Novel", "/home/a/Novel.wmr"},
      {"/home/a/Novel.wmr", "/home/a/Novel.wmr"},
      {"/home/a/Novel.WMR", "/home/a/Novel.WMR"},
      {"/home/a/.wmr", "/home/a/.wmr.wmr"},
      {"/home/a/Novelwmr", "/home/a/Novelwmr.wmr"},
  };
  for (const auto& c : cases) EXPECT_EQ(with_save_extension(c.typed, project_request()), c.expected) << c.typed;
  // Any of the filters' extensions counts.
  DialogRequest pictures = add_dialog_filter({}, "Pictures", {"png", "jpg"});
  EXPECT_EQ(with_save_extension("/x/cover.JPG", pictures), "/x/cover.JPG");
  // The ending ".v2" is in no filter, so the first extension of the list is appended and the typed
  // part is kept.
  EXPECT_EQ(with_save_extension("/x/cover.v2", pictures), "/x/cover.v2.png");
}

TEST(Dialogs, ASaveNameMayKeepAnyTypedExtension) {
  DialogRequest text = add_dialog_filter({}, "Plain Text", {"txt"});
  // Switches save_file from the filter endings to any typed extension. Even the bare dot of
  // "Notes." is then left alone, while a name with only a leading dot still gets ".txt".
  text.keep_typed_extension = true;
  QueuedDialogs dialogs;
  const struct {
    const char* typed;
    const char* expected;
  } cases[] = {
      {"/x/Notes", "/x/Notes.txt"},
      {"/x/Notes.md", "/x/Notes.md"},
      {"/x/Novel.wmr", "/x/Novel.wmr"},
      {"/x/Notes.", "/x/Notes."},
      {"/x/.hidden", "/x/.hidden.txt"},
  };
  for (const auto& c : cases) {
    dialogs.push(c.typed);
    EXPECT_EQ(dialogs.save_file(text), c.expected) << c.typed;
  }
}

TEST(Dialogs, QueuedAnswersComeInOrderThenCancel) {
  QueuedDialogs dialogs;
  dialogs.push("/tmp/Book");
  dialogs.push(std::nullopt);
  dialogs.push("/tmp/folder");
  // The extension is added when saving. An empty queue, like an explicit nullopt, stands for a
  // cancelled dialog, as the last line of this test shows.
  EXPECT_EQ(dialogs.save_file(project_request()), "/tmp/Book.wmr");
  EXPECT_EQ(dialogs.open_file(project_request()), std::nullopt);
  EXPECT_EQ(dialogs.pick_folder(project_request()), "/tmp/folder");  // folders get no extension
  EXPECT_EQ(dialogs.pick_folder({}), std::nullopt);
}

namespace fs = std::filesystem;

// The process id keeps test programs that run at the same time apart. Within one process the path
// is the same for each test, so the destructor has to clear it before the next one starts.
struct TempFolder {
  fs::path path = fs::temp_directory_path() / ("wm-dialogs-" + std::to_string(::getpid()));
  TempFolder() { fs::create_directories(path); }
  ~TempFolder() { fs::remove_all(path); }
  std::string operator/(const char* name) const { return (path / name).string(); }
};

TEST(Dialogs, ReplacingIsAskedOnlyWhenTheAppendedExtensionHitsAnExistingPath) {
  TempFolder dir;
  // The stream is a temporary and closes at the end of the statement, so the file is complete
  // before it is looked at.
  std::ofstream(dir / "photo.png") << "x";
  fs::create_directory(dir / "album.png");
  // The target does not exist. std::filesystem::exists follows links and would report nothing
  // here, so the check has to look at the link itself.
  fs::create_symlink(dir / "gone", dir / "link.png");
  const struct {
    const char* typed;
    const char* final_path;
    bool ask;
  } cases[] = {
      {"photo", "photo.png", true},
      {"album", "album.png", true},      // a folder is there
      {"link", "link.png", true},        // a link to nothing: writing would follow it
      {"new", "new.png", false},         // nothing there
      {"photo.png", "photo.png", false}, // as typed: the dialog has asked already
  };
  // The question depends on two things: the final path differs from the typed one, and something
  // is there. The existing photo.png typed in full is therefore not asked about again.
  for (const auto& c : cases) {
    EXPECT_EQ(needs_overwrite_confirmation(dir / c.typed, dir / c.final_path), c.ask) << c.typed;
  }
}

// Answers from a script (then: cancel, decline) and records each request and question.
class ScriptedDialogs : public Dialogs {
 public:
  std::deque<std::optional<std::string>> answers;
  std::deque<bool> replies;
  std::vector<DialogRequest> shown;
  std::vector<std::string> asked;

 protected:
  std::optional<std::string> show(Kind, const DialogRequest& request) override {
    // Copied before the answer is given, so each entry keeps the file name and folder that this
    // showing of the dialog started with.
    shown.push_back(request);
    if (answers.empty()) return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    return answer;
  }
  bool confirm_overwrite(const std::string& path) override {
    asked.push_back(path);
    // With the script used up the answer is no, so an unexpected question sends save_file back to
    // the dialog instead of passing unnoticed.
    if (replies.empty()) return false;
    bool reply = replies.front();
    replies.pop_front();
    return reply;
  }
};

TEST(Dialogs, DecliningToReplaceTheAppendedNameReopensTheSaveDialogThere) {
  TempFolder dir;
  std::ofstream(dir / "Novel.wmr") << "kept";
  DialogRequest request = project_request();
  request.file_name = "Draft";

  ScriptedDialogs dialogs;
  dialogs.answers = {dir / "Novel", dir / "Novel"};
  // The first reply declines and the second agrees to the same name, so the dialog is shown twice
  // and asks twice.
  dialogs.replies = {false, true};
  EXPECT_EQ(dialogs.save_file(request), dir / "Novel.wmr");  // replaced once the user agreed
  EXPECT_EQ(dialogs.asked, (std::vector<std::string>{dir / "Novel.wmr", dir / "Novel.wmr"}));
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[0].file_name, "Draft");
  EXPECT_EQ(dialogs.shown[0].folder, std::nullopt);
  // The second dialog starts from the name as typed, without the added ".wmr", and in the folder
  // that was chosen. The "Draft" of the original request is no longer used.
  EXPECT_EQ(dialogs.shown[1].file_name, "Novel");
  EXPECT_EQ(dialogs.shown[1].folder, dir.path.string());

  // Declined, then cancelled: nothing is chosen. A new name is not asked about.
  dialogs.answers = {dir / "Novel", std::nullopt, dir / "Fresh"};
  // One reply for two saves: the first uses it up and is then cancelled. The second takes a name
  // that is not there yet, so it must finish without a question.
  dialogs.replies = {false};
  dialogs.asked.clear();
  EXPECT_EQ(dialogs.save_file(request), std::nullopt);
  EXPECT_EQ(dialogs.save_file(request), dir / "Fresh.wmr");
  EXPECT_EQ(dialogs.asked.size(), 1u);

  // The headless queue keeps its scripted answer: replacing stands.
  QueuedDialogs queued;
  // Novel.wmr exists and the queue holds a single answer. If the save were declined and the dialog
  // reopened, the next answer would be a cancel and the result empty.
  queued.push(dir / "Novel");
  EXPECT_EQ(queued.save_file(request), dir / "Novel.wmr");
}

}  // namespace
}  // namespace wrenmoor
