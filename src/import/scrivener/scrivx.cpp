/*
 * Turns a Scrivener project into a new project in one pass. read_scrivx loads and parses the XML,
 * takes labels, statuses and targets into the config, then hands the binder items to one
 * BinderImport. That walks them parent first, since the id of each stored document becomes the
 * parent of its children. For an item it looks up the files in both layouts, reads the texts, and
 * only then tries a picture, because the running size estimate must already hold the texts. A file
 * that exists but cannot be read does not stop the import: its item is listed in the summary and
 * the path is left in the document.
 */
#include "import/scrivener/scrivx.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unordered_map>

#include "base/ascii.h"
#include "import/rtf/code_page.h"
#include "import/rtf/rtf_reader.h"
#include "import/scrivener/comments.h"
#include "import/scrivener/project_folder.h"
#include "import/scrivener/xml_values.h"
#include "json/utf8.h"
#include "project/model/binder.h"
#include "project/model/plain_text.h"
#include "project/model/word_count.h"
#include "storage/archive/fs_names.h"

namespace wrenmoor::scrivener {
namespace {

// 64 MiB for the .scrivx file itself, which is held in memory whole while it is parsed.
constexpr std::uint64_t kMaxProjectFileBytes = 64ull << 20;
// Texts may hold pictures as hexadecimal data, which doubles their size.
constexpr std::uint64_t kMaxTextFileBytes = 128ull << 20;
// 10 MiB. A larger picture comes back as Unreadable, so attach_media reports it and leaves its
// path instead.
constexpr std::uint64_t kMaxPictureBytes = 10'485'760;
// The stored form of a text against its RTF file: a generous estimate, so
// that pictures stop before the project would be too large to save.
constexpr std::uint64_t kStoredPerTextByte = 2;

using IdNames = std::unordered_map<std::string, std::string>;

// An id or UUID that can name a file: letters, digits and hyphens only.
bool names_a_file(std::string_view id) {
  // An empty id would lead to a file called just ".rtf".
  if (id.empty()) return false;
  for (const char c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    // Dots and slashes fail here, so an id like "../7" cannot lead out of the folder it is joined
    // to.
    if (!ok) return false;
  }
  return true;
}

// At the top of the binder these three stand for the project's own roots and are not imported
// themselves; met deeper down, they go through import_item like other items.
bool is_container_type(std::string_view type) {
  return type == "DraftFolder" || type == "ResearchFolder" || type == "TrashFolder";
}

// For these types import_item does not attach a media file, even when one lies beside the text.
bool is_text_type(std::string_view type) { return type == "Text" || type == "Folder" || is_container_type(type); }

// Decided by the extension alone, in any ASCII case; none means the file is reported rather than
// attached.
std::optional<std::string> picture_type(std::string_view extension) {
  const std::string lower = ascii_lowercase(extension);
  if (lower == "png") return "image/png";
  if (lower == "jpg" || lower == "jpeg") return "image/jpeg";
  if (lower == "gif") return "image/gif";
  if (lower == "bmp") return "image/bmp";
  if (lower == "webp") return "image/webp";
  return std::nullopt;
}

// No block, or only paragraphs of empty text.
bool is_blank(const std::vector<Block>& blocks) {
  for (const Block& block : blocks) {
    const auto* paragraph = std::get_if<Paragraph>(&block);
    // Any block other than a paragraph counts as content, whatever it holds.
    if (!paragraph) return false;
    for (const Span& span : paragraph->spans) {
      // A picture in the text is a span that may have no text of its own, so it is tested
      // separately.
      if (!span.text.empty() || span.image) return false;
    }
  }
  return true;
}

// A folder with a text of its own cannot stay a plain folder: in the draft it becomes a Document,
// elsewhere Research. Types that are neither text nor container, such as a picture, are Research
// even inside the draft.
DocumentKind kind_for(std::string_view type, bool in_draft, bool blank) {
  if (type == "Text") return in_draft ? DocumentKind::Document : DocumentKind::Research;
  if (type == "Folder") {
    if (blank) return DocumentKind::Folder;
    return in_draft ? DocumentKind::Document : DocumentKind::Research;
  }
  if (is_container_type(type)) return blank ? DocumentKind::Folder : DocumentKind::Research;
  return DocumentKind::Research;
}

// A media file beside the texts: same stem, its own extension. The
// comments file shares the stem and is none.
bool is_media_name(std::string_view name, std::string_view stem) {
  const auto extension = fs::extension_of_name(name);
  if (fs::stem_of_name(name) != stem) return false;
  // A bare "content" still counts as media. It has no picture type, so attach_media reports it by
  // its path.
  if (!extension) return true;
  const std::string lower = ascii_lowercase(*extension);
  return lower != "rtf" && lower != "comments";
}

// Where one layout keeps an item's files.
struct ItemFiles {
  std::filesystem::path folder;  // the item's own folder, in the newer layout
  // This and the paths below are relative to the project folder and only say where to look; the
  // file need not exist.
  std::filesystem::path content;
  std::filesystem::path notes;
  std::filesystem::path synopsis;
  std::filesystem::path comments;
  // Set only when a folder listing really showed such a file.
  std::optional<std::filesystem::path> media;
};

// When an id occurs twice the first name wins, as try_emplace leaves an existing key alone.
IdNames id_names(const std::vector<ColourEntry>& entries) {
  IdNames names;
  for (const ColourEntry& entry : entries) names.try_emplace(entry.id, entry.name);
  return names;
}

std::vector<ColorDef> colour_defs(const std::vector<ColourEntry>& entries) {
  std::vector<ColorDef> defs;
  for (const ColourEntry& entry : entries) defs.push_back({entry.name, entry.colour});
  return defs;
}

// A new project without one of its roots is a broken program, not bad input, so this prints the
// invariant and aborts instead of returning an error.
Uuid required_root(const Project& project, DocumentKind kind, const char* invariant) {
  const auto root = find_root(project, kind);
  if (!root) {
    std::fputs(invariant, stderr);
    std::fputc('\n', stderr);
    std::abort();
  }
  return *root;
}

// Carries the state of a single import: size estimate, child positions and the listing of
// Files/Docs. It keeps references to the folder, project, summary and limits, which must outlive
// it.
class BinderImport {
 public:
  // Files/Data is looked for once, here. Without it, a UUID on an item is not used to find files.
  BinderImport(ProjectFolder& folder, Project& project, ImportSummary& summary, const ProjectLimits& limits,
               IdNames labels, IdNames statuses)
      : folder_(folder),
        project_(project),
        summary_(summary),
        limits_(limits),
        labels_(std::move(labels)),
        statuses_(std::move(statuses)),
        newer_layout_(folder.has_folder("Files/Data")) {}

