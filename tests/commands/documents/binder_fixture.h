#pragma once
// A small open project for the document, binder, trash and image command
// tests, called through the real router:
//   Manuscript: A, B, C (text documents of 2, 3 and 4 words), Part (folder) > Scene
//   Research:   Note (research document)
//   Trash:      empty
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "../command_bench.h"
#include "json/value.h"
#include "json/write.h"
#include "project/model/binder.h"
#include "project/model/document.h"
#include "project/model/manifest.h"
#include "project/model/project.h"
#include "project/model/rich_text_json.h"
#include "settings/settings.h"
#include "state/app_state.h"

namespace wrenmoor::testing {

// Equal in everything a command could have changed.
inline bool same_project(const Project& x, const Project& y) {
  return x.manifest == y.manifest && x.documents == y.documents && x.assets == y.assets && x.snapshots == y.snapshots &&
         x.stats == y.stats && x.collections == y.collections && x.timeline == y.timeline &&
         x.relationship_map == y.relationship_map && x.session_added == y.session_added &&
         x.session_removed == y.session_removed;
}

// A command with arguments it would accept, and whether it writes.
struct CommandCase {
  const char* command;
  json::Value args;
  bool writes;
};

class BinderFixture : public ::testing::Test {
 protected:
  BinderFixture() {
    Project p = new_project(new_project_manifest("Book", std::nullopt, "blank", "General"));
    for (const auto& [id, document] : p.documents) {
      if (document.kind == DocumentKind::DraftRoot) manuscript = id;
      if (document.kind == DocumentKind::ResearchRoot) research = id;
      if (document.kind == DocumentKind::TrashRoot) trash = id;
    }
    a = add_document(p, new_text_document("A", manuscript, "one two"));
    b = add_document(p, new_text_document("B", manuscript, "one two three"));
    c = add_document(p, new_text_document("C", manuscript, "one two three four"));
    part = add_document(p, new_document("Part", DocumentKind::Folder, manuscript));
    scene = add_document(p, new_text_document("Scene", part, "scene words here"));
    note = add_document(p, new_research_document("Note", research, "a research note"));
    open(std::move(p));
  }

  void open(Project p, bool read_only = false) {
    auto session = state->session->write();
    session->project = std::move(p);
    session->path = "/nonexistent/Book.wmr";
    session->read_only = read_only;
    session->dirty = false;
  }
  void close() { *state->session->write() = ProjectSession{}; }
  void set_read_only(bool on) { state->session->write()->read_only = on; }
  void set_language(const std::string& language) { state->settings->write()->general.language = language; }

  bool dirty() { return state->session->read()->dirty; }
  void clear_dirty() { state->session->write()->dirty = false; }
  // A copy of the open project as it stands now.
  Project project() { return *state->session->read()->project; }
  Document doc(const Uuid& id) {
    auto session = state->session->read();
    const Document* d = session->project->find(id);
    if (!d) {
      ADD_FAILURE() << "no document " << id.to_string();
      return {};
    }
    return *d;
  }
  bool exists(const Uuid& id) { return state->session->read()->project->find(id) != nullptr; }
  // The titles of a parent's children in binder order, with their orders checked to be 0, 1, 2 …
  std::vector<std::string> children(const Uuid& parent) {
    std::vector<std::string> titles;
    auto session = state->session->read();
    std::int32_t expected = 0;
    for (const Document* child : sorted_children(*session->project, parent)) {
      EXPECT_EQ(child->order, expected++) << child->title;
      titles.push_back(child->title);
    }
    return titles;
  }

  // Read-only, every writing command is refused with the read-only text and
  // the queries are served, nothing changed; once closed, every command is
  // refused with "project not open". Leaves the project closed.
  void expect_read_only_then_not_open(std::span<const CommandCase> cases) {
    const Project before = project();
    set_read_only(true);
    for (const CommandCase& t : cases) {
      if (t.writes) {
        EXPECT_EQ(bench.err(t.command, t.args), "the project is open read-only") << t.command;
      } else {
        EXPECT_TRUE(bench.call(t.command, t.args).contains("ok")) << t.command;
      }
    }
    EXPECT_TRUE(same_project(project(), before));
    EXPECT_FALSE(dirty());

    close();
    for (const CommandCase& t : cases) EXPECT_EQ(bench.err(t.command, t.args), "project not open") << t.command;
  }

  std::unique_ptr<AppState> state = std::make_unique<AppState>(default_settings());
  CommandBench bench{*state};
  Uuid manuscript, research, trash, a, b, c, part, scene, note;
};

inline std::string str(const Uuid& id) { return id.to_string(); }

// Content as the page sends it.
inline json::Value content_value(const RichDoc& content) {
  std::string text;
  json::Writer w(text);
  write_content(w, content);
  return *json::parse(text);
}
// The id in another accepted text form: upper case in braces.
inline std::string braced_upper(const Uuid& id) {
  std::string text = "{" + id.to_string() + "}";
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return std::toupper(ch); });
  return text;
}


}  // namespace wrenmoor::testing
