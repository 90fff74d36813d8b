/*
 * Turns a project into zip members: layout() fixes which members there are and in what order,
 * prepare_all() serialises and compresses the JSON ones, possibly on worker threads, and
 * write_archive() hands everything to the writer in layout order. The entries hold references and
 * pointers into the project, not copies, so the project must stay alive and unchanged until the
 * archive is written. project_archive_sizes() runs the same layout but measures the members
 * instead of compressing them.
 */
#include "storage/archive/archive_writer.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "json/write.h"
#include "project/model/document_json.h"
#include "project/model/manifest_json.h"
#include "storage/archive/metadata_json.h"
#include "storage/archive/parallel.h"
#include "storage/zip/writer.h"

namespace wrenmoor {
namespace {

// The date word 0x0021 packs day 1 in bits 0-4, month 1 in bits 5-8 and year 0, meaning 1980,
// above them. A fixed date instead of the clock is needed for equal projects to give equal bytes.
constexpr zip::MemberOptions kJsonMember{zip::Method::Deflate, zip::DosDateTime{0x0021, 0x0000},
                                         zip::kRegularFileMode};
constexpr zip::MemberOptions kAssetMember{zip::Method::Stored, zip::DosDateTime{0x0021, 0x0000},
                                          zip::kRegularFileMode};

// Fewer entries than this per thread are not worth a thread.
constexpr std::size_t kEntriesPerThread = 64;

// One member of the archive, in layout order. JSON members are produced and
// compressed ahead (possibly on worker threads); asset bytes go in as they are.
struct Entry {
  std::string name;
  std::function<void(json::Writer&)> write_json;  // empty for an asset
  json::Style style = json::Style::Pretty;
  // Points at the bytes inside the project's asset table and is null for a JSON entry. layout()
  // sets either this or write_json, and later steps tell the two kinds apart by that.
  const std::vector<std::uint8_t>* asset = nullptr;
};

void add_span_images(const std::vector<Span>& spans, std::vector<Uuid>& out) {
  for (const Span& span : spans)
    if (span.image) out.push_back(span.image->id);
}

bool by_id_bytes(const Uuid& a, const Uuid& b) { return a.bytes < b.bytes; }

// Documents grouped by parent (parentless first, then by the parent id's
// bytes), each group by order; ties keep the table's order.
std::vector<const Document*> documents_in_order(const DocumentMap& documents) {
  // Pointers into the map's own elements: they hold as long as the document table is not changed.
  std::vector<const Document*> ordered;
  ordered.reserve(documents.size());
  for (const auto& [key, document] : documents) ordered.push_back(&document);
  std::stable_sort(ordered.begin(), ordered.end(), [](const Document* a, const Document* b) {
    if (a->parent.has_value() != b->parent.has_value()) return !a->parent.has_value();
    // The test above has settled the case where just one side has a parent, so when a has one, b
    // has one too and can be dereferenced.
    if (a->parent && *a->parent != *b->parent) return by_id_bytes(*a->parent, *b->parent);
    return a->order < b->order;
  });
  return ordered;
}

std::string member_name(std::string_view folder, const Uuid& id, std::string_view suffix) {
  std::string name;
  name.reserve(folder.size() + 42 + suffix.size());
  name.append(folder).append("/").append(id.to_string()).append(suffix);
  return name;
}

// Lays the archive out. Stops at the first document whose own id is not its
// key; the members before it are still written.
std::vector<Entry> layout(const Project& project, std::optional<AppError>& stop) {
  std::vector<Entry> entries;
  // A capacity hint: 16 leaves room for the fixed and metadata members, and many snapshots may
  // still make the vector grow. That is harmless, as the lambdas refer to the project and not to
  // other entries.
  entries.reserve(project.documents.size() + project.assets.size() + 16);
  const Manifest& manifest = project.manifest;
  entries.push_back({"manifest.json", [&manifest](json::Writer& w) { write_manifest(w, manifest); }});

  const std::vector<const Document*> ordered = documents_in_order(project.documents);
  for (const Document* listed : ordered) {
    // Looked up by the document's own id, not by the key it was listed under. When that id is not
    // in the table, the layout ends here, so the index, metadata, pictures and snapshots are not
    // laid out either.
    auto found = project.documents.find(listed->id);
    if (found == project.documents.end()) {
      stop = AppError::document_not_found(listed->id.to_string());
      return entries;
    }
    const Document& document = found->second;
    entries.push_back({member_name("documents", document.id, ".json"),
                       [&document](json::Writer& w) { write_document(w, document); }});
  }
  // The list is captured by value because this lambda runs after layout() has returned, when a
  // reference to the local vector would dangle. The index repeats the order in which the document
  // members were laid out.
  entries.push_back({"documents/index.json", [ordered](json::Writer& w) {
                       w.begin_object().key("ids").begin_array();
                       for (const Document* d : ordered) w.uuid(d->id);
                       w.end_array().end_object();
                     }});
  entries.push_back({"metadata/project.json",
                     [&manifest](json::Writer& w) { write_project_config(w, manifest.config); }});

  const auto referenced = referenced_asset_ids(project);
  std::vector<Uuid> asset_ids(referenced.begin(), referenced.end());
  // The set's iteration order is unspecified; without this sort the picture members could change
  // places between runs and the bytes would differ.
  std::sort(asset_ids.begin(), asset_ids.end(), by_id_bytes);
  for (const Uuid& id : asset_ids) {
    auto asset = project.assets.find(id);
    // A picture that is referred to but missing from the asset table is left out without an error.
    // Assets nothing refers to never get this far.
    if (asset == project.assets.end()) continue;
    std::string suffix = ".";
    suffix += extension_from_mime(asset->second.mime_type);
    entries.push_back({member_name("assets", id, suffix), {}, json::Style::Pretty, &asset->second.bytes});
  }

  // From here on, an empty part of the project gets no member at all, rather than one with empty
  // content.
  if (!project.stats.empty())
    entries.push_back({"metadata/stats.json", [&](json::Writer& w) { write_writing_stats(w, project.stats); }});
  if (!project.dictionary.empty())
    entries.push_back(
        {"metadata/dictionary.json", [&](json::Writer& w) { write_personal_dictionary(w, project.dictionary); }});
  if (!project.collections.empty())
    entries.push_back(
        {"metadata/collections.json", [&](json::Writer& w) { write_collections_file(w, project.collections); }});
  if (!project.timeline.empty())
    entries.push_back({"metadata/timeline.json", [&](json::Writer& w) { write_timeline_file(w, project.timeline); }});
  if (!project.relationship_map.empty())
    entries.push_back({"metadata/relationship-map.json",
                       [&](json::Writer& w) { write_relationship_map(w, project.relationship_map); },
                       json::Style::Compact});

  for (const auto& [document_id, snapshots] : project.snapshots) {
    // Snapshots whose document is gone are not written, although referenced_asset_ids() still
    // counts their pictures, so those pictures stay in the archive.
    if (!project.documents.contains(document_id)) continue;
    const std::string folder = "snapshots/" + document_id.to_string();
    for (const Snapshot& snapshot : snapshots)
      entries.push_back({member_name(folder, snapshot.id, ".json"),
                         [&snapshot](json::Writer& w) { write_snapshot(w, snapshot); }, json::Style::Compact});
  }
  return entries;
}

// The entry must have write_json set: calling an empty std::function throws. prepare_all() tests
// for this first.
AppResult<zip::PreparedMember> prepare(const Entry& entry, zip::Compressor& compressor) {
  std::string text;
  text.reserve(128);
  json::Writer w(text, entry.style);
  entry.write_json(w);
  return compressor.prepare(entry.name, text, kJsonMember);
}

// Serialises and compresses every JSON entry; each worker has its own
// compressor and the results stay in layout order.
std::vector<std::optional<AppResult<zip::PreparedMember>>> prepare_all(const std::vector<Entry>& entries) {
  // Sized up front so that workers fill separate slots by index and the vector never moves under
  // them. The slots of assets stay empty.
  std::vector<std::optional<AppResult<zip::PreparedMember>>> prepared(entries.size());
  for_each_index(entries.size(), kEntriesPerThread, [&] {
    // Each call of the outer lambda makes a worker function with a fresh compressor, which is then
    // reused for the entries that worker handles.
    return [&, compressor = std::make_shared<zip::Compressor>()](std::size_t i) {
      if (entries[i].write_json) prepared[i] = prepare(entries[i], *compressor);
    };
  });
  return prepared;
}

AppResult<void> write_archive(zip::Writer& writer, const Project& project) {
  std::optional<AppError> stop;
  const std::vector<Entry> entries = layout(project, stop);
  auto prepared = prepare_all(entries);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    AppResult<void> added;
    if (entries[i].asset) {
      added = writer.add(entries[i].name, *entries[i].asset, kAssetMember);
    } else if (!*prepared[i]) {
      added = std::unexpected(prepared[i]->error());
    } else {
      added = writer.add(**prepared[i]);
    }
    if (!added) return added;
    // Drops the prepared member as soon as it has been added, so that memory shrinks as the
    // archive is written.
    prepared[i].reset();
  }
  // A stopped layout is reported after its members have been added, and finish() is not called in
  // that case.
  if (stop) return std::unexpected(*stop);
  return writer.finish();
}

}  // namespace

