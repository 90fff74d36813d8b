/*
 * Describes how another version of the open project differs from it and keeps that version pending
 * in the session. The other version is read from disk without holding the session, then compared
 * and stored under one write lock. The diff of a single document works on the pending version, so
 * a description must have succeeded before it. The fingerprints stored along with it let
 * resolve_sync_conflict notice edits made in between.
 */
#include "state/sync_conflict.h"

#include "json/write.h"
#include "project/model/plain_text.h"
#include "storage/archive/archive_loader.h"
#include "storage/archive/fs_names.h"
#include "sync/conflict_copies.h"
#include "sync/fingerprints.h"
#include "sync/marker.h"
#include "state/session_install.h"
#include "state/session_save.h"

namespace wrenmoor {
namespace {

// `copy_path` is set for a conflict copy and `observed_state` for the project file, never both;
// later steps tell the two cases apart by `copy_path`.
struct OtherVersion {
  Project project;
  DocumentPrints prints;  // from the load of the project file; empty for a copy
  std::optional<std::filesystem::path> copy_path;
  std::optional<FileState> observed_state;
};

AppResult<OtherVersion> read_other_version(AppState& state, const std::filesystem::path& project_path,
                                           const Uuid& project_id, const std::optional<std::string>& copy_text) {
  if (copy_text) {
    // The path that load_conflict_copy returns is the one loaded and remembered, not the text that
    // was passed in.
    auto copy = load_conflict_copy(project_path, project_id, *copy_text);
    if (!copy) return std::unexpected(std::move(copy.error()));
    auto project = load_project_file(*copy);
    if (!project) return std::unexpected(std::move(project.error()));
    return OtherVersion{std::move(*project), {}, std::move(*copy), std::nullopt};
  }
  // Project, fingerprints and file state come from the same load, so the state that resolving
  // later puts into the session belongs to the version compared here.
  auto loaded = reload_project_file(project_path, *state.files);
  if (!loaded) return std::unexpected(std::move(loaded.error()));
  return OtherVersion{std::move(loaded->project), std::move(loaded->document_prints), std::nullopt,
                      std::move(loaded->file_state)};
}

// The other computer that last wrote the marker, when it is not this one.
std::string marker_device_name(AppState& state, const std::filesystem::path& project_path, const Uuid& this_device) {
  auto marker = read_sync_marker(project_path, *state.files);
  // A marker that cannot be read and this device's own marker both give an empty name.
  if (!marker || marker->device_id == this_device) return {};
  return marker->device_name;
}

}  // namespace

AppResult<SyncConflict> get_sync_conflict(AppState& state, const std::optional<std::string>& copy_path) {
  std::filesystem::path project_path;
  Uuid project_id;
  {
    auto session = state.session->read();
    if (!session->path || !session->project) return std::unexpected(AppError::project_not_open());
    project_path = *session->path;
    project_id = session->project->manifest.project_id;
  }
  auto other = read_other_version(state, project_path, project_id, copy_path);
  if (!other) return std::unexpected(std::move(other.error()));
  // Tested before the session is touched, so an earlier pending conflict survives this refusal.
  if (other->project.manifest.project_id != project_id)
    return std::unexpected(AppError::invalid_project_file("the file now holds a different project"));

  Uuid this_device;
  std::uint32_t backup_count = 0;
  {
    auto settings = state.settings->read();
    this_device = settings->sync.device_id;
    // The count is an input to the fingerprints of the open project as it would be saved.
    // resolve_sync_conflict reads it again and repeats the computation to see whether the project
    // has changed.
    backup_count = backup_count_to_save(*settings);
  }

  SyncConflict conflict;
  if (other->copy_path) {
    std::string name = fs::path_text(other->copy_path->filename());
    if (!name.empty()) conflict.copy_name = std::move(name);
  } else {
    conflict.device_name = marker_device_name(state, project_path, this_device);
  }
  // The merge base once this version is merged with the project file.
  SyncFingerprints other_prints = other->prints.empty() ? compute_fingerprints(other->project)
                                                        : compute_fingerprints(other->project, std::move(other->prints));

  auto session = state.session->write();
  // The session was free while the file was read, so the project may have been closed since the
  // first test.
  if (!session->project) return std::unexpected(AppError::project_not_open());
  const SyncFingerprints open_prints = compute_fingerprints_as_saved(*session->project, backup_count);
  // Points into the locked session, so it may be used only while `session` is held.
  const SyncFingerprints* base = other->copy_path ? nullptr : &session->merge_base;
  conflict.items = build_conflict_items({*session->project, open_prints}, {other->project, other_prints}, base);
  // The parts of `other` are moved away only now, after build_conflict_items has read them.
  // `open_prints` is kept as the record of what the user was shown.
  session->pending_conflict =
      PendingConflict{std::move(other->project), std::move(other_prints), std::move(other->copy_path),
                      std::move(other->observed_state), open_prints};
  return conflict;
}

std::string write_sync_conflict(const SyncConflict& conflict) {
  std::string out;
  json::Writer w(out);
  w.begin_object();
  w.key("device_name").string(conflict.device_name);
  w.key("copy_name").optional_string(conflict.copy_name);
  w.key("items").begin_array();
  for (const ConflictItem& item : conflict.items) write_conflict_item(w, item);
  w.end_array();
  w.end_object();
  return out;
}

AppResult<ConflictDiff> sync_conflict_diff(AppState& state, std::string_view id_text) {
  auto id = parse_uuid(id_text);
  // Text that is not an id is answered like an id no document has.
  if (!id) return std::unexpected(AppError::document_not_found(std::string(id_text)));
  // The texts are taken under the lock and compared without it.
  std::vector<std::pair<DocumentMember, std::pair<std::string, std::string>>> texts;
  {
    auto session = state.session->read();
    if (!session->project) return std::unexpected(AppError::project_not_open());
    if (!session->pending_conflict) return std::unexpected(AppError::other("no conflict to compare"));
    const Document* remote = session->pending_conflict->other.find(*id);
    const Document* local = session->project->find(*id);
    // A document that only one version holds cannot be compared and is refused.
    if (!remote || !local) return std::unexpected(AppError::document_not_found(id->to_string()));
    // Each pair holds the other version first and the open project second, so words found only in
    // the open project show as added. The plain text goes in even when it is equal, which makes
    // texts.front() valid below and keeps index 0 for it.
    texts.push_back({DocumentMember::Text, {member_text(*remote, DocumentMember::Text),
                                            member_text(*local, DocumentMember::Text)}});
    for (const MemberChange& change : member_changes(*local, *remote, nullptr)) {
      // The text is already the first pair; taking it again would list it among the members too.
      if (change.member == DocumentMember::Text) continue;
      texts.push_back({change.member, {member_text(*remote, change.member), member_text(*local, change.member)}});
    }
  }
  ConflictDiff diff;
  diff.text = diff_texts(texts.front().second.first, texts.front().second.second);
  // Starts at 1 because index 0 is the plain text, which has its own field.
  for (std::size_t i = 1; i < texts.size(); ++i)
    diff.members.emplace_back(texts[i].first, diff_texts(texts[i].second.first, texts[i].second.second));
  return diff;
}

std::string write_conflict_diff(const ConflictDiff& diff) {
  std::string out;
  json::Writer w(out);
  w.begin_object();
  write_diff_members(w, diff.text);
  w.key("members").begin_array();
  for (const auto& [member, result] : diff.members) {
    w.begin_object();
    w.key("member").string(document_member_name(member));
    write_diff_members(w, result);
    w.end_object();
  }
  w.end_array();
  w.end_object();
  return out;
}

void cancel_sync_conflict(AppState& state) { state.session->write()->pending_conflict.reset(); }

}  // namespace wrenmoor
