#include "commands/images/image_commands.h"

#include <gtest/gtest.h>

#include <deque>

#include "../../state/session_fixture.h"
#include "../documents/binder_fixture.h"
#include "../test_pictures.h"
#include "commands/router.h"
#include "json/write.h"
#include "base/base64.h"
#include "project/model/rich_text_json.h"
#include "storage/archive/archive_loader.h"
#include "storage/archive/archive_writer.h"
#include "storage/archive/file_env_faults.h"
#include "storage/archive/project_limits.h"
#include "state/session_install.h"
#include "state/session_save.h"

namespace wrenmoor::testing {
namespace {

using json::Value;
using namespace std::string_view_literals;


class ImageCommands : public BinderFixture {
 protected:
  Value add(const Uuid& document, Value extra = Value::object()) {
    extra["documentId"] = str(document);
    extra["dataUrl"] = kPngUrl;
    return bench.ok("add_image_attachment", extra);
  }
  Value resize(const Uuid& document, const std::string& attachment, int width, int height) {
    return bench.ok("resize_image_attachment",
                    {{"documentId", str(document)}, {"attachmentId", attachment}, {"width", width}, {"height", height}});
  }
};

TEST_F(ImageCommands, AddListResizeRemove) {
  const Timestamp project_stamp = project().manifest.modified_at;
  const Timestamp stamp = doc(a).modified_at;
  const Value first = add(a);
  EXPECT_EQ(first["document_id"], str(a));
  EXPECT_EQ(first["filename"], "image.png");
  EXPECT_EQ(first["mime_type"], "image/png");
  EXPECT_EQ(first["display_width"], 240);
  EXPECT_EQ(first["display_height"], 180);
  EXPECT_EQ(first["data_url"], kPngUrl);
  EXPECT_GT(doc(a).modified_at, stamp);
  EXPECT_EQ(project().manifest.modified_at, project_stamp);
  EXPECT_TRUE(dirty());
  const Value second = add(a, {{"filename", ""}});
  EXPECT_EQ(second["filename"], "");

  const Value listed = bench.ok("list_image_attachments", {{"documentId", str(a)}});
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0], first);
  EXPECT_EQ(listed[1], second);
  EXPECT_EQ(bench.ok("list_image_attachments", {{"documentId", str(b)}}), Value::array());

  const std::string id = first["id"];
  const struct {
    int width, height, stored_width, stored_height;
  } sizes[] = {{10, 10000, 32, 4096}, {32, 4096, 32, 4096}, {33, 4095, 33, 4095}, {0, 4097, 32, 4096}};
  for (const auto& s : sizes) {
    const Value resized = resize(a, id, s.width, s.height);
    EXPECT_EQ(resized["display_width"], s.stored_width);
    EXPECT_EQ(resized["display_height"], s.stored_height);
  }

  EXPECT_EQ(bench.ok("remove_image_attachment", {{"documentId", str(a)}, {"attachmentId", id}}), nullptr);
  EXPECT_FALSE(project().assets.contains(*parse_uuid(id)));
  EXPECT_EQ(bench.ok("list_image_attachments", {{"documentId", str(a)}}).size(), 1u);
}

TEST_F(ImageCommands, RefusalsStoreNothing) {
  const std::string id = add(a)["id"];
  {  // an attachment whose picture went missing
    auto session = state->session->write();
    session->project->assets.erase(*parse_uuid(id));
  }
  const Project before = project();
  clear_dirty();
  const Uuid stranger = Uuid::new_v4();
  const std::string missing = "missing asset bytes for " + id;
  const struct {
    const char* command;
    Value args;
    std::string error;
  } cases[] = {
      // Missing documents and attachments are quoted as sent.
      {"add_image_attachment", {{"documentId", braced_upper(stranger)}, {"dataUrl", kPngUrl}},
       "document not found: " + braced_upper(stranger)},
      {"add_image_attachment", {{"documentId", str(a)}, {"dataUrl", "data:image/png;base64,R0lGODlh"}},
       "image data does not match the declared type (image/png)"},
      {"list_image_attachments", {{"documentId", str(a)}}, missing},
      {"resize_image_attachment", {{"documentId", str(a)}, {"attachmentId", id}, {"width", 50}, {"height", 50}}, missing},
      {"resize_image_attachment", {{"documentId", str(b)}, {"attachmentId", id}, {"width", 50}, {"height", 50}},
       "document not found: " + id},
      {"remove_image_attachment", {{"documentId", str(a)}, {"attachmentId", braced_upper(stranger)}},
       "document not found: " + braced_upper(stranger)},
      {"list_image_attachments", {{"documentId", braced_upper(stranger)}}, "document not found: " + braced_upper(stranger)},
      {"export_image_attachment", {{"attachmentId", id}}, missing},
      {"export_image_attachment", {{"attachmentId", braced_upper(stranger)}}, "document not found: " + braced_upper(stranger)},
  };
  for (const auto& t : cases) EXPECT_EQ(bench.err(t.command, t.args), t.error) << t.command;
  EXPECT_TRUE(same_project(project(), before));
  EXPECT_FALSE(dirty());
}