// The match is exact, with no case folding and no aliases: "image/jpeg" gives "jpg", but
// "image/jpg" and "image/PNG" both give "bin".
std::string_view extension_from_mime(std::string_view mime_type) {
  if (mime_type == "image/png") return "png";
  if (mime_type == "image/gif") return "gif";
  if (mime_type == "image/bmp") return "bmp";
  if (mime_type == "image/jpeg") return "jpg";
  if (mime_type == "image/webp") return "webp";
  if (mime_type == "image/svg+xml") return "svg";
  return "bin";
}

// A picture block gives its own id, text blocks give those of their spans, and lists go item by
// item. Block kinds not tested here add nothing.
std::vector<Uuid> block_image_ids(const std::vector<Block>& blocks) {
  std::vector<Uuid> ids;
  for (const Block& block : blocks) {
    if (const auto* image = std::get_if<ImageBlock>(&block)) {
      ids.push_back(image->image.id);
    } else if (const auto* p = std::get_if<Paragraph>(&block)) {
      add_span_images(p->spans, ids);
    } else if (const auto* h = std::get_if<Heading>(&block)) {
      add_span_images(h->spans, ids);
    } else if (const auto* q = std::get_if<BlockQuote>(&block)) {
      add_span_images(q->spans, ids);
    } else if (const auto* ol = std::get_if<ListOrdered>(&block)) {
      for (const ListItem& item : ol->items) add_span_images(item.spans, ids);
    } else if (const auto* ul = std::get_if<ListUnordered>(&block)) {
      for (const ListItem& item : ul->items) add_span_images(item.spans, ids);
    }
  }
  return ids;
}

