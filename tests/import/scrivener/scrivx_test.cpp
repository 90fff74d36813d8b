/*
 * Builds small Scrivener projects on disk, imports them with read_scrivx and compares the
 * resulting Project and summary with values worked out by hand. Most tests describe a project as a
 * table of items; the fixture's read() writes it into a temporary folder and imports it in one
 * step. Tests that plant links, pipes or numbered files call write() first, change the folder,
 * then call read_scrivx themselves, because read() would write the folder anew. An item's position
 * in the table fixes its UUID (index) and its number (index + 1), so the literal indexes below
 * depend on table order. The last test covers finding the .scrivx file and naming the project.
 */
#include "import/scrivener/scrivx.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "../../storage/archive/temp_dir.h"
#include "import/scrivener/find.h"
#include "project/model/binder.h"
#include "project/model/plain_text.h"
#include "scriv_fixture.h"
#include "storage/archive/file_env_faults.h"
#include "storage/archive/fs_names.h"

namespace wrenmoor::scrivener {
namespace {

using testing::cocoa_rtf;
using testing::ScrivIds;
using testing::ScrivItem;
using testing::ScrivLayout;
using testing::ScrivProject;

// Returns the first document with this title, so titles looked up here should be unique within a
// test. The pointer refers into the project and lasts only as long as it does. A miss records a
// failure without stopping the test and returns null, which is why callers assert on the result
// before using its fields.
const Document* find_titled(const Project& project, const std::string& title) {
  for (const auto& [id, document] : project.documents) {
    if (document.title == title) return &document;
  }
  ADD_FAILURE() << "no document titled " << title;
  return nullptr;
}

// Accepts the null that find_titled returns on a miss and gives an empty text, so a comparison
// fails instead of crashing. Trailing newlines are dropped, so expected texts need not say how the
// last block ends.
std::string text_of(const Document* document) {
  if (!document) return {};
  std::string text = blocks_to_plain_text(document->content.blocks);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// The binder below the roots: "Title(kind)" with children in brackets.
std::string outline(const Project& project, const std::optional<Uuid>& parent) {
  // Siblings are joined with a comma in sorted_children order, so the string checks order as well
  // as nesting. Root documents show no kind: a scene in a chapter reads "Manuscript[Chapter
  // One(folder)[Scene(document)]]". It calls itself once per level, which suits shallow trees
  // only; the deep nesting test checks parents directly instead.
  std::string out;
  for (const Document* child : sorted_children(project, parent)) {
    if (!out.empty()) out += ", ";
    out += child->title;
    if (!is_root_kind(child->kind)) out += "(" + std::string(document_kind_name(child->kind)) + ")";
    const std::string below = outline(project, child->id);
    if (!below.empty()) out += "[" + below + "]";
  }
  return out;
}

// GoogleTest makes a new fixture object for every test, so each test gets its own temporary
// folder, while several reads within one test share it.
class ScrivenerRead : public ::testing::Test {
 protected:
  std::filesystem::path write(const ScrivProject& project) {
    // write_scriv only adds and overwrites files. Without this removal, a second write in the same
    // test would keep the first one's texts, and a numbered project could be read from the
    // Files/Data folder left by the earlier layout.
    std::filesystem::remove_all(dir.path() / "Novel.scriv");
    return testing::write_scriv(dir.path(), "Novel", project) / "Novel.scrivx";
  }

  // A refused import is recorded as a failure and replaced by an empty result, so the test runs on
  // and its later checks may fail as well. The first error text is the one to look at.
  ImportedProject read(const ScrivProject& project, fs::FileEnv& env = fs::system_env(),
                       const ProjectLimits& limits = {}) {
    auto imported = read_scrivx(write(project), "Novel", env, limits);
    if (!imported) {
      ADD_FAILURE() << imported.error().text();
      return {};
    }
    return std::move(*imported);
  }

  testing::TempDir dir;
};

TEST_F(ScrivenerRead, BinderInOrderFromBothLayoutsAndAttributeForms) {
  // Covers the awkward places in a binder: a folder whose text is only line breaks, a folder with
  // real text outside the draft, a blank title in the trash and a text item beside the root
  // folders.
  const std::vector<ScrivItem> items = {
      {.level = 0, .type = "DraftFolder", .title = "Draft"},
      {.level = 1, .type = "Folder", .title = "Chapter One"},
      {.level = 2,
       .title = "Scene",
       .rtf = cocoa_rtf("It was a dark night.\\\nThe moon rose."),
       .notes = "{\\rtf1 Remember the moon.\\par\\par}",
       .synopsis = "  Arrival.\n"},
      {.level = 2, .title = "Second", .rtf = cocoa_rtf("More.")},
      {.level = 1, .title = "Loose Scene", .rtf = cocoa_rtf("Loose.")},
      {.level = 1, .type = "Folder", .title = "Empty Folder", .rtf = cocoa_rtf("\\\n\\\n")},
      {.level = 0, .type = "ResearchFolder", .title = "Research"},
      {.level = 1, .title = "Notes on Rome", .rtf = cocoa_rtf("Rome.")},
      {.level = 1, .type = "Folder", .title = "Folder with text", .rtf = cocoa_rtf("Has text.")},
      {.level = 0, .type = "TrashFolder", .title = "Trash"},
      {.level = 1, .title = "  ", .rtf = cocoa_rtf("Old.")},
      {.level = 0, .title = "Loose at the top"},
  };
  // Only pairs where the binder names its files are listed. Folders with Id alone would leave the
  // UUID folders unnamed in the XML, and Numbered with Uuid alone would do the same to the
  // numbered files.
  const std::pair<ScrivLayout, ScrivIds> forms[] = {
      {ScrivLayout::Folders, ScrivIds::Uuid},
      {ScrivLayout::Folders, ScrivIds::Both},
      {ScrivLayout::Numbered, ScrivIds::Id},
      // Scrivener 1 and 2 projects with a UUID on every item keep their texts by number.
      {ScrivLayout::Numbered, ScrivIds::Both},
  };
  for (const auto& [layout, ids] : forms) {
    // Puts both enum values into one number for failure messages: Folders with Uuid is 0, Folders
    // with Both is 2, Numbered with Id is 11 and Numbered with Both is 12.
    SCOPED_TRACE(static_cast<int>(layout) * 10 + static_cast<int>(ids));
    const ImportedProject imported = read({.layout = layout, .ids = ids, .items = items});
    const Project& project = imported.project;
    // The three root folders take the program's own titles, so "Draft" becomes "Manuscript". Items
    // under Research or Trash are of the research kind even when they were folders, the level-0
    // text goes to the end of Research, and the blank title becomes "Untitled".
    EXPECT_EQ(outline(project, std::nullopt),
              "Manuscript[Chapter One(folder)[Scene(document), Second(document)], Loose Scene(document), "
              "Empty Folder(folder)], Research[Notes on Rome(research), Folder with text(research), "
              "Loose at the top(research)], Trash[Untitled(research)]");
    // Twelve items less the Draft, Research and Trash roots, which are not counted as imported
    // documents.
    EXPECT_EQ(imported.summary.documents, 9u);
    EXPECT_TRUE(imported.summary.not_copied.empty());
    const Document* scene = find_titled(project, "Scene");
    EXPECT_EQ(text_of(scene), "It was a dark night.\nThe moon rose.");
    ASSERT_TRUE(scene);
    // Five words in the first line and three in the second; the line break separates "night." from
    // "The".
    EXPECT_EQ(scene->word_count, 8u);
    EXPECT_EQ(scene->notes, "Remember the moon.");
    EXPECT_EQ(scene->synopsis, "Arrival.");
    EXPECT_TRUE(scene->labels.empty());
    EXPECT_EQ(scene->status, "");
    EXPECT_EQ(project.manifest.template_id, "import/scrivener");
    EXPECT_EQ(project.manifest.template_category, "import");
    EXPECT_EQ(project.manifest.name, "Novel");
  }
}

TEST_F(ScrivenerRead, LabelsStatusesTargetsAndDates) {
  // The label list mixes usable entries with ones to drop: ID -1 stands for no label, "concept"
  // repeats "Concept" in another case, and ID 6 has a blank name. Dropping a label also leaves its
  // ID without a target, which the item using LabelID 4 checks.
  const std::string settings =
      "<LabelSettings><Labels><Label ID=\"-1\">No Label</Label><Label ID=\"1\" Color=\"0.5 0.5 0.5\">Concept</Label>"
      "<Label ID=\"2\">Idea</Label><Label ID=\"3\" Color=\"nan 1.7 -0\">Odd</Label><Label ID=\"4\">concept</Label>"
      "<Label ID=\"5\" Color=\"1 0.2\">Short</Label><Label ID=\"6\"> </Label></Labels></LabelSettings>"
      "<StatusSettings><StatusItems><Status ID=\"-1\">No Status</Status><Status ID=\"0\">To Do</Status>"
      "<Status ID=\"1\" Color=\"0.1 0.2 0.4\">Done</Status></StatusItems></StatusSettings>"
      "<ProjectTargets><DraftTarget Type=\"Words\">1500</DraftTarget><SessionTarget Type=\"Characters\">500"
      "</SessionTarget><Deadline>2025-03-04 12:00:00 +0000</Deadline></ProjectTargets>";
  const ImportedProject imported = read({
      .settings_xml = settings,
      .items = {{.level = 0, .type = "DraftFolder", .title = "Draft"},
                {.level = 1,
                 .title = "Labelled",
                 .attributes = "Created=\"2020-01-02 03:04:05 +0100\"",
                 .inner_xml = "<MetaData><LabelID>1</LabelID><StatusID>1</StatusID></MetaData>"
                              "<Target Type=\"Words\">2000</Target>"},
                {.level = 1,
                 .title = "Duplicate label",
                 .attributes = "Created=\"2019-05-06T07:08:09-0230\" Modified=\"2021-06-07 08:09:10+01:00\"",
                 .inner_xml = "<MetaData><LabelID>4</LabelID><StatusID>9</StatusID><Target>+300</Target></MetaData>"},
                {.level = 1,
                 .title = "Plain",
                 .attributes = "Created=\"yesterday\"",
                 .inner_xml = "<Target Type=\"words\">-5</Target>"}},
  });
  const ProjectConfig& config = imported.project.manifest.config;
  // Colour parts from 0 to 1 are scaled to 255 and rounded: 0.5 gives 127.5, then 128, which is 80
  // in hex. For "Odd", nan counts as 0, 1.7 is capped at 1 and -0 is 0, giving #00ff00. "Idea" has
  // no colour and "Short" has only two parts, so both get a substitute colour.
  const std::vector<ColorDef> labels = {
      {"Concept", "#808080"}, {"Idea", "#4f8fc0"}, {"Odd", "#00ff00"}, {"Short", "#9a948a"}};
  EXPECT_EQ(config.labels, labels);
  // 0.1, 0.2 and 0.4 scale to 25.5, 51 and 102, rounded to 1a, 33 and 66 in hex.
  const std::vector<ColorDef> statuses = {{"To Do", "#d08a3c"}, {"Done", "#1a3366"}};
  EXPECT_EQ(config.statuses, statuses);
  EXPECT_EQ(config.project_word_goal, 1500u);
  // The session target counts characters, which cannot serve as a word goal, so it is left at 0
  // rather than taken over as 500.
  EXPECT_EQ(config.session_word_goal, 0u);
  ASSERT_TRUE(config.deadline);
  EXPECT_EQ(config.deadline->to_string(), "2025-03-04");

  const Document* labelled = find_titled(imported.project, "Labelled");
  ASSERT_TRUE(labelled);
  EXPECT_EQ(labelled->labels, std::vector<std::string>{"Concept"});
  EXPECT_EQ(labelled->status, "Done");
  EXPECT_EQ(labelled->word_goal, 2000u);
  // Times are turned into UTC: 03:04:05 at +0100 is 02:04:05Z. This item has no Modified
  // attribute, so its modified time follows the created time.
  EXPECT_EQ(labelled->created_at.to_rfc3339(), "2020-01-02T02:04:05Z");
  EXPECT_EQ(labelled->modified_at.to_rfc3339(), "2020-01-02T02:04:05Z");
  const Document* duplicate = find_titled(imported.project, "Duplicate label");
  ASSERT_TRUE(duplicate);
  // LabelID 4 belongs to the dropped duplicate and is not redirected to "Concept"; StatusID 9 is
  // not defined at all. Both references end up empty without failing the import.
  EXPECT_TRUE(duplicate->labels.empty());
  EXPECT_EQ(duplicate->status, "");
  // This target sits inside MetaData, has no Type and carries a plus sign, and is still read as
  // 300 words.
  EXPECT_EQ(duplicate->word_goal, 300u);
  // A negative offset is added to reach UTC: 07:08:09 at -0230 is 09:38:09Z. This value and the
  // Modified one also cover the "T" separator and the offset written with a colon.
  EXPECT_EQ(duplicate->created_at.to_rfc3339(), "2019-05-06T09:38:09Z");
  EXPECT_EQ(duplicate->modified_at.to_rfc3339(), "2021-06-07T07:09:10Z");
  const Document* plain = find_titled(imported.project, "Plain");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->word_goal, 0u);
  // "yesterday" is not a readable date, so the import time is used instead. That differs on every
  // run, hence a fixed lower bound rather than an exact value.
  EXPECT_GT(plain->created_at.seconds, 1'700'000'000);  // now
}

TEST_F(ScrivenerRead, PicturesBecomeAttachmentsAndOtherMediaIsReported) {
  const std::string png = "\x89PNG\r\n\x1a\n" + std::string(2'000'000, 'p');
  // Exactly 10,485,760 bytes (10 MiB) with the three leading JPEG bytes counted in. "At the limit"
  // must be accepted with this size, while "Huge" has one byte more and must be refused.
  const std::string limit = "\xFF\xD8\xFF" + std::string(10'485'760 - 3, 'j');
  // Makes one chosen file fail to open. The rule added below finds it by the UUID for index 6, the
  // place of "Cloud" in the table, so inserting an item before it means changing that index and
  // the ones in the expected paths.
  fs::FaultyEnv env;
  const ScrivProject project{
      .items = {{.level = 0, .type = "ResearchFolder", .title = "Research"},
                {.level = 1, .type = "Image", .title = "Map", .media_extension = "PNG", .media_bytes = png},
                {.level = 1, .type = "Image", .title = "At the limit", .media_extension = "jpg", .media_bytes = limit},
                {.level = 1, .type = "Image", .title = "Huge", .media_extension = "jpeg", .media_bytes = limit + "x"},
                {.level = 1, .type = "PDF", .title = "Paper", .media_extension = "pdf", .media_bytes = "%PDF-1.4"},
                {.level = 1,
                 .type = "PDF",
                 .title = "Annotated",
                 .rtf = cocoa_rtf("My reading notes."),
                 .media_extension = "pdf",
                 .media_bytes = "%PDF-1.4"},
                {.level = 1, .title = "Cloud", .rtf = cocoa_rtf("Never downloaded.")},
                {.level = 1, .type = "Image", .title = "Text item", .rtf = cocoa_rtf("x")}},
  };
  // The text of "Cloud" is a placeholder the system cannot read.
  env.add({.op = fs::FsOp::OpenRead, .first_contains = testing::scriv_uuid(6) + "/content.rtf"});
  const ImportedProject imported = read(project, env);
  const Project& p = imported.project;
  EXPECT_EQ(imported.summary.images, 2u);
  // Titles are listed in binder order. "Annotated" is among them although its text is imported,
  // because its PDF is left behind. "Text item" is not: it is typed as an image but has no media
  // file that could be lost.
  EXPECT_EQ(imported.summary.not_copied, (std::vector<std::string>{"Huge", "Paper", "Annotated", "Cloud"}));

  const Document* map = find_titled(p, "Map");
  ASSERT_TRUE(map);
  EXPECT_EQ(map->kind, DocumentKind::Research);
  ASSERT_EQ(map->attachments.size(), 1u);
  const ImageAttachment& attachment = map->attachments.front();
  EXPECT_EQ(attachment.filename, "Map.PNG");
  EXPECT_EQ(attachment.mime_type, "image/png");
  // The bytes after the PNG signature are filler, so this display size cannot have come from the
  // picture itself.
  EXPECT_EQ(attachment.display_width, 240u);
  EXPECT_EQ(attachment.display_height, 180u);
  ASSERT_TRUE(p.assets.contains(attachment.id));
  EXPECT_EQ(p.assets.at(attachment.id).bytes.size(), png.size());
  EXPECT_EQ(p.assets.at(attachment.id).mime_type, "image/png");
  EXPECT_EQ(find_titled(p, "At the limit")->attachments.size(), 1u);

  const std::filesystem::path item_folder = dir.path() / "Novel.scriv" / "Files" / "Data";
  EXPECT_TRUE(find_titled(p, "Huge")->attachments.empty());
  // A document left without text gets the path of the file that stayed behind, so the reader can
  // still find it. "Annotated" below has text of its own, which is kept without the path added.
  EXPECT_EQ(text_of(find_titled(p, "Huge")),
            "Original file: " + (item_folder / testing::scriv_uuid(3) / "content.jpeg").string());
  EXPECT_EQ(text_of(find_titled(p, "Paper")),
            "Original file: " + (item_folder / testing::scriv_uuid(4) / "content.pdf").string());
  EXPECT_EQ(text_of(find_titled(p, "Annotated")), "My reading notes.");
  EXPECT_EQ(text_of(find_titled(p, "Cloud")),
            "Original file: " + (item_folder / testing::scriv_uuid(6) / "content.rtf").string());
  EXPECT_TRUE(find_titled(p, "Text item")->attachments.empty());

  // Pictures stop where the project file would grow too large to save.
  const ImportedProject capped = read(project, env, ProjectLimits{.max_total_size = 3'000'000});
  // "Map" takes 2,000,008 of the 3,000,000 bytes and fits; "At the limit" would go past the total
  // and joins the items not copied. The failing file applies to this second read too, so "Cloud"
  // is listed again.
  EXPECT_EQ(capped.summary.images, 1u);
  EXPECT_EQ(capped.summary.not_copied,
            (std::vector<std::string>{"At the limit", "Huge", "Paper", "Annotated", "Cloud"}));
}

TEST_F(ScrivenerRead, CommentsAnnotationsAndFootnotes) {
  const std::string comment_id = "5A5A5A5A-1111-4222-8333-444444444444";
  const std::string footnote_id = "6B6B6B6B-1111-4222-8333-444444444444";
  const std::string comments =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Comments Version=\"1.0\">\n"
      "<Comment ID=\"" + comment_id + "\" Footnote=\"No\" Color=\"1.0 0.9 0.5\" Date=\"2023-04-05 06:07:08 +0000\">"
      "<![CDATA[{\\rtf1\\ansi Check this \\'e9t\\'e9.}]]></Comment>\n"
      "<Comment ID=\"" + footnote_id + "\" Footnote=\"Yes\"><![CDATA[{\\rtf1 Ibid., p. 4}]]></Comment>\n</Comments>";
  // Two links into the comments file, told apart there by the Footnote attribute. In the second,
  // the first space after \fldrslt only ends the control word and the second is text, so "came"
  // and "late" stay separate words.
  const std::string linked = cocoa_rtf("The {\\field{\\*\\fldinst{HYPERLINK \"scrivcmt://" + comment_id +
                                       "\"}}{\\fldrslt letter}} came{\\field{\\*\\fldinst{HYPERLINK \"scrivcmt://" +
                                       footnote_id + "\"}}{\\fldrslt  late}}.");
  const std::string inline_marks =
      "{\\rtf1\\ansi\\ansicpg1252 Draft{\\Scrv_annot \\color={\\R=1.0\\G=0.0\\B=0.0} \\text=fix this\\end_Scrv_annot}"
      " text{\\Scrv_fn=\\uc0 A n\\u333 te\\end_Scrv_fn}.}";
  // Items carry both a UUID and a number, so the same table finds its comments file as
  // Data/{UUID}/content.comments in one layout and as Docs/{ID}.comments in the other.
  for (const ScrivLayout layout : {ScrivLayout::Folders, ScrivLayout::Numbered}) {
    const ImportedProject imported = read({
        .layout = layout,
        .ids = ScrivIds::Both,
        .items = {{.level = 0, .type = "DraftFolder", .title = "Draft"},
                  {.level = 1, .title = "Linked", .rtf = linked, .comments = comments},
                  {.level = 1, .title = "Inline", .rtf = inline_marks}},
    });
    const Document* with_links = find_titled(imported.project, "Linked");
    ASSERT_TRUE(with_links);
    // A footnote becomes bracketed text after the words it was linked to, with a space put before
    // the bracket. It therefore does not appear in the comments, where only the true comment
    // remains.
    EXPECT_EQ(text_of(with_links), "The letter came late [Ibid., p. 4].");
    ASSERT_EQ(with_links->comments.size(), 1u);
    const Comment& comment = with_links->comments.front();
    EXPECT_EQ(comment.text, "Check this \u00E9t\u00E9.");
    EXPECT_EQ(comment.created_at.to_rfc3339(), "2023-04-05T06:07:08Z");
    // Span 0 is the "The " before the link; span 1 is the linked word. Its mark must carry the id
    // of the imported comment, or the comment would have no place in the text.
    const auto& spans = std::get<Paragraph>(with_links->content.blocks.front()).spans;
    ASSERT_GE(spans.size(), 2u);
    EXPECT_EQ(spans[1].text, "letter");
    EXPECT_EQ(spans[1].marks, std::vector<Mark>{Mark::comment_anchor(comment.id)});

    const Document* annotated = find_titled(imported.project, "Inline");
    ASSERT_TRUE(annotated);
    EXPECT_EQ(text_of(annotated), "Draft text [A n\u014Dte].");
    ASSERT_EQ(annotated->comments.size(), 1u);
    EXPECT_EQ(annotated->comments.front().text, "fix this");
    const auto& first = std::get<Paragraph>(annotated->content.blocks.front()).spans.front();
    EXPECT_EQ(first.text, "Draft");
    EXPECT_EQ(first.marks, std::vector<Mark>{Mark::comment_anchor(annotated->comments.front().id)});
  }
}

TEST_F(ScrivenerRead, NonLatinTitlesAndTexts) {
  // A two-byte little-endian mark and six two-byte characters, 14 bytes in all. The mark is what
  // shows that this synopsis is not UTF-8.
  const std::string utf16_synopsis("\xFF\xFE\x1F\x04\x40\x04\x3E\x04\x3B\x04\x3E\x04\x33\x04", 14);
  const ImportedProject imported = read({
      .layout = ScrivLayout::Numbered,
      .ids = ScrivIds::Id,
      .items = {{.level = 0, .type = "DraftFolder", .title = "Draft"},
                {.level = 1,
                 .title = "\u0413\u043B\u0430\u0432\u0430 \u043F\u0435\u0440\u0432\u0430\u044F",
                 .rtf = "{\\rtf1\\ansi\\ansicpg1251 \\'cd\\'ee\\'f7\\'fc}",
                 .synopsis = utf16_synopsis},
                {.level = 1, .title = "\u7B2C\u4E00\u7AE0", .rtf = cocoa_rtf("\\uc0\\u26149 \\u12398 \\u22812 ")},
                {.level = 1,
                 .title = "\u1F08\u03C1\u03C7\u03AE",
                 .rtf = "{\\rtf1\\ansi\\ansicpg1253 \\'e1\\'f1\\'f7\\'de}",
                 .synopsis = "Caf\xE9 synopsis"}},
  });
  const Project& project = imported.project;
  const Document* russian = find_titled(project, "\u0413\u043B\u0430\u0432\u0430 \u043F\u0435\u0440\u0432\u0430\u044F");
  // The four escaped bytes mean these letters only in code page 1251, which the RTF header names;
  // read as 1252 they would be accented Latin letters.
  EXPECT_EQ(text_of(russian), "\u041D\u043E\u0447\u044C");
  ASSERT_TRUE(russian);
  EXPECT_EQ(russian->synopsis, "\u041F\u0440\u043E\u043B\u043E\u0433");
  EXPECT_EQ(text_of(find_titled(project, "\u7B2C\u4E00\u7AE0")), "\u6625\u306E\u591C");
  const Document* greek = find_titled(project, "\u1F08\u03C1\u03C7\u03AE");
  EXPECT_EQ(text_of(greek), "\u03B1\u03C1\u03C7\u03AE");
  ASSERT_TRUE(greek);
  // A lone E9 byte is not valid UTF-8, so the synopsis is read as Western European text. The code
  // page 1253 of the item's RTF plays no part, as there E9 would be a Greek iota.
  EXPECT_EQ(greek->synopsis, "Caf\u00E9 synopsis");
}

TEST_F(ScrivenerRead, HostileProjectsLoseNothingAndReadNothingOutside) {
  // Deep nesting: an explicit stack, not the call stack.
  constexpr int kDepth = 20'000;
  ScrivProject deep{.items = {{.level = 0, .type = "DraftFolder", .title = "Draft"}}};
  for (int level = 1; level <= kDepth; ++level) deep.items.push_back({.level = level, .title = "L" + std::to_string(level)});
  const ImportedProject nested = read(deep);
  // Every item but the Draft root counts, one for each level. The check on the last item's parent
  // shows that the deepest levels were nested rather than flattened.
  EXPECT_EQ(nested.summary.documents, static_cast<std::uint32_t>(kDepth));
  const Document* last = find_titled(nested.project, "L" + std::to_string(kDepth));
  ASSERT_TRUE(last);
  EXPECT_EQ(nested.project.documents.at(*last->parent).title, "L" + std::to_string(kDepth - 1));

  const std::filesystem::path secret = dir.path() / "secret.rtf";
  testing::write_text(secret, "{\\rtf1 SECRET}");
  const std::filesystem::path outside = dir.path() / "outside";
  std::filesystem::create_directories(outside);
  testing::write_text(outside / "content.rtf", "{\\rtf1 SECRET}");
  // Items without rtf get no folder under Files/Data, which leaves those names free for the links,
  // pipe and oversized text set up below. "Inside link" needs real text as the target of its link.
  const std::filesystem::path scrivx = write({.items = {{.level = 0, .type = "DraftFolder", .title = "Draft"},
                                                        {.level = 1, .title = "Linked file"},
                                                        {.level = 1, .title = "Linked folder"},
                                                        {.level = 1, .title = "Pipe"},
                                                        {.level = 1, .title = "Braces"},
                                                        {.level = 1, .title = "Inside link", .rtf = "{\\rtf1 fine}"}}});
  const std::filesystem::path data = scrivx.parent_path() / "Files" / "Data";
  std::filesystem::create_directories(data / testing::scriv_uuid(1));
  // Two ways out of the project: here the text file itself is a link, while the next item's whole
  // folder is one. Both lead to a file that could be read, so only a check on where the path ends
  // up keeps its text out.
  std::filesystem::create_symlink(secret, data / testing::scriv_uuid(1) / "content.rtf");
  std::filesystem::create_directory_symlink(outside, data / testing::scriv_uuid(2));
  std::filesystem::create_directories(data / testing::scriv_uuid(3));
  // Opening a pipe for reading waits until someone writes to it. A reader that did not check the
  // file type first would hang here rather than fail.
  ASSERT_EQ(::mkfifo((data / testing::scriv_uuid(3) / "content.rtf").c_str(), 0600), 0);
  // Ten million unclosed groups would exhaust the call stack of a parser that recursed per brace.
  // The text before them must survive, and the item is not reported as lost.
  testing::write_file(data / testing::scriv_uuid(4) / "content.rtf", "{\\rtf1 a" + std::string(10'000'000, '{'));
  // This link stays within the project, so it is followed and the notes read the same "fine" as
  // the text. It guards against refusing links as such.
  std::filesystem::create_symlink(data / testing::scriv_uuid(5) / "content.rtf", data / testing::scriv_uuid(5) / "notes.rtf");

  auto hostile = read_scrivx(scrivx, "Novel");
  ASSERT_TRUE(hostile) << hostile.error().text();
  EXPECT_EQ(hostile->summary.not_copied, (std::vector<std::string>{"Linked file", "Linked folder", "Pipe"}));
  for (const auto& [id, document] : hostile->project.documents) {
    EXPECT_EQ(text_of(&document).find("SECRET"), std::string::npos) << document.title;
  }
  EXPECT_EQ(text_of(find_titled(hostile->project, "Braces")), "a");
  EXPECT_EQ(find_titled(hostile->project, "Inside link")->notes, "fine");
}

TEST_F(ScrivenerRead, TextsKeptByNumberInTheNewerLayoutAndFoldersThatCannotBeEntered) {
  const std::filesystem::path scrivx = write({.ids = ScrivIds::Both,
                                              .items = {{.level = 0, .type = "DraftFolder", .title = "Draft"},
                                                        {.level = 1, .title = "By number"},
                                                        {.level = 1, .title = "Both", .rtf = "{\\rtf1 newer}"},
                                                        {.level = 1, .title = "Self link"},
                                                        {.level = 1, .title = "Self link with copy"}}});
  // The project uses the UUID folder layout, so write_scriv makes no Docs folder; write_file
  // creates it when the first numbered file is added.
  const std::filesystem::path files = scrivx.parent_path() / "Files";
  // Items are numbered from 1 in table order.
  testing::write_file(files / "Docs" / "2.rtf", "{\\rtf1 only by number}");
  testing::write_file(files / "Docs" / "2_synopsis.txt", "Numbered synopsis");
  testing::write_file(files / "Docs" / "3.rtf", "{\\rtf1 older}");
  // The link's relative target is its own name, so resolving it never ends and the system reports
  // an error. That differs from a missing folder, which is merely an item without text.
  std::filesystem::create_directory_symlink(testing::scriv_uuid(3), files / "Data" / testing::scriv_uuid(3));
  std::filesystem::create_directory_symlink(testing::scriv_uuid(4), files / "Data" / testing::scriv_uuid(4));
  testing::write_file(files / "Docs" / "5.rtf", "{\\rtf1 a copy}");

  auto imported = read_scrivx(scrivx, "Novel");
  ASSERT_TRUE(imported) << imported.error().text();
  const Project& project = imported->project;
  EXPECT_EQ(text_of(find_titled(project, "By number")), "only by number");
  EXPECT_EQ(find_titled(project, "By number")->synopsis, "Numbered synopsis");
  // Number 3 has a text in both places, and the one in the UUID folder wins.
  EXPECT_EQ(text_of(find_titled(project, "Both")), "newer");
  // Both items are reported, even the one whose numbered copy supplied a text, because the folder
  // itself could not be looked into.
  EXPECT_EQ(imported->summary.not_copied, (std::vector<std::string>{"Self link", "Self link with copy"}));
  const std::string folder = fs::path_text(files / "Data" / testing::scriv_uuid(3));
  EXPECT_EQ(text_of(find_titled(project, "Self link")), "Original file: " + folder);
  const Document* with_copy = find_titled(project, "Self link with copy");
  EXPECT_EQ(text_of(with_copy), "a copy");
  ASSERT_TRUE(with_copy);
  // The text is taken by the copy, so the path of the folder that could not be entered goes to the
  // notes instead.
  EXPECT_EQ(with_copy->notes, "Original file: " + fs::path_text(files / "Data" / testing::scriv_uuid(4)));
}

TEST_F(ScrivenerRead, RefusesProjectFilesItCannotRead) {
  const std::filesystem::path scrivx = dir / "Bad.scrivx";
  // The position in the first message counts from zero: the two opening tags take 18 and 8 bytes
  // and "</" two more, so byte 28 is where the mismatched closing name starts. The third case is
  // refused for its encoding, before any complaint about the missing binder.
  const std::pair<std::string, std::string> cases[] = {
      {"<ScrivenerProject><Binder></ScrivenerProject>",
       "invalid project file: the Scrivener project file could not be read: Start-end tags mismatch at byte 28"},
      {"<ScrivenerProject><Collections/></ScrivenerProject>", "invalid project file: the Scrivener project has no binder"},
      {"<ScrivenerProject>\xFF</ScrivenerProject>", "IO error: stream did not contain valid UTF-8"},
  };
  for (const auto& [content, refusal] : cases) {
    testing::write_text(scrivx, content);
    auto read = read_scrivx(scrivx, "Bad");
    ASSERT_FALSE(read) << content;
    EXPECT_EQ(read.error().text(), refusal);
  }
  // Byte-order marks are skipped; the root element's name is not checked.
  testing::write_text(scrivx, "\xEF\xBB\xBF\xEF\xBB\xBF<Other><Binder/></Other>");
  auto empty = read_scrivx(scrivx, "Bad");
  ASSERT_TRUE(empty) << empty.error().text();
  // An empty binder still yields the Manuscript, Research and Trash roots, and with no label
  // settings the default labels are used.
  EXPECT_EQ(empty->project.documents.size(), 3u);
  EXPECT_EQ(empty->project.manifest.config.labels, default_labels());
}

TEST_F(ScrivenerRead, FindsTheProjectFileAndProposesItsName) {
  // Names longer than a short string's inline buffer.
  const std::filesystem::path scriv = testing::write_scriv(dir.path() / "books", "My Novel of Many Words", {});
  // These two files are empty, which shows that the search goes by name and never needs to parse
  // them.
  testing::write_text(scriv / "B.scrivx", "");
  testing::write_text(scriv / "A.SCRIVX", "");
  EXPECT_EQ(*find_scrivx(scriv / "B.scrivx"), scriv / "B.scrivx");
  // Given the folder, the search takes the first project file by name, whatever the case of its
  // extension, and does not prefer the one named like the folder. Naming a file directly, as above
  // and below, returns that file.
  EXPECT_EQ(*find_scrivx(scriv), scriv / "A.SCRIVX");
  EXPECT_EQ(*find_scrivx(scriv / "My Novel of Many Words.scrivx"), scriv / "My Novel of Many Words.scrivx");
  // The folder above also works while it holds a single .scriv. Adding "Other" next makes the
  // choice ambiguous, so the same path is then refused.
  EXPECT_EQ(*find_scrivx(dir.path() / "books"), scriv / "A.SCRIVX");
  testing::write_scriv(dir.path() / "books", "Other", {});
  const std::filesystem::path refused[] = {dir.path() / "books", dir.path() / "missing", scriv / "Files"};
  for (const auto& path : refused) {
    auto found = find_scrivx(path);
    ASSERT_FALSE(found) << path;
    EXPECT_EQ(found.error().text(),
              "invalid project file: no Scrivener project found in " + path.string() + " (choose the .scriv folder)");
  }

  // The .scriv folder's name is preferred to the file's. Without such a folder the file's own name
  // serves, and when both are blank the name is "Scrivener". Only the final extension is cut off,
  // in either case of letters, so "Vol. 2.SCRIV" keeps its inner dot.
  EXPECT_EQ(scrivener_project_name(scriv / "A.SCRIVX"), "My Novel of Many Words");
  EXPECT_EQ(scrivener_project_name("/x/Loose Draft.scrivx"), "Loose Draft");
  EXPECT_EQ(scrivener_project_name("/x/ .scriv/ .scrivx"), "Scrivener");
  EXPECT_EQ(scrivener_project_name("/x/Vol. 2.SCRIV/p.scrivx"), "Vol. 2");
}

}  // namespace
}  // namespace wrenmoor::scrivener
