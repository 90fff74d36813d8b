/*
 * Reads a project archive into a Project, or checks one without keeping its documents, assets and
 * snapshots. All full loads go through one function that validates the entry names, reads the
 * manifest, documents, assets, metadata and snapshots in that order and stops at the first error.
 * The public functions choose the source, the limits, and whether records are kept or
 * fingerprinted. Reading just the project id stops after the manifest.
 */
#include "storage/archive/archive_loader.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "json/read.h"
#include "project/model/document_json.h"
#include "project/model/fingerprint.h"
#include "project/model/manifest_json.h"
#include "storage/archive/metadata_json.h"
#include "storage/archive/json_entries.h"

namespace wrenmoor {
namespace {

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The name checks of one entry; `name` as stored, backslashes read as "/".
AppResult<void> check_entry_name(const std::string& name) {
  if (name.empty()) return std::unexpected(AppError::invalid_project_file("empty archive entry name"));
  std::string copy = name;
  // Backslashes are turned first so that one set of tests covers both separators:
  // "documents\..\x.json" becomes "documents/../x.json" and is refused for its second part. The
  // messages still show the name as stored.
  std::replace(copy.begin(), copy.end(), '\\', '/');
  if (copy.front() == '/') return std::unexpected(AppError::path_not_allowed("absolute entry: " + name));
  // Catches "C:/x" as well as "C:x", which has no separator after the colon.
  if (copy.size() >= 2 && is_ascii_letter(copy[0]) && copy[1] == ':')
    return std::unexpected(AppError::path_not_allowed("drive-letter entry: " + name));
  std::string_view rest = copy;
  for (;;) {
    const std::size_t slash = rest.find('/');
    // Only a part that is exactly ".." is refused; "a..b" passes. For the last part `slash` is
    // npos and substr takes the whole rest, so that part is tested too before the loop ends.
    if (rest.substr(0, slash) == "..")
      return std::unexpected(AppError::path_not_allowed("traversal entry: " + name));
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return {};
}

// The document index, as an object {"ids": [...]} or an array holding that list.
constexpr std::array<std::string_view, 1> kIndexFields = {"ids"};

json::Result<std::vector<Uuid>> read_document_index(const json::Node& v) {
  auto r = json::StructReader::open(v, "DocumentIndex", kIndexFields);
  if (!r) return std::unexpected(std::move(r.error()));
  // A missing "ids" gives an empty list, which read_documents treats like a missing index.
  auto ids = r->optional("ids", [](const json::Node& list) { return json::read_vector(list, json::read_uuid); },
                         std::vector<Uuid>{});
  if (!ids) return ids;
  if (auto done = r->finish(); !done) return std::unexpected(std::move(done.error()));
  return ids;
}

// An optional entry: one that is missing or cannot be read is passed over,
// but one refused for its size fails the load, since passing it over would
// drop its content at the next save.
AppResult<std::optional<json::Document>> read_optional_json_entry(zip::Reader& archive, std::string_view name,
                                                                  std::uint64_t max_size) {
  auto document = read_json_entry(archive, name, max_size);
  if (document) return std::optional<json::Document>(std::move(*document));
  // The failed read alone does not say why it failed, so the archive is asked whether a limit was
  // hit. Callers therefore see three outcomes: a document, an empty optional for an entry to pass
  // over, or an error that ends the load.
  if (archive.over_limit()) return std::unexpected(document.error());
  return std::optional<json::Document>();
}

// A check of a file keeps no record: each is dropped once it was read.
struct Dropped {};

template <class Read>
auto dropping(Read read) {
  // The record is still read in full, so its errors count as in a real load; it is destroyed when
  // this function returns.
  return [read](const json::Node& v) -> json::Result<Dropped> {
    auto record = read(v);
    if (!record) return std::unexpected(std::move(record.error()));
    return Dropped{};
  };
}

// A document with its fingerprint, worked out where it was read.
struct PrintedDocument {
  Document document;
  DocumentPrint print;
};

json::Result<PrintedDocument> printed_document_from_value(const json::Node& v) {
  auto document = document_from_value(v);
  if (!document) return std::unexpected(std::move(document.error()));
  // Worked out before the return statement moves the document away.
  DocumentPrint print{fingerprint_document(*document), member_prints(*document)};
  return PrintedDocument{std::move(*document), std::move(print)};
}

// Takes the documents the index lists, or searches the archive when there is no usable list.
// Without `keep` the returned map stays empty and `prints` is not filled.
AppResult<DocumentMap> read_documents(zip::Reader& archive, std::uint64_t max_json, bool keep, DocumentPrints* prints) {
  std::vector<Uuid> index;
  auto value = read_optional_json_entry(archive, "documents/index.json", max_json);
  if (!value) return std::unexpected(value.error());
  if (*value) {
    auto ids = read_document_index((*value)->root());
    // An index that is missing or not JSON is passed over, but one that is JSON of the wrong shape
    // fails the load.
    if (!ids) return std::unexpected(AppError::serialization(ids.error()));
    index = std::move(*ids);
  }
  std::vector<std::string> names;
  if (!index.empty()) {
    names.reserve(index.size());
    // With an index only the listed documents are read; other entries under "documents" are left
    // out of the project.
    for (const Uuid& id : index) names.push_back("documents/" + id.to_string() + ".json");
  } else {
    for (std::size_t i = 0; i < archive.size(); ++i) {
      if (auto opened = archive.check_entry(i); !opened) return std::unexpected(opened.error());
      const std::string& name = archive.name(i);
      // Without a list the entries are picked by name. The index itself is excluded because it
      // holds no document record.
      if (name.size() >= 9 && name.starts_with("documents") && name.ends_with(".json") &&
          name != "documents/index.json")
        names.push_back(name);
    }
  }
  // A record replaces an earlier one with the same id.
  DocumentMap documents;
  const auto insert = [&](Document document) {
    // Copied first, because the document is moved in the call that uses the id.
    const Uuid id = document.id;
    documents.insert_or_assign(id, std::move(document));
  };
  AppResult<void> added;
  if (!keep) {
    added = read_json_entries(archive, names, max_json, dropping(document_from_value), [](Dropped) {});
  } else if (prints) {
    added = read_json_entries(archive, names, max_json, printed_document_from_value, [&](PrintedDocument printed) {
      // Stored before the document is moved into the map, as its id is needed here. Both maps
      // replace on a repeated id, so a fingerprint always belongs to the document that was kept.
      prints->insert_or_assign(printed.document.id, std::move(printed.print));
      insert(std::move(printed.document));
    });
  } else {
    added = read_json_entries(archive, names, max_json, document_from_value, insert);
  }
  if (!added) return std::unexpected(added.error());
  return documents;
}

// An asset's id and type come from its entry name alone. In "assets/<id>.tar.png" the id ends at
// the first dot, the type is taken after the last one, "png", and the label is "<id>.tar.png".
AppResult<AssetMap> read_assets(zip::Reader& archive, bool keep) {
  AssetMap assets;
  for (std::size_t i = 0; i < archive.size(); ++i) {
    if (auto opened = archive.check_entry(i); !opened) return std::unexpected(opened.error());
    const std::string& name = archive.name(i);
    // Entries outside "assets" and folder entries, which end in a slash, are skipped.
    if (name.size() < 6 || !name.starts_with("assets") || name.ends_with('/')) continue;
    // 6 is the length of "assets"; the slashes that follow it are dropped next.
    std::string_view remainder = std::string_view(name).substr(6);
    while (!remainder.empty() && remainder.front() == '/') remainder.remove_prefix(1);
    const std::size_t first_dot = remainder.find('.');
    if (first_dot == std::string_view::npos) continue;
    auto id = parse_uuid(remainder.substr(0, first_dot));
    // A name without a dot or without a valid id is skipped silently, whereas an asset whose data
    // cannot be read fails the load.
    if (!id) continue;
    auto data = archive.read(i);
    if (!data) return std::unexpected(data.error());
    // Placed after the read on purpose: a check that keeps nothing still has to find an asset that
    // cannot be read.
    if (!keep) continue;
    Asset asset;
    asset.bytes.assign(data->begin(), data->end());
    asset.mime_type = mime_from_extension(remainder.substr(remainder.rfind('.') + 1));
    // Only a label: separators are neutralised so it can never act as a path.
    asset.file_name = std::string(remainder);
    std::replace(asset.file_name.begin(), asset.file_name.end(), '/', '_');
    std::replace(asset.file_name.begin(), asset.file_name.end(), '\\', '_');
    insert_asset(assets, *id, std::move(asset));
  }
  return assets;
}

// An optional metadata entry: unreadable or not JSON leaves the member
// empty; JSON of the wrong shape fails the load.
template <class Read, class Store>
AppResult<void> read_metadata(zip::Reader& archive, std::string_view name, std::uint64_t max_json, Read read,
                              Store store) {
  auto value = read_optional_json_entry(archive, name, max_json);
  if (!value) return std::unexpected(value.error());
  // `store` is not called for a skipped entry, so the project's member keeps its default value.
  if (!*value) return {};
  auto record = read((*value)->root());
  if (!record) return std::unexpected(AppError::serialization(record.error()));
  store(std::move(*record));
  return {};
}

// There is no `keep` here: a check stores these records too and lets them go together with its
// project. The first entry that fails ends the reading.
AppResult<void> read_all_metadata(zip::Reader& archive, Project& project, std::uint64_t max_json) {
  auto stats = read_metadata(archive, "metadata/stats.json", max_json, read_writing_stats,
                             [&](WritingStats s) { project.stats = std::move(s); });
  if (!stats) return stats;
  auto dictionary = read_metadata(archive, "metadata/dictionary.json", max_json, read_personal_dictionary,
                                  [&](std::vector<std::string> words) {
                                    project.dictionary = PersonalDictionary(words.begin(), words.end());
                                  });
  if (!dictionary) return dictionary;
  auto collections = read_metadata(archive, "metadata/collections.json", max_json, read_collections_file,
                                   [&](std::vector<Collection> c) { project.collections = std::move(c); });
  if (!collections) return collections;
  auto timeline = read_metadata(archive, "metadata/timeline.json", max_json, read_timeline_file,
                                [&](std::vector<TimelineEvent> e) { project.timeline = std::move(e); });
  if (!timeline) return timeline;
  return read_metadata(archive, "metadata/relationship-map.json", max_json, read_relationship_map,
                       [&](RelationshipMap m) { project.relationship_map = std::move(m); });
}

// Snapshots join the list of the document their record names. A snapshot id
// met a second time is dropped: the writer could not store both.
AppResult<void> read_snapshots(zip::Reader& archive, Project& project, std::uint64_t max_json, bool keep) {
  std::vector<std::string> names;
  for (const std::string& name : archive.names())
    if (name.size() > 8 && name.starts_with("snapshots") && name.ends_with(".json")) names.push_back(name);
  // A check keeps no documents, so snapshots cannot be matched to them; they are read only for
  // their errors.
  if (!keep) return read_json_entries(archive, names, max_json, dropping(read_snapshot), [](Dropped) {});
  std::unordered_set<Uuid> seen;
  auto added = read_json_entries(archive, names, max_json, read_snapshot, [&](Snapshot snapshot) {
    // The order of the two tests matters: a snapshot whose document is unknown never enters
    // `seen`, so it does not use up its id for a later snapshot of a known document.
    if (!project.documents.contains(snapshot.document_id) || !seen.insert(snapshot.id).second) return;
    project.snapshots[snapshot.document_id].push_back(std::move(snapshot));
  });
  if (!added) return added;
  // Oldest first in each list; the stable sort leaves snapshots with equal times in the order they
  // were added.
  for (auto& [document_id, list] : project.snapshots)
    std::stable_sort(list.begin(), list.end(),
                     [](const Snapshot& a, const Snapshot& b) { return a.created_at < b.created_at; });
  return {};
}

// Every step of the load; without `keep` the records read are dropped, so
// that a file can be checked without the memory of a loaded project.
AppResult<Project> load(AppResult<zip::Reader> opened, std::uint64_t max_json, bool keep = true,
                        const ManifestCheck& check_manifest = {}, DocumentPrints* prints = nullptr) {
  // Takes the result of opening the archive, so that files and memory share this one place for an
  // archive that fails to open.
  if (!opened) return std::unexpected(opened.error());
  zip::Reader& archive = *opened;
  // Comes before any entry is read, so a bad name anywhere in the archive stops the load at once.
  if (auto valid = validate_archive_entries(archive); !valid) return std::unexpected(valid.error());
  auto manifest = read_manifest(archive);
  if (!manifest) return std::unexpected(manifest.error());
  // The caller's own test is optional. It runs right after the manifest, so a file it refuses
  // costs no reading of documents or assets.
  if (check_manifest) {
    if (auto accepted = check_manifest(*manifest); !accepted) return std::unexpected(accepted.error());
  }
  auto documents = read_documents(archive, max_json, keep, prints);
  if (!documents) return std::unexpected(documents.error());
  // An equal or lower version passes. The test follows the documents, so a document that fails to
  // load is reported ahead of the version.
  if (manifest->format_version > kSupportedFormatVersion)
    return std::unexpected(AppError::invalid_project_file(
        "this file uses format version " + std::to_string(manifest->format_version) +
        ", but this build of Wrenmoor only supports up to " + std::to_string(kSupportedFormatVersion)));
  auto assets = read_assets(archive, keep);
  if (!assets) return std::unexpected(assets.error());
  // The project has to exist before the last two steps, which fill it in place; read_snapshots
  // also looks up its documents.
  Project project = project_from_parts(std::move(*manifest), std::move(*documents), std::move(*assets));
  if (auto read = read_all_metadata(archive, project, max_json); !read) return std::unexpected(read.error());
  if (auto read = read_snapshots(archive, project, max_json, keep); !read) return std::unexpected(read.error());
  return project;
}

}  // namespace

// Looks at every entry, including those the load never reads. The manifest's name must match
// exactly, while any name that begins with "documents" satisfies the second requirement, so
// "documents/index.json" is enough and no separate folder entry is needed.
AppResult<void> validate_archive_entries(zip::Reader& archive) {
  bool has_manifest = false;
  bool has_documents = false;
  for (std::size_t i = 0; i < archive.size(); ++i) {
    if (auto opened = archive.check_entry(i); !opened) return opened;
    const std::string& name = archive.name(i);
    if (auto checked = check_entry_name(name); !checked) return checked;
    has_manifest = has_manifest || name == "manifest.json";
    has_documents = has_documents || (name.size() >= 9 && name.starts_with("documents"));
  }
  if (!has_manifest) return std::unexpected(AppError::invalid_project_file("missing manifest.json"));
  if (!has_documents) return std::unexpected(AppError::invalid_project_file("missing documents/ directory"));
  return {};
}

AppResult<json::Document> read_json_entry(zip::Reader& archive, std::string_view name, std::uint64_t max_size) {
  const auto index = archive.find(name);
  // A missing entry is an error here; read_optional_json_entry turns it into an empty result for
  // entries a project may lack.
  if (!index) return std::unexpected(AppError::invalid_project_file("missing entry: " + std::string(name)));
  auto bytes = archive.read(*index, max_size);
  if (!bytes) return std::unexpected(bytes.error());
  auto document = json::Document::parse(*bytes);
  if (!document) return std::unexpected(AppError::serialization(document.error()));
  return std::move(*document);
}

AppResult<Manifest> read_manifest(zip::Reader& archive) {
  // No size is passed, so the default of read_json_entry applies and not the caller's
  // max_json_entry_size.
  auto document = read_json_entry(archive, "manifest.json");
  if (!document) return std::unexpected(document.error());
  return read_manifest_value(document->root());
}

Project project_from_parts(Manifest manifest, DocumentMap documents, AssetMap assets) {
  Project project;
  project.manifest = std::move(manifest);
  project.documents = std::move(documents);
  project.assets = std::move(assets);
  // The start of the session is the moment of loading; it is not taken from the file.
  project.session_started_at = Timestamp::now();
  return project;
}

// Expects the extension without its dot and ignores ASCII case: for "PNG", 'P' - 'A' + 'a' gives
// 'p' and so on, and "png" matches. An empty or unknown extension gets the general binary type.
std::string mime_from_extension(std::string_view extension) {
  std::string lower(extension);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (lower == "png") return "image/png";
  if (lower == "jpg" || lower == "jpeg") return "image/jpeg";
  if (lower == "gif") return "image/gif";
  if (lower == "bmp") return "image/bmp";
  if (lower == "svg") return "image/svg+xml";
  if (lower == "webp") return "image/webp";
  return "application/octet-stream";
}

// `prints` may be null, and then no fingerprints are worked out. Otherwise it receives one for
// each document kept.
AppResult<Project> load_project_file(const std::filesystem::path& path, const ProjectLimits& limits,
                                     DocumentPrints* prints) {
  return load(zip::Reader::open_file(path, limits.read_limits()), limits.max_json_entry_size, true, {}, prints);
}

AppResult<Project> load_project_bytes(std::string_view bytes, const ProjectLimits& limits, DocumentPrints* prints) {
  return load(zip::Reader::open_memory(bytes, limits.read_limits()), limits.max_json_entry_size, true, {}, prints);
}

AppResult<void> check_project_bytes(std::string_view bytes, const ProjectLimits& limits,
                                    const ManifestCheck& check_manifest) {
  // Runs the same steps as a real load with `keep` off, so both refuse the same files apart from
  // what `check_manifest` adds; the project that results is thrown away.
  auto checked =
      load(zip::Reader::open_memory(bytes, limits.read_limits()), limits.max_json_entry_size, false, check_manifest);
  if (!checked) return std::unexpected(std::move(checked.error()));
  return {};
}

// Parses only the manifest, after the entry names have passed. Documents are not read and the
// format version is not compared, so the id of a file in a newer format can still be returned if
// its manifest reads.
AppResult<Uuid> read_project_id(const std::filesystem::path& path) {
  auto archive = zip::Reader::open_file(path);
  if (!archive) return std::unexpected(std::move(archive.error()));
  if (auto checked = validate_archive_entries(*archive); !checked) return std::unexpected(std::move(checked.error()));
  auto manifest = read_manifest(*archive);
  if (!manifest) return std::unexpected(std::move(manifest.error()));
  return manifest->project_id;
}

}  // namespace wrenmoor