TEST_F(ImageCommands, TextPictures) {
  const Timestamp stamp = doc(a).modified_at;
  const Timestamp project_stamp = project().manifest.modified_at;
  const std::string first = bench.ok("add_text_image", {{"dataUrl", kGifUrl}});
  const std::string second = bench.ok("add_text_image", {{"dataUrl", kGifUrl}});
  EXPECT_NE(first, second);
  EXPECT_EQ(first, parse_uuid(first)->to_string());
  EXPECT_TRUE(dirty());
  EXPECT_EQ(doc(a).modified_at, stamp);
  EXPECT_EQ(project().manifest.modified_at, project_stamp);
  EXPECT_EQ(project().assets.at(*parse_uuid(first)).file_name, "picture");

  set_read_only(true);
  EXPECT_EQ(bench.ok("get_text_image", {{"id", braced_upper(*parse_uuid(first))}}), kGifUrl);
  const Uuid stranger = Uuid::new_v4();
  EXPECT_EQ(bench.err("get_text_image", {{"id", braced_upper(stranger)}}), "missing asset bytes for " + str(stranger));
  EXPECT_EQ(bench.err("add_text_image", {{"dataUrl", "data:image/tiff;base64,AA=="}}),
            "unsupported image type: image/tiff (allowed: PNG, JPEG, GIF, WebP, BMP, SVG)");
}

// A PNG data URL of `size` bytes: the signature, then filler.
std::string png_url(std::size_t size) {
  std::vector<std::uint8_t> bytes(kPngBytes.begin(), kPngBytes.end());
  bytes.resize(size, 0x42);
  return "data:image/png;base64," + base64_encode(bytes);
}

// The project with one more attachment of `size` bytes on `document`, as the
// command would store it.
Project with_attachment(Project project, const Uuid& document, std::size_t size) {
  ImageAttachment attachment;
  attachment.id = Uuid::new_v4();
  attachment.filename = "image.png";
  attachment.mime_type = "image/png";
  project.documents.at(document).attachments.push_back(attachment);
  insert_asset(project.assets, attachment.id, Asset{std::vector<std::uint8_t>(size, 0x42), "image/png", "image.png"});
  return project;
}

bool loads_within(const Project& project, const ProjectLimits& limits) {
  auto bytes = project_archive_bytes(project);
  return bytes && load_project_bytes(*bytes, limits).has_value();
}

// Each limit of the loader, injected small: the picture that would cross it
// is refused and changes nothing, and the loader agrees, opening the project
// as it is and refusing it with that picture.
TEST_F(ImageCommands, PicturesStopAtTheLoadersLimits) {
  constexpr std::size_t kPicture = 8192;
  state->session->write()->project->documents.at(a).synopsis = std::string(6000, 's');  // A: the largest JSON
  const ArchiveSizes sizes = project_archive_sizes(project());
  const std::uint64_t total = sizes.total + 2 * kPicture + kPicture / 2;
  const struct {
    const char* name;
    ProjectLimits limits;
    int accepted;
    std::string error;
    bool text_pictures_refused;  // a picture for the text grows no document
  } cases[] = {
      {"picture", {.max_entry_size = kPicture - 1}, 0, "a picture may take at most 8191 bytes", true},
      {"document", {.max_json_entry_size = sizes.largest_json + 10}, 0,
       "a document may take at most " + size_text(sizes.largest_json + 10), false},
      {"project", {.max_total_size = total}, 2, "a project file may hold at most " + size_text(total) + " in all", true},
  };
  const Project empty = project();
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    open(empty);
    state->project_limits = t.limits;
    for (int i = 0; i < t.accepted; ++i)
      bench.ok("add_image_attachment", {{"documentId", str(a)}, {"dataUrl", png_url(kPicture)}});
    clear_dirty();
    const Project full = project();

    const std::string refused = "the project would be too large to save: " + t.error;
    EXPECT_EQ(bench.err("add_image_attachment", {{"documentId", str(a)}, {"dataUrl", png_url(kPicture)}}), refused);
    if (t.text_pictures_refused) {
      EXPECT_EQ(bench.err("add_text_image", {{"dataUrl", png_url(kPicture)}}), refused);
    }
    EXPECT_TRUE(same_project(project(), full));
    EXPECT_FALSE(dirty());

    EXPECT_TRUE(loads_within(full, t.limits));
    EXPECT_FALSE(loads_within(with_attachment(full, a, kPicture), t.limits));
  }
}

