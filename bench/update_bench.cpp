// The editor's text save: update_document through the router for a
// 10,000-word chapter inside the 500,000-word sample project, from the
// arriving argument text to the answered document reply.
#include <benchmark/benchmark.h>

#include "bench_app.h"

#include <array>
#include <string>

#include "base/worker_pool.h"
#include "bench_app.h"
#include "commands/all_commands.h"
#include "commands/call.h"
#include "commands/router.h"
#include "json/value.h"
#include "json/write.h"
#include "platform/dialogs.h"
#include "project/model/binder.h"
#include "project/model/plain_text.h"
#include "project/model/rich_text_json.h"
#include "sample_project.h"
#include "settings/settings.h"
#include "state/app_state.h"
#include "storage/archive/project_limits.h"

namespace wrenmoor {
namespace {

using bench::BenchApp;

// Paragraphs of 100 words each, `words` in all.
std::string chapter_text(int words, const char* flavour) {
  std::string text;
  for (int i = 0; i < words; ++i) {
    text += (i % 100 == 0 && i > 0) ? "\n\n" : (i > 0 ? " " : "");
    text += flavour;
    text += std::to_string(i % 97);
  }
  return text;
}

// The arguments of the call as the page sends them.
std::string update_args(const Uuid& id, int words, const char* flavour) {
  std::string out;
  json::Writer w(out);
  w.begin_object().key("args").begin_object();
  w.key("id").uuid(id);
  w.key("content");
  write_content(w, RichDoc{text_to_blocks(chapter_text(words, flavour))});
  w.end_object().end_object();
  return out;
}

void BM_UpdateDocumentChapter(benchmark::State& state) {
  AppState app_state(default_settings());
  Uuid chapter;
  {
    Project project = bench::build_sample_project();
    Uuid parent;
    for (const auto& [id, document] : project.documents) {
      if (document.kind == DocumentKind::DraftRoot) parent = id;
    }
    chapter = add_document(project, new_text_document("Long chapter", parent, chapter_text(10000, "w")));
    auto session = app_state.session->write();
    session->project = std::move(project);
  }
  BenchApp app;
  WorkerPool pool(1);
  CommandRouter router(&app_state, app, pool);
  register_all_commands(router);

  // Alternate two versions so that every save changes the count.
  const std::array<std::string, 2> messages = {update_args(chapter, 10000, "w"), update_args(chapter, 9990, "v")};
  std::size_t turn = 0;
  std::size_t reply_bytes = 0;
  for (auto _ : state) {
    auto args = json::parse(messages[turn++ % 2]);
    bool ok = false;
    router.dispatch(CommandCall("update_document", std::move(*args), [&](Answer answer) {
      ok = answer.has_value();
      reply_bytes = ok ? answer->size() : 0;
    }));
    if (!ok) state.SkipWithError("update_document was refused");
  }
  state.counters["reply_kB"] = static_cast<double>(reply_bytes) / 1e3;
}
BENCHMARK(BM_UpdateDocumentChapter)->Unit(benchmark::kMillisecond);

// What update_document adds to measure a text against the project limits:
// both versions of the 10,000-word chapter measured and the change checked,
// in the 500,000-word sample (target: under 1 ms).
void BM_UpdateSizeCheck(benchmark::State& state) {
  Project project = bench::build_sample_project();
  Uuid parent;
  for (const auto& [id, document] : project.documents) {
    if (document.kind == DocumentKind::DraftRoot) parent = id;
  }
  const Uuid chapter = add_document(project, new_text_document("Long chapter", parent, chapter_text(10000, "w")));
  Document changed = *project.find(chapter);
  changed.content = RichDoc{text_to_blocks(chapter_text(9990, "v"))};
  const ProjectLimits limits;
  for (auto _ : state) {
    ChangeSize change;
    change.replaced(document_entry_size(*project.find(chapter)), document_entry_size(changed));
    auto fits = check_change_fits(project, change, limits);
    if (!fits) state.SkipWithError("the change was refused");
    benchmark::DoNotOptimize(fits);
  }
  state.counters["entry_kB"] = static_cast<double>(document_entry_size(changed)) / 1e3;
}
BENCHMARK(BM_UpdateSizeCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wrenmoor
