/*
 * Drives the Scrivener import commands through a command bench against a small source project
 * written into a sandbox, and checks the replies, the files on disk and the exact refusal texts.
 * The fixture ties the bench to one application state whose file access goes through a
 * fault-injecting environment, so a test can make a chosen file operation fail. Each test gets its
 * own fixture. Within a test the state carries over from call to call: imported files, size
 * limits, the language and the recorded dialog answer all hold until they are changed again.
 */
#include "commands/import/import_commands.h"

#include <gtest/gtest.h>

#include "../../import/scrivener/scriv_fixture.h"
#include "../../state/session_fixture.h"
#include "../command_bench.h"
#include "storage/archive/archive_loader.h"
#include "storage/archive/file_env_faults.h"

namespace wrenmoor {
namespace {

using testing::cocoa_rtf;
using testing::CommandBench;
using testing::Sandbox;

class ImportCommands : public ::testing::Test {
 protected:
  ImportCommands() : state(testing::device_state(testing::kDeviceA, "Laptop", env)), bench(*state) {
    scriv = testing::write_scriv(box / "scrivener", "Saga", {
        .items = {{.level = 0, .type = "DraftFolder", .title = "Draft"},
                  {.level = 1, .type = "Folder", .title = "Part One"},
                  {.level = 2, .title = "Opening", .rtf = cocoa_rtf("Once upon a time.")},
                  {.level = 0, .type = "ResearchFolder", .title = "Research"},
                  {.level = 1, .type = "Image", .title = "Map", .media_extension = "png",
                   .media_bytes = "\x89PNG\r\n\x1a\n-picture-"},
                  {.level = 1, .type = "PDF", .title = "Paper", .media_extension = "pdf", .media_bytes = "%PDF"}},
    });
  }

  // No line of the fixture creates this folder, so a successful import has to make it.
  std::filesystem::path books() const { return box / "books"; }

  // The outer `args` key is the name of the command's one parameter; the three fields sit a level
  // below it.
  json::Value args(const std::string& name, const std::filesystem::path& source) const {
    return {{"args", {{"source", source.string()}, {"name", name}, {"directory", books().string()}}}};
  }