TEST(SizeText, TheLargestUnitThatDividesTheSize) {
  EXPECT_EQ(size_text(std::uint64_t{2} << 30), "2048 MB");
  EXPECT_EQ(size_text(std::uint64_t{256} << 20), "256 MB");
  EXPECT_EQ(size_text(12 * 1024), "12 KB");
  EXPECT_EQ(size_text(4095), "4095 bytes");
}

TEST(ExportFileName, PlainNamesOnly) {
  const char* id = "0123abcd-0000-4000-8000-000000000000";
  const struct {
    const char* filename;
    const char* mime;
    const char* proposed;
  } cases[] = {
      {"map.png", "image/png", "map.png"},
      {"", "image/png", "image-0123abcd.png"},
      {"", "image/svg+xml", "image-0123abcd.svg"},
      {"../../etc/passwd", "image/png", "passwd"},
      {"C:\\Users\\x\\photo.jpg", "image/jpeg", "photo.jpg"},
      {"C:photo.jpg", "image/jpeg", "photo.jpg"},  // drive-relative on Windows
      {"D:", "image/bmp", "image-0123abcd.bmp"},
      {"folder/", "image/gif", "image-0123abcd.gif"},
      {"..", "image/webp", "image-0123abcd.webp"},
  };
  for (const auto& t : cases) EXPECT_EQ(export_file_name(t.filename, id, t.mime), t.proposed) << t.filename;
}

// A save dialog that records what it was asked and answers from a queue.
class RecordingDialogs : public Dialogs {
 public:
  std::deque<std::optional<std::string>> answers;
  std::vector<DialogRequest> requests;