  // The items of the element's "Children", each followed by its own.
  void children_of(const pugi::xml_node& element, const Uuid& parent, bool in_draft) {
    // Without a "Children" element this is a null node, and walk ends at once.
    walk(element.child("Children").child("BinderItem"), parent, in_draft, true);
  }

  // Leaves the item's siblings alone: the caller loops over them itself and they would otherwise
  // be imported twice.
  void item_and_children(const pugi::xml_node& item, const Uuid& parent, bool in_draft) {
    walk(item, parent, in_draft, false);
  }

 private:
  // Pre-order with an explicit stack: a parent before its children, each
  // list in document order, at any depth.
  void walk(pugi::xml_node first, const Uuid& parent, bool in_draft, bool with_siblings) {
    // One level of the binder: the next item to import there, and the document it goes under.
    struct Frame {
      pugi::xml_node next;
      Uuid parent;
    };
    std::vector<Frame> stack{{first, parent}};
    while (!stack.empty()) {
      Frame& frame = stack.back();
      if (!frame.next) {
        stack.pop_back();
        continue;
      }
      const pugi::xml_node item = frame.next;
      // Only the bottom frame can be held to one item; the levels below it always run through all
      // their siblings.
      const bool alone = stack.size() == 1 && !with_siblings;
      // Advance before the push below, which may move the stack's storage and leave `frame`
      // dangling. For A with children A1 and A2, followed by B, the frame now points to B while
      // A's children go on top: the order is A, A1, A2, B.
      frame.next = alone ? pugi::xml_node() : item.next_sibling("BinderItem");
      const Uuid id = import_item(item, frame.parent, in_draft);
      if (const pugi::xml_node child = item.child("Children").child("BinderItem")) stack.push_back({child, id});
    }
  }