  // Members are built in this order, and the order matters: the state takes `env`, the bench takes
  // the state, and the source project is written under `box`.
  Sandbox box;
  fs::FaultyEnv env;
  std::unique_ptr<AppState> state;
  CommandBench bench;
  std::filesystem::path scriv;
};

TEST_F(ImportCommands, WritesOpensAndSummarisesTheNewProject) {
  // The padding around the name is trimmed before it is used, both for the file name and for the
  // name in the manifest.
  const json::Value reply = bench.ok("import_scrivener", args("  Saga  ", scriv));
  const std::filesystem::path target = books() / "Saga.wmr";
  EXPECT_EQ(reply["opened"]["path"], target.string());
  EXPECT_EQ(reply["opened"]["manifest"]["name"], "Saga");
  EXPECT_EQ(reply["opened"]["manifest"]["template_id"], "import/scrivener");
  // Four matches the items below the two root folders: Part One, Opening, Map and Paper. The PDF
  // is reported as not copied, yet its item still counts and keeps its binder row.
  EXPECT_EQ(reply["summary"], json::Value({{"documents", 4}, {"images", 1}, {"not_copied", {"Paper"}}}));

  const json::Value current = bench.ok("get_current_project");
  EXPECT_EQ(current["path"], target.string());
  EXPECT_FALSE(current["dirty"].get<bool>());
  std::vector<std::string> titles;
  for (const auto& row : current["binder"]) titles.push_back(row["title"].get<std::string>());
  // The source's Draft folder arrives as Manuscript, and Trash is present although the source has
  // none.
  EXPECT_EQ(titles, (std::vector<std::string>{"Manuscript", "Part One", "Opening", "Research", "Map", "Paper", "Trash"}));
  // Only the text "Once upon a time." is counted; titles add nothing.
  EXPECT_EQ(current["word_count"], 4);

  // Reading the file back proves the result on disk and not just in the open session. Its one
  // asset is the PNG.
  auto loaded = load_project_file(target);
  ASSERT_TRUE(loaded) << loaded.error().text();
  EXPECT_EQ(loaded->assets.size(), 1u);

  // The three texts may also come as an array; the folder above the .scriv folder serves as well.
  const json::Value positional = {
      {"args", {scriv.parent_path().string(), "Second Saga", (books() / "more" / "deeper").string()}}};
  EXPECT_EQ(bench.ok("import_scrivener", positional)["opened"]["path"],
            (books() / "more" / "deeper" / "Second Saga.wmr").string());
}

TEST_F(ImportCommands, RefusesBeforeWritingAnything) {
  bench.ok("import_scrivener", args("Taken", scriv));
  testing::write_text(box / "not-a-folder", "x");
  const std::filesystem::path nowhere = box / "nowhere";
  // Name rows come first because the name is checked before the source. The explicit length 9
  // keeps the text after the NUL, which a plain literal would lose; the refusal then names U+0000
  // and not the later '/', so the first illegal character is the one reported.
  const std::pair<json::Value, std::string> refusals[] = {
      {args("   ", scriv), "invalid name: project name cannot be empty"},
      {args(std::string(121, 'n'), scriv), "invalid name: project name is too long"},
      {args("Part/One", scriv), "invalid name: project name contains an illegal character: '/'"},
      {args(std::string("Saga\0../x", 9), scriv), "invalid name: project name contains an illegal character: U+0000"},
      // The existing file is found before the Scrivener project is looked for.
      {args("Taken", nowhere), "invalid name: a file already exists at " + (books() / "Taken.wmr").string()},
      {args("New", nowhere),
       "invalid project file: no Scrivener project found in " + nowhere.string() + " (choose the .scriv folder)"},
      {{{"args", {{"source", scriv.string()}, {"name", "N"}, {"directory", (box / "not-a-folder").string()}}}},
       "path not allowed: not a directory: " + (box / "not-a-folder").string()},
      {{{"args", {{"source", scriv.string()}, {"name", "N"}}}},
       "invalid args `args` for command `import_scrivener`: missing field `directory`"},
  };
  for (const auto& [call_args, refusal] : refusals) EXPECT_EQ(bench.err("import_scrivener", call_args), refusal);
  EXPECT_FALSE(std::filesystem::exists(books() / "New.wmr"));

  // A dot inside the name is kept, as for a new project and the page's check.
  EXPECT_EQ(bench.ok("import_scrivener", args("Vol. 2", scriv))["opened"]["path"], (books() / "Vol. 2.wmr").string());

  // A text too large for a project file is refused before anything is written.
  state->project_limits.max_json_entry_size = 200;
  EXPECT_EQ(bench.err("import_scrivener", args("Too Large", scriv)),
            "the project would be too large to save: a document may take at most 200 bytes");
  EXPECT_FALSE(std::filesystem::exists(books() / "Too Large.wmr"));
  // Without this reset the next import would be refused for its size and never reach the rename.
  state->project_limits = {};

  // A failed write leaves no file behind.
  env.add({.op = fs::FsOp::Rename, .second_contains = "Broken.wmr"});
  // The fault strikes the rename onto the target name. Only the start of the message is compared,
  // leaving the system's own wording open.
  EXPECT_EQ(bench.err("import_scrivener", args("Broken", scriv)).rfind("IO error: ", 0), 0u);
  EXPECT_FALSE(std::filesystem::exists(books() / "Broken.wmr"));
}

TEST_F(ImportCommands, PickerFindsTheProjectFileAndProposesAName) {
  for (const auto& [language, title] : {std::pair{"en", "Choose the Scrivener project (.scriv folder)"},
                                        std::pair{"es", "Elige el proyecto de Scrivener (carpeta .scriv)"}}) {
    // The language is read when the command runs, so changing it between rounds is enough to
    // change the dialog title.
    state->settings->write()->general.language = language;
    bench.app.recording.answer = scriv.string();
    const json::Value choice = bench.ok("pick_scrivener_project");
    EXPECT_EQ(choice, json::Value({{"path", (scriv / "Saga.scrivx").string()}, {"name", "Saga"}}));
    EXPECT_EQ(bench.app.recording.kind, test_support::RecordingDialogs::Kind::PickFolder);
    EXPECT_EQ(bench.app.recording.request.title, title);
    EXPECT_TRUE(bench.app.recording.request.filters.empty());
  }
  // A dialog closed without a choice is a null reply, not an error.
  bench.app.recording.answer = std::nullopt;
  EXPECT_TRUE(bench.ok("pick_scrivener_project").is_null());

  // With a second project beside Saga the parent folder no longer points to a single one, so it is
  // refused with the same text as a folder holding none.
  testing::write_scriv(box / "scrivener", "Other", {});
  bench.app.recording.answer = (box / "scrivener").string();
  EXPECT_EQ(bench.err("pick_scrivener_project"), "invalid project file: no Scrivener project found in " +
                                                     (box / "scrivener").string() + " (choose the .scriv folder)");
}

}  // namespace
}  // namespace wrenmoor
