/*
 * Checks the compile commands through the real router on a small open project, from the request
 * the page sends to the text returned or the file written. A request goes through the bench as
 * JSON; for a compile to disk, the recording dialog then stands in for the user, its preset
 * `answer` being the chosen path and an empty one a cancel. The session's path names a real file
 * in a sandbox folder, so the tests can also tell whether the project's own files were touched.
 * Write failures are produced by swapping the file environment in the application state.
 */
#include "commands/compile/compile_commands.h"

#include <gtest/gtest.h>

#include "../../state/session_fixture.h"
#include "../documents/binder_fixture.h"
#include "storage/archive/file_env_faults.h"
#include "sync/marker.h"

namespace wrenmoor::testing {
namespace {

using json::Value;

class CompileCommands : public BinderFixture {
 protected:
  // The base fixture opens the project under a path that does not exist. A real file has to stand
  // there for the tests that aim a compile at the project and then compare its text.
  CompileCommands() {
    write_text(project_file, "the project");
    state->session->write()->path = project_file;
  }

  // `extra` is a copy, so adding the format to it leaves the caller's value alone. request("txt",
  // {{"title", "X"}}) gives {"request":{"title":"X","format":"txt"}}.
  Value request(const std::string& format, Value extra = Value::object()) {
    extra["format"] = format;
    return Value{{"request", extra}};
  }
  test_support::RecordingDialogs& dialogs() { return bench.app.recording; }

  // Must stay declared before `project_file`, whose initializer builds its path from it.
  Sandbox sandbox;
  std::filesystem::path project_file = sandbox / "Book.wmr";
};

TEST_F(CompileCommands, PresetsComeFromTheSettings) {
  close();  // presets need no project
  const Value presets = bench.ok("list_compile_presets");
  ASSERT_EQ(presets.size(), 4u);
  EXPECT_EQ(presets[0]["id"], "writing_format");
  EXPECT_EQ(presets[0]["label"], "Writing Format: Classic Novel");
  EXPECT_EQ(presets[3]["settings"]["margin_left"], 1.5);
}

TEST_F(CompileCommands, PreviewOfTheTextFormats) {
  set_read_only(true);  // compiling changes nothing
  // The titles A, B and C are left out and their texts are set apart by three blank lines, while
  // the folder's title appears in capitals with one blank line below it.
  EXPECT_EQ(bench.ok("compile_preview", request("txt")),
            "Book\n\n\n\none two\n\n\n\none two three\n\n\n\none two three four\n\n\n\nPART\n\nscene words here\n");
  EXPECT_EQ(bench.ok("compile_preview", request("markdown", {{"include", {str(note)}}})), "# Book\n\na research note\n");
  EXPECT_NE(bench.ok("compile_preview", request("html")).get<std::string>().find("<h1 class=\"chapter-title page-break\">PART</h1>"),
            std::string::npos);
  EXPECT_FALSE(dirty());

  EXPECT_EQ(bench.err("compile_preview", request("epub")), "preview is only available for text formats");
  EXPECT_EQ(bench.err("compile_preview", request("txt", {{"include", {str(trash)}}})),
            "nothing to compile: no documents are selected");
  close();
  // With the project closed, pdf still gets the format's refusal and txt the missing project's, so
  // the format is judged first. An unknown name such as `TXT` fails earlier still, while the
  // arguments are read.
  EXPECT_EQ(bench.err("compile_preview", request("pdf")), "preview is only available for text formats");
  EXPECT_EQ(bench.err("compile_preview", request("txt")), "project not open");
  EXPECT_EQ(bench.err("compile_preview", request("TXT")),
            "invalid args `request` for command `compile_preview`: unknown variant `TXT`, expected one of `txt`, "
            "`markdown`, `html`, `docx`, `pdf`, `epub`");
}

TEST_F(CompileCommands, CancelWritesNothing) {
  // `answer` is still empty here, which the command takes as a cancel and reports as null, not as
  // an error. The padded title is trimmed before it becomes the suggested file name.
  EXPECT_EQ(bench.ok("compile_project", request("txt", {{"title", "  My Book  "}})), Value());
  EXPECT_EQ(dialogs().shown, 1);
  EXPECT_EQ(dialogs().request.title, "Compile Project");
  ASSERT_EQ(dialogs().request.filters.size(), 1u);
  EXPECT_EQ(dialogs().request.filters[0].name, "Plain Text");
  EXPECT_EQ(dialogs().request.filters[0].extensions, (std::vector<std::string>{"txt"}));
  EXPECT_EQ(dialogs().request.file_name, "My Book.txt");
  // The single entry is the project file written by the constructor.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(sandbox.path()), {}), 1);

  // Nothing compiled: no dialog at all.
  EXPECT_EQ(bench.err("compile_project", request("txt", {{"include", {str(trash)}}})),
            "nothing to compile: no documents are selected");
  EXPECT_EQ(dialogs().shown, 1);

  // The dialog's title and filter name follow the language set at the time of the call. Without a
  // title in the request, the suggested name falls back to the project's, "Book".
  set_language("es");
  bench.ok("compile_project", request("epub"));
  EXPECT_EQ(dialogs().request.title, "Compilar proyecto");
  EXPECT_EQ(dialogs().request.filters[0].name, "Libro electrónico EPUB");
  EXPECT_EQ(dialogs().request.file_name, "Book.epub");
  bench.ok("compile_project", request("markdown"));
  EXPECT_EQ(dialogs().request.filters[0].name, "Markdown");
}

TEST_F(CompileCommands, WritesTheChosenFileWithTheFormatsExtension) {
  dialogs().answer = (sandbox / "Out").string();
  EXPECT_EQ(bench.ok("compile_project", request("markdown")), (sandbox / "Out.md").string());
  EXPECT_EQ(read_text(sandbox / "Out.md").substr(0, 8), "# Book\n\n");

  // A name ending in another extension gets the format's own, so that
  // "Book.wmr" cannot name the project.
  dialogs().answer = (sandbox / "Book.wmr").string();
  EXPECT_EQ(bench.ok("compile_project", request("txt")), (sandbox / "Book.wmr.txt").string());
  EXPECT_EQ(read_text(project_file), "the project");

  dialogs().answer = (sandbox / "Book.epub").string();
  EXPECT_EQ(bench.ok("compile_project", request("epub")), (sandbox / "Book.epub").string());
  // A ZIP local header has 30 fixed bytes before the entry name. The next 28 are "mimetype" (8)
  // and "application/epub+zip" (20), which shows that this entry comes first, stored uncompressed
  // and with no extra field between name and data.
  EXPECT_EQ(read_text(sandbox / "Book.epub").substr(30, 28), "mimetypeapplication/epub+zip");
}

TEST_F(CompileCommands, RefusesTheProjectsOwnFiles) {
  // Both links already end in .txt, so no extension is added and the chosen path reaches the check
  // unchanged. Comparing names alone would let them through; the refusal depends on where the link
  // leads, yet quotes the path as chosen.
  const std::filesystem::path link = sandbox / "link.txt";
  std::filesystem::create_symlink(project_file, link);
  write_text(sync_marker_path(project_file), "{}");
  const std::filesystem::path marker_named = sandbox / "marker.txt";
  std::filesystem::create_symlink(sync_marker_path(project_file), marker_named);
  const struct {
    std::filesystem::path chosen;
    std::string error;
  } cases[] = {
      {link, "path not allowed: the open project file cannot be replaced: " + link.string()},
      {marker_named, "path not allowed: the open project's own files cannot be replaced: " + marker_named.string()},
  };
  for (const auto& refused : cases) {
    dialogs().answer = refused.chosen.string();
    EXPECT_EQ(bench.err("compile_project", request("txt")), refused.error);
  }
  EXPECT_EQ(read_text(project_file), "the project");
  EXPECT_EQ(read_text(sync_marker_path(project_file)), "{}");
}

// The hidden temporary siblings ".{name}.<random>.tmp" left in the folder.
int temporary_files_of(const std::filesystem::path& folder, const std::string& name) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string file = entry.path().filename();
    // The dot after the name is part of the match, so temporaries of a longer name such as
    // "Book.txt2" are not counted.
    if (file.starts_with("." + name + ".") && file.ends_with(".tmp")) ++count;
  }
  return count;
}

