#pragma once
// Writes a small Scrivener project (a .scriv folder with its .scrivx file and
// Files folder) from a table of binder items, in either layout and with
// either form of item attributes, so that tests never need a real one.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace wrenmoor::testing {

// Files/Data/{UUID}/content.rtf (Scrivener 3) or Files/Docs/{ID}.rtf
// (Scrivener 1 and 2).
enum class ScrivLayout { Folders, Numbered };
// The attributes a binder item carries.
enum class ScrivIds { Uuid, Id, Both };

struct ScrivItem {
  int level = 0;  // 0: a child of the Binder; 1: a child of the level-0 item before it; ...
  std::string type = "Text";
  std::string title = {};
  std::string rtf = {};       // the text; empty: no file
  std::string notes = {};     // RTF
  std::string synopsis = {};  // plain text
  std::string media_extension = {};  // with media_bytes: the item's media file
  std::string media_bytes = {};
  std::string comments = {};  // the comments file's XML
  std::string attributes = {};  // more attributes, written as they are (Created="...")
  std::string inner_xml = {};   // more elements inside the item (MetaData, Target)
};

struct ScrivProject {
  ScrivLayout layout = ScrivLayout::Folders;
  ScrivIds ids = ScrivIds::Uuid;
  std::string settings_xml = {};  // elements of the root before the Binder (labels, statuses, targets)
  std::vector<ScrivItem> items = {};
};

inline std::string xml_escape(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

inline void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string scriv_uuid(std::size_t index) {
  char text[64];
  std::snprintf(text, sizeof text, "0A1B2C3D-0000-4000-8000-%012zu", index);
  return text;
}

// Writes `{folder}/{name}.scriv` and returns that folder.
inline std::filesystem::path write_scriv(const std::filesystem::path& folder, const std::string& name,
                                         const ScrivProject& project) {
  const std::filesystem::path scriv = folder / (name + ".scriv");
  std::filesystem::create_directories(scriv / "Files");
  const bool folders = project.layout == ScrivLayout::Folders;
  if (folders) std::filesystem::create_directories(scriv / "Files" / "Data");
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ScrivenerProject Version=\"2.0\">\n";
  xml += project.settings_xml;
  xml += "<Binder>\n";
  std::vector<int> open;  // levels whose Children element is open
  for (std::size_t i = 0; i < project.items.size(); ++i) {
    const ScrivItem& item = project.items[i];
    // Close the items at this level or deeper.
    while (!open.empty() && open.back() >= item.level) {
      xml += "</Children></BinderItem>\n";
      open.pop_back();
    }
    const std::string uuid = scriv_uuid(i);
    const std::string id = std::to_string(i + 1);
    xml += "<BinderItem";
    if (project.ids != ScrivIds::Id) xml += " UUID=\"" + uuid + "\"";
    if (project.ids != ScrivIds::Uuid) xml += " ID=\"" + id + "\"";
    xml += " Type=\"" + item.type + "\" " + item.attributes + ">";
    xml += "<Title>" + xml_escape(item.title) + "</Title>" + item.inner_xml + "<Children>\n";
    open.push_back(item.level);

    const std::filesystem::path data = scriv / "Files" / "Data" / uuid;
    const std::filesystem::path docs = scriv / "Files" / "Docs";
    const auto place = [&](const std::string& newer, const std::string& older, const std::string& bytes) {
      if (!bytes.empty()) write_file(folders ? data / newer : docs / older, bytes);
    };
    place("content.rtf", id + ".rtf", item.rtf);
    place("notes.rtf", id + "_notes.rtf", item.notes);
    place("synopsis.txt", id + "_synopsis.txt", item.synopsis);
    place("content.comments", id + ".comments", item.comments);
    if (!item.media_extension.empty()) {
      place("content." + item.media_extension, id + "." + item.media_extension, item.media_bytes);
    }
  }
  while (!open.empty()) {
    xml += "</Children></BinderItem>\n";
    open.pop_back();
  }
  xml += "</Binder>\n</ScrivenerProject>\n";
  write_file(scriv / (name + ".scrivx"), xml);
  return scriv;
}

// A one-paragraph RTF text as Scrivener 3 writes it.
inline std::string cocoa_rtf(const std::string& body) {
  return "{\\rtf1\\ansi\\ansicpg1252\\cocoartf2639\n{\\fonttbl\\f0\\fnil\\fcharset0 Palatino-Roman;}\n"
         "{\\colortbl;\\red255\\green255\\blue255;}\n\\pard\\pardirnatural\\partightenfactor0\n\n\\f0\\fs26 \\cf0 " +
         body + "}";
}

}  // namespace wrenmoor::testing
