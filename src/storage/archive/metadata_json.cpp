#include "storage/archive/metadata_json.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <string_view>
#include <utility>

#include "project/model/json_support.h"
#include "project/model/rich_text_json.h"

namespace wrenmoor {
namespace {

using json::Result;
using json::StructReader;
using json::Node;

template <class T>
Result<T> fail(std::string text) {
  return std::unexpected(std::move(text));
}

Result<std::string> read_string(const Node& v) { return json::read_string(v); }
Result<bool> read_bool(const Node& v) { return json::read_bool(v); }
Result<Uuid> read_uuid(const Node& v) { return json::read_uuid(v); }

// Map numbers of a project file beyond the f32 range are kept at the
// largest finite value of their sign: an infinity would be written as null,
// which no longer reads. The page's maps keep the infinity for the
// sanitizer, which replaces it.
Result<float> read_bounded_f32(const Node& v) {
  auto f = json::read_f32(v);
  if (f && std::isinf(*f)) return std::signbit(*f) ? -FLT_MAX : FLT_MAX;
  return f;
}

using F32Reader = Result<float> (*)(const Node&);

template <class F>
auto vector_of(F read) {
  return [read](const Node& v) { return json::read_vector(v, read); };
}

// A keyed object whose member names convert to keys; a later spelling of
// the same key replaces the earlier value.
template <class Key, class T, class ReadKey, class ReadValue>
Result<std::map<Key, T>> read_keyed(const Node& v, ReadKey read_key, ReadValue read_value) {
  if (!v.is_object()) return fail<std::map<Key, T>>(json::invalid_type(v, "a map"));
  std::map<Key, T> out;
  for (const auto& [name, member] : v.members()) {
    auto key = read_key(name);
    if (!key) return std::unexpected(std::move(key.error()));
    auto value = read_value(member);
    if (!value) return std::unexpected(std::move(value.error()));
    out[*key] = std::move(*value);
  }
  return out;
}

Result<Uuid> uuid_key(std::string_view text) { return parse_uuid(text); }
Result<Date> date_key(std::string_view text) { return parse_date(text); }

// ---- word history -------------------------------------------------------

constexpr std::array<std::string_view, 1> kStatsFields = {"days"};
constexpr std::array<std::string_view, 2> kDayFields = {"added", "removed"};

Result<DayStats> read_day(const Node& v) {
  auto r = StructReader::open(v, "DayStats", kDayFields);
  if (!r) return std::unexpected(std::move(r.error()));
  DayStats day;
  WM_TRY(day.added, r->optional("added", json::read_u32, std::uint32_t{0}));
  WM_TRY(day.removed, r->optional("removed", json::read_u32, std::uint32_t{0}));
  WM_CHECK(r->finish());
  return day;
}

// ---- collections ----------------------------------------------------------

constexpr std::array<std::string_view, 1> kCollectionsFields = {"collections"};
constexpr std::array<std::string_view, 6> kCollectionFields = {"id", "name", "color", "kind", "items", "query"};
constexpr std::array<std::string_view, 7> kQueryFields = {"text", "status", "label", "keyword",
                                                          "sheet", "scope", "documents_only"};
constexpr std::array<std::string_view, 2> kCollectionKinds = {"manual", "search"};

Result<CollectionKind> read_collection_kind(const Node& v) {
  auto by_name = [](std::string_view name) -> Result<CollectionKind> {
    if (name == "manual") return CollectionKind::Manual;
    if (name == "search") return CollectionKind::Search;
    return fail<CollectionKind>(json::unknown_variant(name, kCollectionKinds));
  };
  if (v.is_string()) return by_name(v.get_string());
  if (v.is_object()) {
    if (v.size() != 1) return fail<CollectionKind>(json::invalid_value(v, "map with a single key"));
    const auto [name, unit] = *v.members().begin();
    auto kind = by_name(name);
    if (!kind) return kind;
    if (!unit.is_null()) return fail<CollectionKind>(json::invalid_type(unit, "unit"));
    return kind;
  }
  return fail<CollectionKind>(json::invalid_type(v, "string or map"));
}

Result<CollectionQuery> read_query(const Node& v) {
  auto r = StructReader::open(v, "CollectionQuery", kQueryFields);
  if (!r) return std::unexpected(std::move(r.error()));
  CollectionQuery q;
  WM_TRY(q.text, r->optional("text", read_string, std::string()));
  WM_TRY(q.status, r->optional("status", read_string, std::string()));
  WM_TRY(q.label, r->optional("label", read_string, std::string()));
  WM_TRY(q.keyword, r->optional("keyword", read_string, std::string()));
  WM_TRY(q.sheet, r->optional("sheet", read_string, std::string()));
  // A query object without them searches the whole binder for documents; a
  // collection without a query keeps the empty one.
  WM_TRY(q.scope, r->optional("scope", read_string, std::string("all")));
  WM_TRY(q.documents_only, r->optional("documents_only", read_bool, true));
  WM_CHECK(r->finish());
  return q;
}

// ---- timeline -------------------------------------------------------------

constexpr std::array<std::string_view, 1> kTimelineFields = {"events"};
constexpr std::array<std::string_view, 9> kEventFields = {"id",    "title", "date",     "time",      "description",
                                                          "track", "color", "document", "characters"};

// ---- relationship map -------------------------------------------------------

constexpr std::array<std::string_view, 5> kMapFields = {"characters", "bends", "items", "arrows", "background"};
constexpr std::array<std::string_view, 3> kPlaceFields = {"x", "y", "hidden"};
constexpr std::array<std::string_view, 6> kItemFields = {"id", "x", "y", "width", "height", "kind"};
constexpr std::array<std::string_view, 7> kArrowFields = {"id", "from", "to", "label", "color", "line", "mutual"};
constexpr std::array<std::string_view, 2> kTaskFields = {"text", "done"};
constexpr std::array<std::string_view, 9> kItemKinds = {"note",  "text",  "quote",   "tasks",   "palette",
                                                        "shape", "image", "drawing", "document"};

Result<Place> read_place(const Node& v, F32Reader read_map_f32) {
  auto r = StructReader::open(v, "Place", kPlaceFields);
  if (!r) return std::unexpected(std::move(r.error()));
  Place p;
  WM_TRY(p.x, r->required("x", read_map_f32));
  WM_TRY(p.y, r->required("y", read_map_f32));
  WM_TRY(p.hidden, r->optional("hidden", read_bool, false));
  WM_CHECK(r->finish());
  return p;
}

Result<MapTask> read_task(const Node& v) {
  if (v.is_array()) {
    if (v.size() > kTaskFields.size())
      return fail<MapTask>(json::invalid_length(v.size(), std::to_string(kTaskFields.size()) + " elements in sequence"));
  }
  auto r = StructReader::open(v, "Task", kTaskFields);
  if (!r) return std::unexpected(std::move(r.error()));
  MapTask t;
  WM_TRY(t.text, r->optional("text", read_string, std::string()));
  WM_TRY(t.done, r->optional("done", read_bool, false));
  return t;
}

Result<std::size_t> read_item_kind(const Node& v) {
  if (v.is_string()) {
    const std::string_view name = v.get_string();
    for (std::size_t i = 0; i < kItemKinds.size(); ++i)
      if (kItemKinds[i] == name) return i;
    return fail<std::size_t>(json::unknown_variant(name, kItemKinds));
  }
  if (v.is_number_unsigned()) {
    const auto index = v.get_u64();
    if (index < kItemKinds.size()) return static_cast<std::size_t>(index);
    return fail<std::size_t>(json::invalid_value(v, "variant index 0 <= i < 9"));
  }
  return fail<std::size_t>(json::invalid_type(v, "variant identifier"));
}

// An optional member of an object-only record.
template <class F, class T>
Result<void> member(const Node& object, std::string_view name, F read, T& out) {
  const auto found = object.find(name);
  if (!found) return {};
  auto value = read(*found);
  if (!value) return std::unexpected(std::move(value.error()));
  out = std::move(*value);
  return {};
}

Result<MapItemKind> read_item_members(const Node& v, std::size_t kind, F32Reader read_map_f32) {
  switch (kind) {
    case 0: {
      MapNote n;
      WM_CHECK(member(v, "text", read_string, n.text));
      WM_CHECK(member(v, "color", read_string, n.color));
      return n;
    }
    case 1: {
      MapText t;
      WM_CHECK(member(v, "text", read_string, t.text));
      WM_CHECK(member(v, "color", read_string, t.color));
      WM_CHECK(member(v, "size", read_map_f32, t.size));
      return t;
    }
    case 2: {
      MapQuote q;
      WM_CHECK(member(v, "text", read_string, q.text));
      WM_CHECK(member(v, "author", read_string, q.author));
      WM_CHECK(member(v, "design", read_string, q.design));
      return q;
    }
    case 3: {
      MapTasks t;
      WM_CHECK(member(v, "title", read_string, t.title));
      WM_CHECK(member(v, "tasks", vector_of(read_task), t.tasks));
      return t;
    }
    case 4: {
      MapPalette p;
      WM_CHECK(member(v, "title", read_string, p.title));
      WM_CHECK(member(v, "colors", vector_of(read_string), p.colors));
      return p;
    }
    case 5: {
      MapShape s;
      WM_CHECK(member(v, "shape", read_string, s.shape));
      WM_CHECK(member(v, "text", read_string, s.text));
      WM_CHECK(member(v, "color", read_string, s.color));
      WM_CHECK(member(v, "filled", read_bool, s.filled));
      return s;
    }
    case 6: {
      const auto found = v.find("image");
      if (!found) return fail<MapItemKind>(json::missing_field("image"));
      auto id = json::read_uuid(*found);
      if (!id) return std::unexpected(std::move(id.error()));
      return MapImage{*id};
    }
    case 7: {
      MapDrawing d;
      WM_CHECK(member(v, "points", vector_of(read_map_f32), d.points));
      WM_CHECK(member(v, "color", read_string, d.color));
      WM_CHECK(member(v, "size", read_map_f32, d.size));
      return d;
    }
    default: {
      const auto found = v.find("document");
      if (!found) return fail<MapItemKind>(json::missing_field("document"));
      auto id = json::read_uuid(*found);
      if (!id) return std::unexpected(std::move(id.error()));
      return MapDocument{*id};
    }
  }
}

// ---- snapshots --------------------------------------------------------------

constexpr std::array<std::string_view, 9> kSnapshotFields = {
    "id", "document_id", "name", "created_at", "title", "word_count", "content", "synopsis", "notes"};
constexpr std::array<std::string_view, 1> kDictionaryFields = {"words"};

// ---- writing helpers --------------------------------------------------------

void write_uuid_list(json::Writer& w, const std::vector<Uuid>& ids) {
  w.begin_array();
  for (const Uuid& id : ids) w.uuid(id);
  w.end_array();
}

void write_string_list(json::Writer& w, const std::vector<std::string>& texts) {
  w.begin_array();
  for (const auto& t : texts) w.string(t);
  w.end_array();
}

void write_item_members(json::Writer& w, const MapItemKind& kind) {
  struct Visitor {
    json::Writer& w;
    void operator()(const MapNote& n) const {
      w.key("text").string(n.text).key("color").string(n.color);
    }
    void operator()(const MapText& t) const {
      w.key("text").string(t.text).key("color").string(t.color).key("size").f32(t.size);
    }
    void operator()(const MapQuote& q) const {
      w.key("text").string(q.text).key("author").string(q.author).key("design").string(q.design);
    }
    void operator()(const MapTasks& t) const {
      w.key("title").string(t.title).key("tasks").begin_array();
      for (const MapTask& task : t.tasks)
        w.begin_object().key("text").string(task.text).key("done").boolean(task.done).end_object();
      w.end_array();
    }
    void operator()(const MapPalette& p) const {
      w.key("title").string(p.title).key("colors");
      write_string_list(w, p.colors);
    }
    void operator()(const MapShape& s) const {
      w.key("shape").string(s.shape).key("text").string(s.text).key("color").string(s.color);
      w.key("filled").boolean(s.filled);
    }
    void operator()(const MapImage& i) const { w.key("image").uuid(i.image); }
    void operator()(const MapDrawing& d) const {
      w.key("points").begin_array();
      for (float p : d.points) w.f32(p);
      w.end_array();
      w.key("color").string(d.color).key("size").f32(d.size);
    }
    void operator()(const MapDocument& d) const { w.key("document").uuid(d.document); }
  };
  std::visit(Visitor{w}, kind);
}

}  // namespace

// ---- writers ------------------------------------------------------------------

void write_writing_stats(json::Writer& w, const WritingStats& stats) {
  w.begin_object().key("days").begin_object();
  for (const auto& [day, counts] : stats) {
    w.key(day.to_string()).begin_object();
    w.key("added").u64(counts.added).key("removed").u64(counts.removed);
    w.end_object();
  }
  w.end_object().end_object();
}

void write_personal_dictionary(json::Writer& w, const PersonalDictionary& words) {
  w.begin_object().key("words").begin_array();
  for (const auto& word : words) w.string(word);
  w.end_array().end_object();
}

void write_collection(json::Writer& w, const Collection& c) {
  w.begin_object();
  w.key("id").uuid(c.id).key("name").string(c.name).key("color").string(c.color);
  w.key("kind").string(kCollectionKinds[c.kind == CollectionKind::Manual ? 0 : 1]);
  w.key("items");
  write_uuid_list(w, c.items);
  const CollectionQuery& q = c.query;
  w.key("query").begin_object();
  w.key("text").string(q.text).key("status").string(q.status).key("label").string(q.label);
  w.key("keyword").string(q.keyword).key("sheet").string(q.sheet).key("scope").string(q.scope);
  w.key("documents_only").boolean(q.documents_only);
  w.end_object();
  w.end_object();
}

void write_collection_list(json::Writer& w, const std::vector<Collection>& collections) {
  w.begin_array();
  for (const auto& c : collections) write_collection(w, c);
  w.end_array();
}

void write_collections_file(json::Writer& w, const std::vector<Collection>& collections) {
  w.begin_object().key("collections");
  write_collection_list(w, collections);
  w.end_object();
}

void write_timeline_event(json::Writer& w, const TimelineEvent& e) {
  w.begin_object();
  w.key("id").uuid(e.id).key("title").string(e.title).key("date").string(e.date);
  w.key("time").string(e.time).key("description").string(e.description);
  w.key("track").string(e.track).key("color").string(e.color);
  w.key("document");
  if (e.document) w.uuid(*e.document); else w.null();
  w.key("characters");
  write_uuid_list(w, e.characters);
  w.end_object();
}

void write_timeline_list(json::Writer& w, const std::vector<TimelineEvent>& events) {
  w.begin_array();
  for (const auto& e : events) write_timeline_event(w, e);
  w.end_array();
}

void write_timeline_file(json::Writer& w, const std::vector<TimelineEvent>& events) {
  w.begin_object().key("events");
  write_timeline_list(w, events);
  w.end_object();
}

void write_relationship_map(json::Writer& w, const RelationshipMap& map) {
  w.begin_object();
  w.key("characters").begin_object();
  for (const auto& [id, place] : map.characters) {
    w.key(id.to_string()).begin_object().key("x").f32(place.x).key("y").f32(place.y);
    if (place.hidden) w.key("hidden").boolean(true);
    w.end_object();
  }
  w.end_object();
  w.key("bends").begin_object();
  for (const auto& [id, bend] : map.bends) w.key(id.to_string()).f32(bend);
  w.end_object();
  w.key("items").begin_array();
  for (const MapItem& item : map.items) {
    w.begin_object().key("id").uuid(item.id).key("x").f32(item.x).key("y").f32(item.y);
    w.key("width").f32(item.width).key("height").f32(item.height);
    w.key("kind").string(kItemKinds[item.kind.index()]);
    write_item_members(w, item.kind);
    w.end_object();
  }
  w.end_array();
  w.key("arrows").begin_array();
  for (const MapArrow& a : map.arrows) {
    w.begin_object().key("id").uuid(a.id).key("from").uuid(a.from).key("to").uuid(a.to);
    w.key("label").string(a.label).key("color").string(a.color).key("line").string(a.line);
    w.key("mutual").boolean(a.mutual).end_object();
  }
  w.end_array();
  if (!map.background.empty()) w.key("background").string(map.background);
  w.end_object();
}

void write_snapshot(json::Writer& w, const Snapshot& s) {
  w.begin_object();
  w.key("id").uuid(s.id).key("document_id").uuid(s.document_id).key("name").string(s.name);
  w.key("created_at").timestamp(s.created_at).key("title").string(s.title);
  w.key("word_count").u64(s.word_count);
  write_content_field(w, s.content);
  if (!s.synopsis.empty()) w.key("synopsis").string(s.synopsis);
  if (!s.notes.empty()) w.key("notes").string(s.notes);
  w.end_object();
}

AppResult<void> serialize_relationship_map(const RelationshipMap& map, std::string& out) {
  json::Writer w(out, json::Style::Compact);
  write_relationship_map(w, map);
  return {};
}

AppResult<std::string> serialize_snapshot(const Snapshot& snapshot) {
  std::string out;
  out.reserve(128);
  json::Writer w(out, json::Style::Compact);
  write_snapshot(w, snapshot);
  return out;
}

// ---- readers --------------------------------------------------------------------

Result<WritingStats> read_writing_stats(const Node& v) {
  auto r = StructReader::open(v, "WritingStats", kStatsFields);
  if (!r) return std::unexpected(std::move(r.error()));
  WritingStats stats;
  WM_TRY(stats, r->optional("days", [](const Node& days) { return read_keyed<Date, DayStats>(days, date_key, read_day); },
                                WritingStats{}));
  WM_CHECK(r->finish());
  return stats;
}

Result<std::vector<std::string>> read_personal_dictionary(const Node& v) {
  auto r = StructReader::open(v, "PersonalDictionary", kDictionaryFields);
  if (!r) return std::unexpected(std::move(r.error()));
  std::vector<std::string> words;
  WM_TRY(words, r->optional("words", vector_of(read_string), std::vector<std::string>{}));
  WM_CHECK(r->finish());
  return words;
}

Result<Collection> read_collection(const Node& v) {
  auto r = StructReader::open(v, "Collection", kCollectionFields);
  if (!r) return std::unexpected(std::move(r.error()));
  Collection c;
  WM_TRY(c.id, r->required("id", read_uuid));
  WM_TRY(c.name, r->required("name", read_string));
  WM_TRY(c.color, r->optional("color", read_string, std::string()));
  WM_TRY(c.kind, r->optional("kind", read_collection_kind, CollectionKind::Manual));
  WM_TRY(c.items, r->optional("items", vector_of(read_uuid), std::vector<Uuid>{}));
  WM_TRY(c.query, r->optional("query", read_query, CollectionQuery{}));
  WM_CHECK(r->finish());
  return c;
}

Result<std::vector<Collection>> read_collections_file(const Node& v) {
  auto r = StructReader::open(v, "CollectionsFile", kCollectionsFields);
  if (!r) return std::unexpected(std::move(r.error()));
  std::vector<Collection> out;
  WM_TRY(out, r->optional("collections", vector_of(read_collection), std::vector<Collection>{}));
  WM_CHECK(r->finish());
  return out;
}

Result<TimelineEvent> read_timeline_event(const Node& v) {
  auto r = StructReader::open(v, "TimelineEvent", kEventFields);
  if (!r) return std::unexpected(std::move(r.error()));
  TimelineEvent e;
  WM_TRY(e.id, r->required("id", read_uuid));
  WM_TRY(e.title, r->required("title", read_string));
  WM_TRY(e.date, r->optional("date", read_string, std::string()));
  WM_TRY(e.time, r->optional("time", read_string, std::string()));
  WM_TRY(e.description, r->optional("description", read_string, std::string()));
  WM_TRY(e.track, r->optional("track", read_string, std::string()));
  WM_TRY(e.color, r->optional("color", read_string, std::string()));
  WM_TRY(e.document, r->optional("document", [](const Node& d) { return json::read_optional(d, read_uuid); },
                                     std::optional<Uuid>{}));
  WM_TRY(e.characters, r->optional("characters", vector_of(read_uuid), std::vector<Uuid>{}));
  WM_CHECK(r->finish());
  return e;
}

Result<std::vector<TimelineEvent>> read_timeline_file(const Node& v) {
  auto r = StructReader::open(v, "TimelineFile", kTimelineFields);
  if (!r) return std::unexpected(std::move(r.error()));
  std::vector<TimelineEvent> out;
  WM_TRY(out, r->optional("events", vector_of(read_timeline_event), std::vector<TimelineEvent>{}));
  WM_CHECK(r->finish());
  return out;
}

namespace {

Result<MapItem> read_map_item_with(const Node& v, F32Reader read_map_f32) {
  auto r = StructReader::open(v, "MapItem", kItemFields, /*allow_array=*/false);
  if (!r) return std::unexpected(std::move(r.error()));
  MapItem item;
  WM_TRY(item.id, r->required("id", read_uuid));
  WM_TRY(item.x, r->required("x", read_map_f32));
  WM_TRY(item.y, r->required("y", read_map_f32));
  WM_TRY(item.width, r->required("width", read_map_f32));
  WM_TRY(item.height, r->required("height", read_map_f32));
  std::size_t kind = 0;
  WM_TRY(kind, r->required("kind", read_item_kind));
  WM_TRY(item.kind, read_item_members(v, kind, read_map_f32));
  return item;
}

}  // namespace

Result<MapItem> read_map_item(const Node& v) { return read_map_item_with(v, read_bounded_f32); }

Result<MapArrow> read_map_arrow(const Node& v) {
  auto r = StructReader::open(v, "MapArrow", kArrowFields);
  if (!r) return std::unexpected(std::move(r.error()));
  MapArrow a;
  WM_TRY(a.id, r->required("id", read_uuid));
  WM_TRY(a.from, r->required("from", read_uuid));
  WM_TRY(a.to, r->required("to", read_uuid));
  WM_TRY(a.label, r->optional("label", read_string, std::string()));
  WM_TRY(a.color, r->optional("color", read_string, std::string()));
  WM_TRY(a.line, r->optional("line", read_string, std::string()));
  WM_TRY(a.mutual, r->optional("mutual", read_bool, false));
  WM_CHECK(r->finish());
  return a;
}

namespace {

Result<RelationshipMap> read_relationship_map_with(const Node& v, F32Reader read_map_f32) {
  auto r = StructReader::open(v, "RelationshipMap", kMapFields);
  if (!r) return std::unexpected(std::move(r.error()));
  const auto place = [&](const Node& p) { return read_place(p, read_map_f32); };
  const auto item = [&](const Node& i) { return read_map_item_with(i, read_map_f32); };
  RelationshipMap map;
  WM_TRY(map.characters,
             r->optional("characters", [&](const Node& m) { return read_keyed<Uuid, Place>(m, uuid_key, place); },
                         std::map<Uuid, Place>{}));
  WM_TRY(map.bends,
             r->optional("bends", [&](const Node& m) { return read_keyed<Uuid, float>(m, uuid_key, read_map_f32); },
                         std::map<Uuid, float>{}));
  WM_TRY(map.items, r->optional("items", vector_of(item), std::vector<MapItem>{}));
  WM_TRY(map.arrows, r->optional("arrows", vector_of(read_map_arrow), std::vector<MapArrow>{}));
  WM_TRY(map.background, r->optional("background", read_string, std::string()));
  WM_CHECK(r->finish());
  return map;
}

}  // namespace

Result<RelationshipMap> read_relationship_map(const Node& v) { return read_relationship_map_with(v, read_bounded_f32); }

Result<RelationshipMap> read_page_relationship_map(const Node& v) {
  return read_relationship_map_with(v, json::read_f32);
}

Result<Snapshot> read_snapshot(const Node& v) {
  auto r = StructReader::open(v, "Snapshot", kSnapshotFields);
  if (!r) return std::unexpected(std::move(r.error()));
  Snapshot s;
  WM_TRY(s.id, r->required("id", read_uuid));
  WM_TRY(s.document_id, r->required("document_id", read_uuid));
  WM_TRY(s.name, r->optional("name", read_string, std::string()));
  WM_TRY(s.created_at, r->required("created_at", json::read_timestamp));
  WM_TRY(s.title, r->optional("title", read_string, std::string()));
  WM_TRY(s.word_count, r->optional("word_count", json::read_u32, std::uint32_t{0}));
  WM_TRY(s.content, r->optional("content", content_from_value, RichDoc{}));
  WM_TRY(s.synopsis, r->optional("synopsis", read_string, std::string()));
  WM_TRY(s.notes, r->optional("notes", read_string, std::string()));
  WM_CHECK(r->finish());
  return s;
}

}  // namespace wrenmoor
