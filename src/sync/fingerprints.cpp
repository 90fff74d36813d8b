#include "sync/fingerprints.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "project/model/fingerprint.h"
#include "storage/archive/metadata_json.h"

namespace wrenmoor {
namespace {

// Below this many documents the threads cost more than they save.
constexpr std::size_t kDocumentsPerThread = 200;
constexpr std::size_t kMaxThreads = 8;

struct PrintedItem {
  Uuid id;
  DocumentPrint print;
};

// Each document's fingerprint (and its members' with `members`), in the
// map's order, spread over a few threads (a long book has thousands of
// documents and this runs on every save).
std::vector<PrintedItem> document_prints(const DocumentMap& documents, bool members) {
  std::vector<const std::pair<const Uuid, Document>*> items;
  items.reserve(documents.size());
  for (const auto& item : documents) items.push_back(&item);
  std::vector<PrintedItem> prints(items.size());
  const auto work = [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      prints[i].id = items[i]->first;
      prints[i].print.whole = fingerprint_document(items[i]->second);
      if (members) prints[i].print.members = member_prints(items[i]->second);
    }
  };
  const std::size_t hardware = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t threads = std::min({kMaxThreads, hardware, items.size() / kDocumentsPerThread + 1});
  if (threads <= 1) {
    work(0, items.size());
    return prints;
  }
  const std::size_t chunk = (items.size() + threads - 1) / threads;
  std::vector<std::jthread> pool;
  for (std::size_t begin = chunk; begin < items.size(); begin += chunk) {
    const std::size_t end = std::min(items.size(), begin + chunk);
    try {
      pool.emplace_back(work, begin, end);
    } catch (const std::system_error&) {
      work(begin, end);  // no thread to be had: this one does the part
    }
  }
  work(0, std::min(items.size(), chunk));
  return prints;
}

}  // namespace

std::uint64_t fingerprint_collections(const std::vector<Collection>& collections) {
  return fingerprint_with([&](json::Writer& w) { write_collection_list(w, collections); });
}

std::uint64_t fingerprint_timeline(const std::vector<TimelineEvent>& events) {
  return fingerprint_with([&](json::Writer& w) { write_timeline_list(w, events); });
}

std::uint64_t fingerprint_relationship_map(const RelationshipMap& map) {
  std::string text;
  if (!serialize_relationship_map(map, text)) text.clear();
  return fingerprint_json_text(text);
}

std::map<Uuid, std::uint64_t> fingerprint_documents(const DocumentMap& documents) {
  std::map<Uuid, std::uint64_t> out;
  for (auto& item : document_prints(documents, false)) out.emplace_hint(out.end(), item.id, item.print.whole);
  return out;
}

namespace {

void add_part_prints(SyncFingerprints& out, const Project& project) {
  out.project_settings = fingerprint_project_settings(project.manifest);
  out.collections = fingerprint_collections(project.collections);
  out.timeline = fingerprint_timeline(project.timeline);
  out.relationship_map = fingerprint_relationship_map(project.relationship_map);
}

}  // namespace

SyncFingerprints compute_fingerprints(const Project& project) {
  DocumentPrints prints;
  for (auto& item : document_prints(project.documents, true))
    prints.emplace_hint(prints.end(), item.id, std::move(item.print));
  return compute_fingerprints(project, std::move(prints));
}

SyncFingerprints compute_side_fingerprints(const Project& project) {
  SyncFingerprints out;
  out.documents = fingerprint_documents(project.documents);
  add_part_prints(out, project);
  return out;
}

SyncFingerprints compute_fingerprints(const Project& project, DocumentPrints document_prints) {
  SyncFingerprints out;
  for (auto& [id, print] : document_prints) {
    out.documents.emplace_hint(out.documents.end(), id, print.whole);
    out.members.emplace_hint(out.members.end(), id, std::move(print.members));
  }
  add_part_prints(out, project);
  return out;
}

SyncFingerprints compute_fingerprints_as_saved(const Project& project, std::uint32_t backup_count) {
  SyncFingerprints out = compute_side_fingerprints(project);
  if (project.manifest.config.backup_count != backup_count) {
    Manifest saved = project.manifest;
    saved.config.backup_count = backup_count;
    out.project_settings = fingerprint_project_settings(saved);
  }
  return out;
}

}  // namespace wrenmoor