// Collects ids without checking that the assets exist; layout() does that when it looks them up.
// The set folds repeats, so a picture used in five places is stored once.
std::unordered_set<Uuid> referenced_asset_ids(const Project& project) {
  std::unordered_set<Uuid> ids;
  auto add_blocks = [&ids](const RichDoc& content) {
    for (const Uuid& id : block_image_ids(content.blocks)) ids.insert(id);
  };
  for (const auto& [key, document] : project.documents) {
    for (const ImageAttachment& attachment : document.attachments) ids.insert(attachment.id);
    if (document.character && document.character->portrait) ids.insert(document.character->portrait->id);
    add_blocks(document.content);
  }
  for (const auto& [document_id, snapshots] : project.snapshots)
    for (const Snapshot& snapshot : snapshots) add_blocks(snapshot.content);
  for (const MapItem& item : project.relationship_map.items)
    if (const auto* image = std::get_if<MapImage>(&item.kind)) ids.insert(image->image);
  return ids;
}

ArchiveSizes project_archive_sizes(const Project& project) {
  std::optional<AppError> stop;
  // A stop is not reported here: the sizes then cover the members laid out before it.
  const std::vector<Entry> entries = layout(project, stop);
  std::vector<std::uint64_t> json_sizes(entries.size(), 0);
  for_each_index(entries.size(), kEntriesPerThread, [&] {
    // One text buffer per worker, cleared before each entry, so that no more than one serialised
    // member per worker is held at a time.
    return [&, text = std::make_shared<std::string>()](std::size_t i) {
      if (!entries[i].write_json) return;
      text->clear();
      json::Writer w(*text, entries[i].style);
      entries[i].write_json(w);
      json_sizes[i] = text->size();
    };
  });
  ArchiveSizes sizes;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::uint64_t size = entries[i].asset ? entries[i].asset->size() : json_sizes[i];
    // Picks the maximum this entry competes for. JSON members of 300 and 500 bytes and a picture
    // of 2000 give largest_json 500, largest_asset 2000 and total 2800.
    std::uint64_t& largest = entries[i].asset ? sizes.largest_asset : sizes.largest_json;
    largest = std::max(largest, size);
    sizes.total += size;
  }
  return sizes;
}

AppResult<void> write_project_archive(const std::filesystem::path& path, const Project& project) {
  auto writer = zip::Writer::create(path);
  if (!writer) return std::unexpected(writer.error());
  return write_archive(*writer, project);
}

AppResult<std::string> project_archive_bytes(const Project& project) {
  zip::Writer writer = zip::Writer::in_memory();
  // The bytes are taken only after finish() has succeeded; on an error the partial archive is
  // dropped with the writer.
  if (auto written = write_archive(writer, project); !written) return std::unexpected(written.error());
  return writer.take_bytes();
}

}  // namespace wrenmoor
