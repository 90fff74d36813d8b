#include "sync/project_file.h"

#include "storage/archive/archive_loader.h"
#include "sync/fingerprints.h"

namespace wrenmoor {
namespace {

AppResult<LoadedProjectFile> load_with_state(const std::filesystem::path& path, fs::FileEnv& env) {
  const ProjectLimits limits;
  auto before = env.stat(path);
  if (!before) return std::unexpected(std::move(before.error()));
  // The archive's own records (names, headers) come on top of what it holds.
  auto bytes = fs::read_whole_file(env, path, limits.max_total_size + (std::uint64_t{64} << 20));
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  auto after = env.stat(path);
  if (!after) return std::unexpected(std::move(after.error()));
  FileState state{hash_bytes(*bytes), bytes->size(), std::nullopt};
  // The time is recorded only when nothing moved while the bytes were read;
  // without it every later change test compares digests.
  if (before->size == state.size && after->size == state.size && before->modified == after->modified)
    state.modified = after->modified;
  DocumentPrints prints;
  auto project = load_project_bytes(*bytes, limits, &prints);
  if (!project) return std::unexpected(std::move(project.error()));
  return LoadedProjectFile{std::move(*project), std::move(state), std::move(prints)};
}

}  // namespace

AppResult<LoadedProjectFile> reload_project_file(const std::filesystem::path& path, fs::FileEnv& env) {
  auto first = load_with_state(path, env);
  if (!first) return first;
  auto change = detect_external_change(path, first->file_state, env);
  if (!change) return std::unexpected(std::move(change.error()));
  if (!change->changed) return first;
  return load_with_state(path, env);
}

}  // namespace wrenmoor