 protected:
  std::optional<std::string> show(Kind, const DialogRequest& request) override {
    requests.push_back(request);
    if (answers.empty()) return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

class RecordingApp : public AppHandle {
 public:
  Dialogs& dialogs() override { return dialogs_; }
  void exit(int) override {}
  RecordingDialogs dialogs_;
};

class ExportAttachment : public ImageCommands {
 protected:
  ExportAttachment() : router(state.get(), app, pool) { register_all_commands(router); }

  Value export_call(const std::string& id) {
    std::string envelope;
    router.dispatch(CommandCall("export_image_attachment", Value{{"attachmentId", id}},
                                [&](Answer answer) { envelope = answer_envelope(answer); }));
    return *json::parse(envelope);
  }

  TempDir dir;
  RecordingApp app;
  WorkerPool pool{1};
  CommandRouter router;
};

TEST_F(ExportAttachment, ProposesANameAndWritesTheChosenFile) {
  const std::string id = add(a, {{"filename", "sub/map.png"}})["id"];
  set_read_only(true);  // exporting changes nothing in the project

  // Cancelled: null, nothing written.
  EXPECT_EQ(export_call(id), (Value{{"ok", nullptr}}));
  ASSERT_EQ(app.dialogs_.requests.size(), 1u);
  const DialogRequest& request = app.dialogs_.requests[0];
  EXPECT_EQ(request.title, "Save Image");
  ASSERT_EQ(request.filters.size(), 1u);
  EXPECT_EQ(request.filters[0].name, "Images");
  EXPECT_EQ(request.filters[0].extensions, (std::vector<std::string>{"png", "jpg", "jpeg", "gif", "webp", "bmp", "svg"}));
  EXPECT_EQ(request.file_name, "map.png");

  const std::filesystem::path target = dir / "out.png";
  app.dialogs_.answers.push_back(target.string());
  set_language("es");
  EXPECT_EQ(export_call(id), (Value{{"ok", target.string()}}));
  EXPECT_EQ(app.dialogs_.requests[1].title, "Guardar imagen");
  EXPECT_EQ(app.dialogs_.requests[1].filters[0].name, "Imágenes");
  const std::string written = read_text(target);
  EXPECT_EQ(std::vector<std::uint8_t>(written.begin(), written.end()), kPngBytes);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(ExportAttachment, AFailedWriteOrMoveKeepsTheFileItWouldReplace) {
  const std::string id = add(a)["id"];
  const std::filesystem::path target = dir / "keep.png";
  write_text(target, "precious");
  const fs::Fault faults[] = {
      fs::Fault{.op = fs::FsOp::Write, .error = 28, .bytes_before_failure = 3},  // ENOSPC
      fs::Fault{.op = fs::FsOp::Rename, .error = 13},                           // EACCES
  };
  for (const fs::Fault& fault : faults) {
    fs::FaultyEnv faulty;
    faulty.add(fault);
    state->files = &faulty;
    app.dialogs_.answers.push_back(target.string());
    const Value answer = export_call(id);
    state->files = &fs::system_env();
    ASSERT_TRUE(answer.contains("err")) << answer.dump();
    EXPECT_TRUE(answer["err"].get<std::string>().starts_with("IO error: ")) << answer.dump();
    EXPECT_EQ(read_text(target), "precious");
    // The temporary sibling is gone too.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  }
}

TEST_F(ExportAttachment, NeverWritesOverTheOpenProjectFile) {
  const std::string id = add(a)["id"];
  const std::filesystem::path project = dir / "Novel.wmr";
  // The dialog gives a picture name its extension, so the project itself can
  // only be reached through a link that carries one.
  const std::filesystem::path link = dir / "link.png";
  const std::filesystem::path hard = dir / "hard.png";
  write_text(project, "the writer's project");
  std::filesystem::create_symlink(project, link);
  std::filesystem::create_hard_link(project, hard);
  state->session->write()->path = project;
  for (const std::filesystem::path& chosen : {link, hard}) {
    app.dialogs_.answers.push_back(chosen.string());
    const Value answer = export_call(id);
    EXPECT_EQ(answer, (Value{{"err", "path not allowed: the open project file cannot be replaced: " + chosen.string()}}));
    EXPECT_EQ(read_text(project), "the writer's project");
  }
}

// Attachments and placed text pictures survive a save and a reopen; a
// picture that nothing refers to does not.
TEST(ImagesRoundTrip, ThroughSaveAndReopen) {
  Sandbox box;
  auto state = device_state(kDeviceA, "Ana's laptop");
  CommandBench bench(*state);
  const std::filesystem::path path = box / "Book.wmr";
  install_from_file(*state, sample_project("Book"), path);
  const Uuid chapter = chapter_id(*state->session->read()->project);

  const Value attachment = bench.ok("add_image_attachment", {{"documentId", str(chapter)}, {"dataUrl", kPngUrl}, {"filename", "map.png"}});
  bench.ok("resize_image_attachment", {{"documentId", str(chapter)}, {"attachmentId", attachment["id"]}, {"width", 300}, {"height", 200}});
  const std::string placed = bench.ok("add_text_image", {{"dataUrl", kGifUrl}});
  const std::string loose = bench.ok("add_text_image", {{"dataUrl", kGifUrl}});
  RichDoc content;
  content.blocks.push_back(ImageBlock{TextImage{.id = *parse_uuid(placed)}});
  bench.ok("update_document", {{"args", {{"id", str(chapter)}, {"content", content_value(content)}}}});
  ASSERT_TRUE(save_open_project(*state));
  reopen_from_file(*state, path);

  const Value listed = bench.ok("list_image_attachments", {{"documentId", str(chapter)}});
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["filename"], "map.png");
  EXPECT_EQ(listed[0]["display_width"], 300);
  EXPECT_EQ(listed[0]["data_url"], kPngUrl);
  EXPECT_EQ(bench.ok("get_text_image", {{"id", placed}}), kGifUrl);
  EXPECT_EQ(bench.err("get_text_image", {{"id", loose}}), "missing asset bytes for " + loose);
}

}  // namespace
}  // namespace wrenmoor::testing