  // The places of the item's files, the first one first. Older projects
  // often carry a UUID too but keep their texts by number, and a project of
  // the newer layout may still hold an item's text by number only: each file
  // is looked for in both.
  std::vector<ItemFiles> files_of(const pugi::xml_node& item) {
    std::vector<ItemFiles> places;
    const auto uuid = attribute(item, "UUID");
    const auto id = attribute(item, "ID");
    if (uuid && names_a_file(*uuid) && newer_layout_) {
      ItemFiles& files = places.emplace_back();
      // This place is added before the numbered one, so a text found in both layouts is taken from
      // here.
      files.folder = std::filesystem::path("Files") / "Data" / *uuid;
      files.content = files.folder / "content.rtf";
      files.notes = files.folder / "notes.rtf";
      files.synopsis = files.folder / "synopsis.txt";
      files.comments = files.folder / "content.comments";
      for (const fs::DirEntry& entry : folder_.list(files.folder)) {
        const std::string name = entry.path.filename().native();
        // An entry without info is passed over, as it cannot be told from a folder. The first
        // match in listing order is kept.
        if (entry.info && !entry.info->is_directory && is_media_name(name, "content")) {
          files.media = files.folder / name;
          break;
        }
      }
    }
    if (id && names_a_file(*id)) {
      // `folder` stays empty here, which makes the check for unreadable item folders in
      // import_item skip this place.
      ItemFiles& files = places.emplace_back();
      const std::filesystem::path docs = std::filesystem::path("Files") / "Docs";
      // Item 12 has 12.rtf, 12_notes.rtf, 12_synopsis.txt and 12.comments.
      files.content = docs / (*id + ".rtf");
      files.notes = docs / (*id + "_notes.rtf");
      files.synopsis = docs / (*id + "_synopsis.txt");
      files.comments = docs / (*id + ".comments");
      if (auto media = media_in_docs().find(*id); media != media_in_docs().end()) files.media = docs / media->second;
    }
    return places;
  }

  // Files/Docs listed once: the first media file of each stem.
  const std::unordered_map<std::string, std::string>& media_in_docs() {
    // An optional rather than an empty map, so that a listing without media is remembered too and
    // not repeated for each item.
    if (!docs_media_) {
      docs_media_.emplace();
      for (const fs::DirEntry& entry : folder_.list(std::filesystem::path("Files") / "Docs")) {
        if (!entry.info || entry.info->is_directory) continue;
        const std::string name = entry.path.filename().native();
        const std::string stem = fs::stem_of_name(name);
        // Compared with its own stem, a name is judged by its extension only. "12_synopsis.txt"
        // gets in as well, but under the stem "12_synopsis", which no id can equal because
        // names_a_file refuses the underscore.
        if (is_media_name(name, stem)) docs_media_->try_emplace(stem, name);
      }
    }
    return *docs_media_;
  }

  std::string original_file(const std::filesystem::path& relative) const {
    return "Original file: " + fs::path_text(folder_.full_path(relative));
  }