TEST_F(CompileCommands, AFailedWriteLeavesTheEarlierFileWhole) {
  const std::filesystem::path target = sandbox / "Book.txt";
  write_text(target, "earlier");
  fs::FaultyEnv faulty;
  // The pattern matches the temporary sibling and not the target. Three bytes are written before
  // the failure, so a partial file exists that the command has to remove.
  faulty.add({.op = fs::FsOp::Write, .first_contains = "/.Book.txt.", .bytes_before_failure = 3});
  // The state holds a plain pointer to this local, so `faulty` must outlive the last command call
  // of the test.
  state->files = &faulty;
  dialogs().answer = target.string();
  EXPECT_EQ(bench.err("compile_project", request("txt")).substr(0, 10), "IO error: ");
  EXPECT_EQ(read_text(target), "earlier");
  EXPECT_EQ(temporary_files_of(sandbox.path(), "Book.txt"), 0);

  faulty.clear();
  // This time the new text is written in full and only the step that would put it in place fails.
  // The earlier file must survive that too, with no temporary left behind.
  faulty.add({.op = fs::FsOp::Rename});
  EXPECT_EQ(bench.err("compile_project", request("txt")).substr(0, 10), "IO error: ");
  EXPECT_EQ(read_text(target), "earlier");
  EXPECT_EQ(temporary_files_of(sandbox.path(), "Book.txt"), 0);

  faulty.clear();
  // With the faults gone the same target is replaced, so the refusals above came from the faults
  // and not from the file already being there.
  EXPECT_EQ(bench.ok("compile_project", request("txt")), target.string());
  EXPECT_EQ(read_text(target).substr(0, 5), "Book\n");
}

}  // namespace
}  // namespace wrenmoor::testing
