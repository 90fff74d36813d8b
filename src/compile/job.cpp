#include "compile/job.h"

#include "json/time.h"
#include "project/model/binder.h"
#include "project/model/word_count.h"

namespace wrenmoor {

std::optional<std::string_view> printed_author(const CompileJob& job) {
  if (!job.author || job.author->empty()) return std::nullopt;
  return std::string_view(*job.author);
}

std::string_view title_or_untitled(std::string_view title) {
  return trim_white_space(title).empty() ? std::string_view("Untitled") : title;
}

std::string compile_stamp_now() { return Timestamp{Timestamp::now().seconds, 0}.to_rfc3339(); }

void collect_compile_entries(const Project& project, const Uuid& parent, std::size_t depth,
                             const std::unordered_set<Uuid>& include, std::vector<CompileEntry>& entries) {
  walk_descendants(project, parent, [&](const Document& doc, std::size_t below) {
    if (!include.empty() && !include.contains(doc.id)) return;
    entries.push_back({doc.title, doc.content.blocks, depth + below, doc.word_count, doc.kind != DocumentKind::Folder});
  });
}

std::vector<CompileEntry> select_compile_entries(const Project& project, const std::vector<Uuid>& include) {
  const std::unordered_set<Uuid> wanted(include.begin(), include.end());
  std::vector<CompileEntry> entries;
  if (auto manuscript = find_root(project, DocumentKind::DraftRoot)) {
    collect_compile_entries(project, *manuscript, 0, wanted, entries);
  }
  if (!wanted.empty()) {
    if (auto research = find_root(project, DocumentKind::ResearchRoot)) {
      collect_compile_entries(project, *research, 0, wanted, entries);
    }
  }
  return entries;
}

AppResult<CompileJob> build_compile_job(const Project& project, const CompileRequest& request) {
  CompileJob job;
  job.settings = sanitize_compile_settings(request.settings);
  job.entries = select_compile_entries(project, request.include);
  if (job.entries.empty()) return std::unexpected(AppError::other("nothing to compile: no documents are selected"));
  const auto given = [](const std::optional<std::string>& text) -> std::optional<std::string> {
    if (!text) return std::nullopt;
    const std::string_view trimmed = trim_white_space(*text);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
  };
  job.title = given(request.title).value_or(project.manifest.name);
  job.author = given(request.author);
  if (!job.author) job.author = project.manifest.author;
  job.project_id = project.manifest.project_id;
  return job;
}

}  // namespace wrenmoor