  // Stores one document for the item even when none of its files can be read, and returns its id.
  // The document is completed apart from its dates before it is moved into the project.
  Uuid import_item(const pugi::xml_node& item, const Uuid& parent, bool in_draft) {
    const std::string type = attribute(item, "Type").value_or("Text");
    std::string title = element_text(item.child("Title"));
    // The title also names the item in the summary and any picture attached to it, so it must not
    // be empty.
    if (title.empty()) title = "Untitled";
    std::vector<ItemFiles> places = files_of(item);
    bool reported = false;
    // Several files of one item may fail, but its title goes into the summary once.
    const auto report = [&] {
      if (!reported) summary_.not_copied.push_back(title);
      reported = true;
    };
    // Where the texts that could not be read are, for the notes.
    std::vector<std::string> missing;
    // An item folder that cannot be entered (a link to itself, say) holds
    // whatever the item had: said once, for the folder.
    std::erase_if(places, [&](const ItemFiles& files) {
      if (files.folder.empty() || !folder_.folder_unreadable(files.folder)) return false;
      report();
      missing.push_back(original_file(files.folder));
      return true;
    });
    // Taken now, while `missing` can hold nothing but the line for the folder.
    const bool folder_unreadable = !missing.empty();
    // The first place that holds the file; one that holds it unreadable is
    // reported even when another place has a copy.
    const auto read = [&](std::filesystem::path ItemFiles::*member) -> std::optional<std::string> {
      for (const ItemFiles& files : places) {
        const std::filesystem::path& relative = files.*member;
        ProjectFile file = folder_.read(relative, kMaxTextFileBytes);
        if (file.status == ProjectFile::Status::Unreadable) {
          report();
          missing.push_back(original_file(relative));
        }
        // Absent and unreadable both go on to the next place, so a readable copy there is still
        // used.
        if (file.status != ProjectFile::Status::Read) continue;
        // Counts every text read, comments and notes included: a 3 MiB file adds 6 MiB to the
        // estimate that pictures are measured against.
        stored_bytes_ += kStoredPerTextByte * file.bytes.size();
        return std::move(file.bytes);
      }
      return std::nullopt;
    };

    // The comments come before the content, because read_rtf needs them while it reads the text
    // they belong to.
    rtf::LinkedNotes linked;
    if (auto comments = read(&ItemFiles::comments)) linked = read_comments_file(*comments);
    rtf::RtfContent content;
    // Marks where lines about the content begin. If the comments file failed first, its line is at
    // 0 and the content's at 1. An unreadable folder starts the count at 0, so its line stands for
    // the content as well.
    const std::size_t missing_before_content = folder_unreadable ? 0 : missing.size();
    if (auto bytes = read(&ItemFiles::content)) content = rtf::read_rtf(*bytes, linked.empty() ? nullptr : &linked);
    const bool content_unreadable = missing.size() > missing_before_content;

    // The kind depends on whether the text is blank, so it must be settled before the blocks are
    // moved out on the next line.
    Document document = new_document(title, kind_for(type, in_draft, is_blank(content.blocks)), parent);
    document.content.blocks = std::move(content.blocks);
    document.comments = std::move(content.comments);
    if (auto synopsis = read(&ItemFiles::synopsis)) {
      document.synopsis = std::string(trim_white_space(rtf::decode_text_file(*synopsis)));
    }
    if (auto notes = read(&ItemFiles::notes)) document.notes = rtf::rtf_to_plain_text(*notes);

    const pugi::xml_node meta = item.child("MetaData");
    // Cleared first, so that an id matching no kept entry leaves the item without a label. This is
    // the case for "-1", which read_colour_list leaves out.
    document.labels.clear();
    if (auto label = labels_.find(element_text(meta.child("LabelID"))); meta && label != labels_.end()) {
      document.labels.push_back(label->second);
    }
    document.status.clear();
    if (auto status = statuses_.find(element_text(meta.child("StatusID"))); meta && status != statuses_.end()) {
      document.status = status->second;
    }
    // A target on the item itself goes before one in its MetaData; with neither, the goal is 0.
    auto goal = read_words_target(item, "Target");
    if (!goal && meta) goal = read_words_target(meta, "Target");
    document.word_goal = goal.value_or(0);

    const auto media = std::find_if(places.begin(), places.end(), [](const ItemFiles& files) { return files.media; });
    if (!is_text_type(type) && media != places.end()) attach_media(document, *media->media, report);
    // If the other place supplied a text, that text stays and the line goes to the notes. The same
    // happens when attach_media has just filled the blank body.
    if (content_unreadable && is_blank(document.content.blocks)) {
      document.content.blocks = text_to_blocks(missing[missing_before_content]);
      // The line is now the body, so it is taken out to keep it from appearing in the notes again.
      missing.erase(missing.begin() + static_cast<std::ptrdiff_t>(missing_before_content));
    }
    for (const std::string& line : missing) {
      if (!document.notes.empty()) document.notes += "\n";
      document.notes += line;
    }

    const auto created = parse_scrivener_time(attribute(item, "Created").value_or(""));
    const auto modified = parse_scrivener_time(attribute(item, "Modified").value_or(""));
    // Positions count from 0 for each parent, so the third child gets 2. Items from different
    // top-level entries that share the research root continue one count.
    const Uuid id = add_document_at(project_, std::move(document), child_count_[parent]++);
    Document& stored = project_.documents.at(id);
    if (created) stored.created_at = *created;
    // With only a creation date, that date serves for both. With neither, the document keeps the
    // times it already has.
    if (modified || created) stored.modified_at = modified ? *modified : *created;
    ++summary_.documents;
    return id;
  }

