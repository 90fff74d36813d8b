/*
 * Damages a small sound binder in one way per case, runs repair_binder on it and compares the
 * resulting tree with the expected one. Trees are compared as maps from title to place, so a case
 * spells out just the entries that differ from the sound shape. A fresh Binder is built for each
 * case, so no damage carries over to the next.
 */
#include "sync/merge/binder_repair.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "project/model/binder.h"

namespace wrenmoor {
namespace {

// Fixed ids, so that a loop is cut at a known member: Part < One < Two < Three.
Document numbered(Document document, int n) {
  // n has to be a single digit: the last group holds eleven zeros here and needs exactly twelve
  // characters to parse.
  document.id = *parse_uuid("00000000-0000-4000-8000-00000000000" + std::to_string(n));
  return document;
}

// A small binder: the three roots, a folder "Part" with "One" and "Two"
// under it, and "Three" beside the folder in the Manuscript.
struct Binder {
  // Members are initialised in the order they are declared, so the project comes first and the
  // folder before the two texts that name it as parent.
  Project project = new_project(new_project_manifest("Novel", std::nullopt, "blank", "General"));
  Uuid draft = *find_root(project, DocumentKind::DraftRoot);
  Uuid trash = *find_root(project, DocumentKind::TrashRoot);
  Uuid part = add_document(project, numbered(new_document("Part", DocumentKind::Folder, draft), 1));
  Uuid one = add_document(project, numbered(new_text_document("One", part, ""), 2));
  Uuid two = add_document(project, numbered(new_text_document("Two", part, ""), 3));
  Uuid three = add_document(project, numbered(new_text_document("Three", draft, ""), 4));

  // The id must still be in the project, since the result of find is dereferenced directly.
  Document& operator[](const Uuid& id) { return *project.find(id); }
  // "title:parent title:order" for each document, by title.
  std::map<std::string, std::string> shape() const {
    std::map<std::string, std::string> out;
    for (const auto& [id, document] : project.documents) {
      // A "?" stands for a parent id that no document has, and "-" for no parent at all, so a
      // dangling parent cannot pass for a root. Titles are the keys and therefore have to be
      // unique.
      const Document* parent = document.parent ? project.find(*document.parent) : nullptr;
      out[document.title] = (parent ? parent->title : document.parent ? "?" : "-") + ":" +
                            std::to_string(document.order);
    }
    return out;
  }
};

struct Case {
  std::string name;
  std::function<void(Binder&)> damage;
  std::map<std::string, std::string> expected;
};

TEST(RepairBinder, MendsWhatAMergeCanBreak) {
  const std::map<std::string, std::string> sound = {{"Manuscript", "-:0"}, {"Research", "-:1"}, {"Trash", "-:2"},
                                                    {"Part", "Manuscript:0"}, {"One", "Part:0"}, {"Two", "Part:1"},
                                                    {"Three", "Manuscript:1"}};
  // Replaces or adds entries in a copy of the sound shape but cannot remove any, which is why the
  // cases that erase "Part" also erase its entry in a lambda called on the spot.
  const auto with = [&](std::initializer_list<std::pair<const std::string, std::string>> changes) {
    auto out = sound;
    for (const auto& [title, place] : changes) out[title] = place;
    return out;
  };
  const std::vector<Case> cases = {
      {"a sound binder keeps its shape", [](Binder&) {}, sound},
      {"orders with gaps are renumbered",
       [](Binder& b) {
         // 7 and 40 still put One before Two, so they become 0 and 1.
         b[b.two].order = 40;
         b[b.one].order = 7;
       },
       sound},
      {"an orphan goes last in the Manuscript, its children with it",
       [](Binder& b) { b.project.documents.erase(b.part); },
       [&] {
         // Three moves up from 1 to 0 in the place the folder left, then One and Two follow in
         // their old order.
         auto out = with({{"Three", "Manuscript:0"}, {"One", "Manuscript:1"}, {"Two", "Manuscript:2"}});
         out.erase("Part");
         return out;
       }()},
      {"below a gap only the document right below it moves",
       [](Binder& b) {
         b[b.two].parent = b.one;
         b.project.documents.erase(b.part);
       },
       [&] {
         // Two still has an existing parent, One, so it stays there and its order drops from 1 to
         // 0.
         auto out = with({{"Three", "Manuscript:0"}, {"One", "Manuscript:1"}, {"Two", "One:0"}});
         out.erase("Part");
         return out;
       }()},
      {"a document without a parent joins the Manuscript", [](Binder& b) { b[b.three].parent.reset(); },
       with({{"Three", "Manuscript:1"}})},
      {"a root with a parent goes back to the top", [](Binder& b) { b[b.trash].parent = b.part; }, sound},
      {"a two-node loop is cut at its first member by id, the other stays inside it",
       [](Binder& b) { b[b.part].parent = b.one; },
       with({{"Three", "Manuscript:0"}, {"Part", "Manuscript:1"}})},
      {"a loop met from a document hanging below it",
       [](Binder& b) {
         // One and Two now name each other. One has the lower id, so it is cut loose and goes
         // behind Part (0) and Three (1); Two stays under it as its first child.
         b[b.one].parent = b.two;
         b[b.two].parent = b.one;
       },
       with({{"One", "Manuscript:2"}, {"Two", "One:0"}})},
      {"a document that is its own parent", [](Binder& b) { b[b.three].parent = b.three; },
       with({{"Three", "Manuscript:1"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Binder b;
    c.damage(b);
    repair_binder(b.project);
    EXPECT_EQ(b.shape(), c.expected);
  }
}

}  // namespace
}  // namespace wrenmoor
