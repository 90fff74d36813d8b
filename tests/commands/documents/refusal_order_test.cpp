// The opening steps every document, binder, trash and image command shares:
// ids parsed before any lock, then the read-only and not-open refusals.
#include <gtest/gtest.h>

#include "binder_fixture.h"

namespace wrenmoor::testing {
namespace {

using json::Value;

const std::string kPngUrl = "data:image/png;base64,iVBORw0KGgoA";

class RefusalOrder : public BinderFixture {};

TEST_F(RefusalOrder, MalformedIdsAreQuotedAsSentBeforeAnyLock) {
  const std::string ok = str(a);
  const struct {
    const char* command;
    Value args;
    const char* quoted;
  } cases[] = {
      {"get_document", {{"id", "abc"}}, "abc"},
      {"create_document", {{"parent", "{nope}"}, {"kind", "folder"}}, "{nope}"},
      {"rename_document", {{"id", "abc"}, {"title", "T"}}, "abc"},
      {"duplicate_document", {{"id", "12"}}, "12"},
      {"move_document", {{"id", "x"}, {"newParent", "y"}}, "x"},
      {"move_document", {{"id", ok}, {"newParent", "y"}}, "y"},
      {"update_document", {{"args", {{"id", "abc"}}}}, "abc"},
      {"move_to_trash", {{"id", "abc"}}, "abc"},
      {"restore_from_trash", {{"id", "abc"}}, "abc"},
      {"purge_document", {{"id", "abc"}}, "abc"},
      {"add_image_attachment", {{"documentId", "abc"}, {"dataUrl", "not a data url"}}, "abc"},
      {"list_image_attachments", {{"documentId", "abc"}}, "abc"},
      {"resize_image_attachment", {{"documentId", ok}, {"attachmentId", "att"}, {"width", 1}, {"height", 1}}, "att"},
      {"remove_image_attachment", {{"documentId", "doc"}, {"attachmentId", "att"}}, "doc"},
      {"export_image_attachment", {{"attachmentId", "att"}}, "att"},
      {"get_text_image", {{"id", "ABC"}}, "ABC"},
  };
  for (const bool read_only : {false, true}) {
    close();
    set_read_only(read_only);
    for (const auto& t : cases) {
      EXPECT_EQ(bench.err(t.command, t.args), std::string("document not found: ") + t.quoted) << t.command;
    }
  }
  // The kind is tested before the lock too, and compared exactly.
  for (const char* kind : {"draft_root", "Folder", "trash_root", ""}) {
    EXPECT_EQ(bench.err("create_document", {{"parent", ok}, {"kind", kind}}),
              std::string("invalid document kind: ") + kind);
  }
  // Sizes that are not 32-bit unsigned integers are refused by the shell,
  // before the session is looked at (it is read-only and closed here).
  for (const Value& width : {Value(-1), Value(4294967296LL), Value(12.5)}) {
    EXPECT_TRUE(bench.err("resize_image_attachment",
                          {{"documentId", ok}, {"attachmentId", ok}, {"width", width}, {"height", 1}})
                    .starts_with("invalid args `width` for command `resize_image_attachment`: "))
        << width.dump();
  }
  // Argument errors come from the shell before the id is looked at.
  EXPECT_EQ(bench.err("move_document", {{"id", "x"}}),
            "invalid args `newParent` for command `move_document`: command move_document missing required key newParent");
}

TEST_F(RefusalOrder, ReadOnlyBeforeNotOpenAndQueriesServedReadOnly) {
  const std::string id = str(a);
  const CommandCase cases[] = {
      {"get_document", {{"id", id}}, false},
      {"create_document", {{"parent", id}, {"kind", "document"}}, true},
      {"rename_document", {{"id", id}, {"title", "T"}}, true},
      {"duplicate_document", {{"id", id}}, true},
      {"move_document", {{"id", id}, {"newParent", str(part)}}, true},
      {"update_document", {{"args", {{"id", id}}}}, true},
      {"move_to_trash", {{"id", id}}, true},
      {"restore_from_trash", {{"id", id}}, true},
      {"purge_document", {{"id", id}}, true},
      {"empty_trash", Value::object(), true},
      {"add_image_attachment", {{"documentId", id}, {"dataUrl", kPngUrl}}, true},
      {"list_image_attachments", {{"documentId", id}}, false},
      {"resize_image_attachment", {{"documentId", id}, {"attachmentId", id}, {"width", 1}, {"height", 1}}, true},
      {"remove_image_attachment", {{"documentId", id}, {"attachmentId", id}}, true},
      {"add_text_image", {{"dataUrl", kPngUrl}}, true},
  };
  expect_read_only_then_not_open(cases);
  EXPECT_EQ(bench.err("export_image_attachment", {{"attachmentId", id}}), "project not open");
  EXPECT_EQ(bench.err("get_text_image", {{"id", id}}), "project not open");
  // A read-only flag without a project still answers read-only first.
  set_read_only(true);
  EXPECT_EQ(bench.err("empty_trash"), "the project is open read-only");
}

}  // namespace
}  // namespace wrenmoor::testing