  // Attaches a picture that has a known type, can be read and fits the limits. Any other media
  // file is reported, and its path becomes the body if that is blank.
  template <class Report>
  void attach_media(Document& document, const std::filesystem::path& media, const Report& report) {
    const std::string name = media.filename().native();
    const std::string extension(fs::extension_of_name(name).value_or(""));
    if (const auto mime = picture_type(extension)) {
      ProjectFile picture = folder_.read(media, kMaxPictureBytes);
      // The entry limit is for this picture alone, the total for everything counted so far. A
      // picture that does not fit adds nothing, so a smaller one later may still go in.
      const bool fits = picture.bytes.size() <= limits_.max_entry_size &&
                        stored_bytes_ + picture.bytes.size() <= limits_.max_total_size;
      if (picture.status == ProjectFile::Status::Read && fits) {
        stored_bytes_ += picture.bytes.size();
        ImageAttachment attachment;
        attachment.id = Uuid::new_v4();
        // Named after the document, since in the newer layout the file on disk is just "content"
        // with an extension.
        attachment.filename = document.title + "." + extension;
        attachment.mime_type = *mime;
        attachment.created_at = Timestamp::now();
        // Stored under the attachment's id, which links the two; this has to come before the
        // attachment is moved away.
        insert_asset(project_.assets, attachment.id,
                     Asset{std::vector<std::uint8_t>(picture.bytes.begin(), picture.bytes.end()), *mime,
                           attachment.filename});
        document.attachments.push_back(std::move(attachment));
        ++summary_.images;
        return;
      }
    }
    report();
    if (is_blank(document.content.blocks)) document.content.blocks = text_to_blocks(original_file(media));
  }

  ProjectFolder& folder_;
  Project& project_;
  ImportSummary& summary_;
  const ProjectLimits& limits_;
  // What the project file will hold so far, texts estimated from their files.
  std::uint64_t stored_bytes_ = 0;
  IdNames labels_;
  IdNames statuses_;
  bool newer_layout_;
  // Unset until media_in_docs is first called.
  std::optional<std::unordered_map<std::string, std::string>> docs_media_;
  // The position the next child of each parent will get.
  std::unordered_map<Uuid, std::int32_t> child_count_;
};

// Returns the text ready for the parser: within the size limit, without byte order marks and
// checked as UTF-8.
AppResult<std::string> read_project_text(const std::filesystem::path& scrivx, fs::FileEnv& env) {
  auto bytes = read_regular_file(env, scrivx, kMaxProjectFileBytes);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  std::size_t start = 0;
  while (std::string_view(*bytes).substr(start).starts_with("\xEF\xBB\xBF")) start += 3;
  // Removes all leading marks in one go; two of them give a start of 6.
  bytes->erase(0, start);
  // The parser is told that the text is UTF-8, so this is settled before it runs.
  if (!is_valid_utf8(*bytes)) return std::unexpected(AppError::io("stream did not contain valid UTF-8"));
  return bytes;
}

// A missing target, or one not counted in words, leaves the config's value as it is. A "Deadline"
// element without a usable date, however, sets the deadline to none.
void read_targets(const pugi::xml_node& root, ProjectConfig& config) {
  const pugi::xml_node targets = root.child("ProjectTargets");
  if (!targets) return;
  if (const auto draft = read_words_target(targets, "DraftTarget")) config.project_word_goal = *draft;
  if (const auto session = read_words_target(targets, "SessionTarget")) config.session_word_goal = *session;
  if (const pugi::xml_node deadline = targets.child("Deadline")) config.deadline = read_deadline(element_text(deadline));
}

}  // namespace

// Fails only for a project file that cannot be read, is not valid UTF-8 or XML, or has no binder.
// Trouble with single items ends up in the summary.
AppResult<ImportedProject> read_scrivx(const std::filesystem::path& scrivx, const std::string& name,
                                       fs::FileEnv& env, const ProjectLimits& limits) {
  auto text = read_project_text(scrivx, env);
  if (!text) return std::unexpected(std::move(text.error()));
  // Parsing in place makes the nodes point into `text`, which must therefore stay alive and
  // unchanged for as long as they are used.
  pugi::xml_document xml;
  const pugi::xml_parse_result parsed =
      xml.load_buffer_inplace(text->data(), text->size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) {
    return std::unexpected(AppError::invalid_project_file("the Scrivener project file could not be read: " +
                                                          std::string(parsed.description()) + " at byte " +
                                                          std::to_string(parsed.offset)));
  }
  const pugi::xml_node root = xml.document_element();
  const pugi::xml_node binder = root.child("Binder");
  if (!binder) return std::unexpected(AppError::invalid_project_file("the Scrivener project has no binder"));

  ImportedProject imported{new_project(new_project_manifest(name, std::nullopt, "import/scrivener", "import")), {}};
  Project& project = imported.project;
  ProjectConfig& config = project.manifest.config;
  const auto labels = read_colour_list(root, "LabelSettings", "Labels", "Label");
  const auto statuses = read_colour_list(root, "StatusSettings", "StatusItems", "Status");
  // An empty list leaves the new project's default labels, and likewise its statuses, in place.
  if (!labels.empty()) config.labels = colour_defs(labels);
  if (!statuses.empty()) config.statuses = colour_defs(statuses);
  read_targets(root, config);

  const Uuid draft = required_root(project, DocumentKind::DraftRoot, "new project has a draft root");
  const Uuid research = required_root(project, DocumentKind::ResearchRoot, "new project has a research root");
  const Uuid trash = required_root(project, DocumentKind::TrashRoot, "new project has a trash root");

  std::error_code error;
  // A bare file name has no parent folder, so the current one is used.
  const std::filesystem::path base = fs::parent_folder(scrivx).value_or(".");
  const std::filesystem::path absolute = std::filesystem::absolute(base, error);
  // An absolute base gives the user full paths in the "Original file" lines; if it cannot be
  // worked out, the path as given still serves for reading.
  ProjectFolder folder(error ? base : absolute, env);
  BinderImport binder_import(folder, project, imported.summary, limits, id_names(labels), id_names(statuses));
  for (const pugi::xml_node& item : binder.children("BinderItem")) {
    const std::string type = attribute(item, "Type").value_or("");
    if (type == "DraftFolder") {
      // The children go straight under the project's own root. Only this branch passes true, so
      // only here do texts become Document.
      binder_import.children_of(item, draft, true);
    } else if (type == "ResearchFolder") {
      binder_import.children_of(item, research, false);
    } else if (type == "TrashFolder") {
      binder_import.children_of(item, trash, false);
    } else {
      // Items beside the three containers have no root of their own and go under research, with
      // everything below them.
      binder_import.item_and_children(item, research, false);
    }
  }
  project.manifest.modified_at = Timestamp::now();
  return imported;
}

void write_import_summary(json::Writer& w, const ImportSummary& summary) {
  w.begin_object();
  w.key("documents").u64(summary.documents);
  w.key("images").u64(summary.images);
  // Written even when empty, so a reader can count on all three keys.
  w.key("not_copied").begin_array();
  for (const std::string& title : summary.not_copied) w.string(title);
  w.end_array();
  w.end_object();
}

}  // namespace wrenmoor::scrivener
