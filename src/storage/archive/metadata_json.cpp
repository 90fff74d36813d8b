/*
 * Converts the project's metadata records to JSON and back. For most records one member table, a
 * generic lambda naming the members with their readers and writers, is handed both to
 * json::read_struct and to json::write_members, so a stored name is spelled once for the two
 * directions. Map items differ: their common members are handled by hand, and the kind's index
 * then picks a further table whose members lie in the same object. The map code also passes an
 * F32Reader down to places, bends and items, which decides what becomes of numbers too large for a
 * float. Failures travel up as error texts in a Result.
 */
#include "storage/archive/metadata_json.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>

#include "json/members.h"
#include "project/model/json_support.h"
#include "project/model/rich_text_json.h"

namespace wrenmoor {
namespace {

using json::Result;
using json::StructReader;
using json::Node;

// T appears only in the return type, so it cannot be deduced and callers must name it, as in
// fail<MapTask>(...).
template <class T>
Result<T> fail(std::string text) {
  return std::unexpected(std::move(text));
}

// These three give the member tables and vector_of plain functions of one signature to take by
// name.
Result<std::string> read_string(const Node& v) { return json::read_string(v); }
Result<bool> read_bool(const Node& v) { return json::read_bool(v); }
Result<Uuid> read_uuid(const Node& v) { return json::read_uuid(v); }

// Map numbers of a project file beyond the f32 range are kept at the
// largest finite value of their sign: an infinity would be written as null,
// which no longer reads. The page's maps keep the infinity for the
// sanitizer, which replaces it.
Result<float> read_bounded_f32(const Node& v) {
  auto f = json::read_f32(v);
  // A failed read passes through untouched. With 1e39, above FLT_MAX (about 3.4e38), read_f32
  // gives infinity and FLT_MAX is returned; -1e39 gives -FLT_MAX, the sign being taken from the
  // infinity itself.
  if (f && std::isinf(*f)) return std::signbit(*f) ? -FLT_MAX : FLT_MAX;
  return f;
}

using F32Reader = Result<float> (*)(const Node&);

// Turns a reader of one element into a reader of a whole array. `read` is captured by value, so
// the returned lambda can outlive this call and be stored in a table.
template <class F>
auto vector_of(F read) {
  return [read](const Node& v) { return json::read_vector(v, read); };
}

// A keyed object whose member names convert to keys; a later spelling of
// the same key replaces the earlier value.
template <class Key, class T, class ReadKey, class ReadValue>
Result<std::map<Key, T>> read_keyed(const Node& v, ReadKey read_key, ReadValue read_value) {
  // Null and arrays are refused here; an empty object gives an empty map.
  if (!v.is_object()) return fail<std::map<Key, T>>(json::invalid_type(v, "a map"));
  // The map sorts by key, so the order of the members in the text is lost and iteration later
  // follows the keys.
  std::map<Key, T> out;
  for (const auto& [name, member] : v.members()) {
    auto key = read_key(name);
    // One name that does not parse refuses the whole map, not just its own member.
    if (!key) return std::unexpected(std::move(key.error()));
    auto value = read_value(member);
    if (!value) return std::unexpected(std::move(value.error()));
    out[*key] = std::move(*value);
  }
  return out;
}

// Key readers for read_keyed, the inverse of the to_string() calls with which write_days,
// write_places and write_bends name their members. A change to either side must keep the two texts
// compatible.
Result<Uuid> uuid_key(std::string_view text) { return parse_uuid(text); }
Result<Date> date_key(std::string_view text) { return parse_date(text); }

// ---- word history -------------------------------------------------------

constexpr auto kDayMembers = [](auto& m, auto& day) { m.u32("added", day.added).u32("removed", day.removed); };

// Writes one object member per day, named by the date's text and holding that day's two counts; an
// empty history gives {}.
void write_days(const WritingStats& stats, json::Writer& w) {
  w.begin_object();
  for (const auto& [day, counts] : stats) {
    w.key(day.to_string());
    json::write_members(counts, w, kDayMembers);
  }
  w.end_object();
}

// Parses each member name as a date and its value with the same table write_days uses. A bad date
// or a bad count fails the entire history.
Result<WritingStats> read_days(const Node& days) {
  return read_keyed<Date, DayStats>(days, date_key, [](const Node& d) {
    return json::read_struct<DayStats>(d, "DayStats", kDayMembers);
  });
}

// The file's one member is the history itself.
constexpr auto kStatsMembers = [](auto& m, auto& stats) { m.value("days", stats, read_days, write_days); };

// ---- collections ----------------------------------------------------------

constexpr std::array<std::string_view, 2> kCollectionKinds = {"manual", "search"};

// Accepts two spellings: the bare name, "search", or an object with that name as its only member
// and null as the value, {"search": null}. Both give CollectionKind::Search. {"search": 1}, {} and
// an unknown name are refused. write_collection_kind produces only the bare name.
Result<CollectionKind> read_collection_kind(const Node& v) {
  auto by_name = [](std::string_view name) -> Result<CollectionKind> {
    if (name == "manual") return CollectionKind::Manual;
    if (name == "search") return CollectionKind::Search;
    return fail<CollectionKind>(json::unknown_variant(name, kCollectionKinds));
  };
  if (v.is_string()) return by_name(v.get_string());
  if (v.is_object()) {
    // Must come before the next step: taking the first member is valid only when there is one, and
    // a second would be silently ignored.
    if (v.size() != 1) return fail<CollectionKind>(json::invalid_value(v, "map with a single key"));
    const auto [name, unit] = *v.members().begin();
    auto kind = by_name(name);
    // The name is judged before the value, so {"other": 1} is answered as an unknown variant
    // rather than as a wrong type.
    if (!kind) return kind;
    if (!unit.is_null()) return fail<CollectionKind>(json::invalid_type(unit, "unit"));
    return kind;
  }
  return fail<CollectionKind>(json::invalid_type(v, "string or map"));
}

void write_collection_kind(CollectionKind kind, json::Writer& w) {
  // The indices 0 and 1 rely on the order of kCollectionKinds. Whatever is not Manual is written
  // as "search", so a further kind needs its own case here as well as a name in the array.
  w.string(kCollectionKinds[kind == CollectionKind::Manual ? 0 : 1]);
}

void write_uuid_list(const std::vector<Uuid>& ids, json::Writer& w) {
  w.begin_array();
  for (const Uuid& id : ids) w.uuid(id);
  w.end_array();
}

Result<std::vector<Uuid>> read_uuid_list(const Node& v) { return json::read_vector(v, read_uuid); }

// `q` is taken by auto& so that the same table accepts the const query write_query passes and the
// mutable one being filled while reading. The quoted names are the stored format: renaming one
// makes existing text lose that member.
constexpr auto kQueryMembers = [](auto& m, auto& q) {
  m.text("text", q.text)
      .text("status", q.status)
      .text("label", q.label)
      .text("keyword", q.keyword)
      .text("sheet", q.sheet)
      .text("scope", q.scope)
      .flag("documents_only", q.documents_only);
};

// A query object without them searches the whole binder for documents; a
// collection without a query keeps the empty one.
Result<CollectionQuery> read_query(const Node& v) {
  // Starting value for read_struct, which keeps it where the object has no such member: {"text":
  // "storm"} gives text "storm", scope "all" and documents_only true. This differs from a
  // default-constructed query, which is what a collection with no "query" member keeps.
  CollectionQuery everywhere;
  everywhere.scope = "all";
  everywhere.documents_only = true;
  return json::read_struct<CollectionQuery>(v, "CollectionQuery", kQueryMembers, std::move(everywhere));
}

void write_query(const CollectionQuery& q, json::Writer& w) { json::write_members(q, w, kQueryMembers); }

// Only id and name must be present; the other members keep the values of a fresh Collection when
// absent. `value` takes a reader and a writer for types the table has no shorthand for.
constexpr auto kCollectionMembers = [](auto& m, auto& c) {
  m.required("id", c.id, read_uuid, json::write_uuid)
      .required("name", c.name, read_string, json::write_text)
      .text("color", c.color)
      .value("kind", c.kind, read_collection_kind, write_collection_kind)
      .value("items", c.items, read_uuid_list, write_uuid_list)
      .value("query", c.query, read_query, write_query);
};

Result<std::vector<Collection>> read_collection_list(const Node& v) { return json::read_vector(v, read_collection); }
// Table writers take the value first and the writer second, the public functions the other way
// round; this adapter swaps them.
void write_collections(const std::vector<Collection>& list, json::Writer& w) { write_collection_list(w, list); }

// The record described here is the vector itself, which wraps the list as {"collections": [...]},
// while write_collection_list gives the bare array.
constexpr auto kCollectionsFileMembers = [](auto& m, auto& list) {
  m.value("collections", list, read_collection_list, write_collections);
};

// ---- timeline -------------------------------------------------------------

Result<std::optional<Uuid>> read_optional_uuid(const Node& d) { return json::read_optional(d, read_uuid); }
void write_optional_uuid(const std::optional<Uuid>& id, json::Writer& w) { w.optional_uuid(id); }

// An event needs its id and title. Date and time are handled as text just like the description, so
// unlike the day names of the word history they are not parsed as dates here.
constexpr auto kEventMembers = [](auto& m, auto& e) {
  m.required("id", e.id, read_uuid, json::write_uuid)
      .required("title", e.title, read_string, json::write_text)
      .text("date", e.date)
      .text("time", e.time)
      .text("description", e.description)
      .text("track", e.track)
      .text("color", e.color)
      .value("document", e.document, read_optional_uuid, write_optional_uuid)
      .value("characters", e.characters, read_uuid_list, write_uuid_list);
};

Result<std::vector<TimelineEvent>> read_event_list(const Node& v) { return json::read_vector(v, read_timeline_event); }
// Swaps the arguments for the table, as write_collections does.
void write_events(const std::vector<TimelineEvent>& list, json::Writer& w) { write_timeline_list(w, list); }

// Wraps the bare event list as {"events": [...]}.
constexpr auto kTimelineFileMembers = [](auto& m, auto& list) {
  m.value("events", list, read_event_list, write_events);
};

// ---- relationship map -------------------------------------------------------

constexpr std::array<std::string_view, 6> kItemFields = {"id", "x", "y", "width", "height", "kind"};
// Only the count matters to read_task, as the longest array it lets through; the names themselves
// are in kTaskMembers.
constexpr std::array<std::string_view, 2> kTaskFields = {"text", "done"};
// The position of a name is the index of its alternative in MapItemKind: "quote" is 2 and so is
// the third alternative. kItemKindRecords and the tuple in item_kind_members must keep the same
// order. Since read_item_kind also accepts the number, reordering would change the meaning of
// numbers already stored; add new kinds at the end.
constexpr std::array<std::string_view, 9> kItemKinds = {"note",  "text",  "quote",   "tasks",   "palette",
                                                        "shape", "image", "drawing", "document"};

// A place's coordinates are read as the map's numbers are (bounded from a
// project file, as given from the page); "hidden" is written only when set.
auto place_members(F32Reader read_map_f32) {
  // Returns the table with the chosen reader captured by value. Both coordinates are required; a
  // place without "hidden" keeps the default of Place.
  return [read_map_f32](auto& m, auto& p) {
    m.required("x", p.x, read_map_f32, json::write_f32)
        .required("y", p.y, read_map_f32, json::write_f32)
        .value_if("hidden", p.hidden, read_bool, json::write_flag, [](bool hidden) { return hidden; });
  };
}

Result<Place> read_place(const Node& v, F32Reader read_map_f32) {
  return json::read_struct<Place>(v, "Place", place_members(read_map_f32));
}

constexpr auto kTaskMembers = [](auto& m, auto& t) { m.text("text", t.text).flag("done", t.done); };

Result<MapTask> read_task(const Node& v) {
  if (v.is_array()) {
    // Arrays of more than two elements stop here, before read_struct sees them: ["Draft", true, 1]
    // is refused with length 3 and the expectation "2 elements in sequence".
    if (v.size() > kTaskFields.size())
      return fail<MapTask>(json::invalid_length(v.size(), std::to_string(kTaskFields.size()) + " elements in sequence"));
  }
  return json::read_struct<MapTask>(v, "Task", kTaskMembers);
}

// Returns the index into kItemKinds, which callers may use unchecked because it is below the
// array's size. "tasks" and 3 both give 3; 9, an unknown name, or a value that is neither a string
// nor an unsigned number is refused.
Result<std::size_t> read_item_kind(const Node& v) {
  if (v.is_string()) {
    const std::string_view name = v.get_string();
    for (std::size_t i = 0; i < kItemKinds.size(); ++i)
      if (kItemKinds[i] == name) return i;
    return fail<std::size_t>(json::unknown_variant(name, kItemKinds));
  }
  if (v.is_number_unsigned()) {
    const auto index = v.get_u64();
    // Compared while still 64 bits wide, so the cast after it cannot shorten a huge number into a
    // valid index.
    if (index < kItemKinds.size()) return static_cast<std::size_t>(index);
    // The 9 in this text is written by hand and has to follow the size of kItemKinds.
    return fail<std::size_t>(json::invalid_value(v, "variant index 0 <= i < 9"));
  }
  return fail<std::size_t>(json::invalid_type(v, "variant identifier"));
}

void write_string_list(const std::vector<std::string>& texts, json::Writer& w) {
  w.begin_array();
  for (const auto& t : texts) w.string(t);
  w.end_array();
}

void write_tasks(const std::vector<MapTask>& tasks, json::Writer& w) { json::write_member_list(tasks, w, kTaskMembers); }

void write_f32_list(const std::vector<float>& values, json::Writer& w) {
  w.begin_array();
  for (float v : values) w.f32(v);
  w.end_array();
}

// The members of each kind of map item, after the members every item has,
// in the order of the kinds' numbers. Sizes and points are map numbers.
auto item_kind_members(F32Reader read_map_f32) {
  const auto f32s = [read_map_f32](const Node& x) { return json::read_vector(x, read_map_f32); };
  // Each generic lambda has its own type, so they sit in a tuple, which can only be indexed at
  // compile time; read_kind and write_item_members exist to bridge from the runtime kind to that
  // constant. Of the nine tables only those for images and documents have a required member, the
  // id they refer to. The others fall back to the defaults of their record.
  return std::make_tuple(
      [](auto& m, auto& n) { m.text("text", n.text).text("color", n.color); },
      [read_map_f32](auto& m, auto& t) {
        m.text("text", t.text).text("color", t.color).value("size", t.size, read_map_f32, json::write_f32);
      },
      [](auto& m, auto& q) { m.text("text", q.text).text("author", q.author).text("design", q.design); },
      [](auto& m, auto& t) { m.text("title", t.title).value("tasks", t.tasks, vector_of(read_task), write_tasks); },
      [](auto& m, auto& p) {
        m.text("title", p.title).value("colors", p.colors, vector_of(read_string), write_string_list);
      },
      [](auto& m, auto& s) {
        m.text("shape", s.shape).text("text", s.text).text("color", s.color).flag("filled", s.filled);
      },
      [](auto& m, auto& i) { m.required("image", i.image, read_uuid, json::write_uuid); },
      [read_map_f32, f32s](auto& m, auto& d) {
        m.value("points", d.points, f32s, write_f32_list)
            .text("color", d.color)
            .value("size", d.size, read_map_f32, json::write_f32);
      },
      [](auto& m, auto& d) { m.required("document", d.document, read_uuid, json::write_uuid); });
}

// Record names handed to read_struct, parallel to kItemKinds.
constexpr std::string_view kItemKindRecords[] = {"MapNote",  "MapText",  "MapQuote",   "MapTasks",   "MapPalette",
                                                 "MapShape", "MapImage", "MapDrawing", "MapDocument"};

// The kind's members are read from the item's own object.
template <std::size_t I>
Result<MapItemKind> read_kind(const Node& v, F32Reader read_map_f32) {
  using Kind = std::variant_alternative_t<I, MapItemKind>;
  // `v` is the whole item, so the node also holds id, x, y and the other common members beside the
  // kind's own. Kind{} supplies the values for members that are absent.
  auto read =
      json::read_struct<Kind>(v, kItemKindRecords[I], std::get<I>(item_kind_members(read_map_f32)), Kind{}, false);
  if (!read) return std::unexpected(std::move(read.error()));
  // Built by position, not by type, so the variant's index() is exactly the kind number that
  // write_items later uses to look up the name.
  return MapItemKind(std::in_place_index<I>, std::move(*read));
}

template <std::size_t... I>
Result<MapItemKind> read_item_members(const Node& v, std::size_t kind, F32Reader read_map_f32,
                                      std::index_sequence<I...>) {
  using Reader = Result<MapItemKind> (*)(const Node&, F32Reader);
  // One function pointer per alternative turns the runtime number into a template argument: kind 3
  // calls read_kind<3>, which reads a MapTasks. Nothing checks the range here; `kind` must come
  // from read_item_kind.
  constexpr Reader readers[] = {&read_kind<I>...};
  return readers[kind](v, read_map_f32);
}

Result<MapItemKind> read_item_members(const Node& v, std::size_t kind, F32Reader read_map_f32) {
  // The index list follows the variant's size. An alternative added without a table in
  // item_kind_members stops the build at std::get.
  return read_item_members(v, kind, read_map_f32, std::make_index_sequence<std::variant_size_v<MapItemKind>>{});
}

// ---- snapshots --------------------------------------------------------------

constexpr std::array<std::string_view, 1> kDictionaryFields = {"words"};

// Swaps the arguments of write_content into the order the table expects.
void write_content_value(const RichDoc& content, json::Writer& w) { write_content(w, content); }

// A snapshot without id, document_id or created_at is refused. Synopsis and notes are left out of
// the text when empty and read back as the default, so the round trip keeps them.
constexpr auto kSnapshotMembers = [](auto& m, auto& s) {
  m.required("id", s.id, read_uuid, json::write_uuid)
      .required("document_id", s.document_id, read_uuid, json::write_uuid)
      .text("name", s.name)
      .required("created_at", s.created_at, json::read_timestamp, json::write_timestamp)
      .text("title", s.title)
      .u32("word_count", s.word_count)
      .value("content", s.content, content_from_value, write_content_value)
      .value_if("synopsis", s.synopsis, read_string, json::write_text, [](const std::string& t) { return !t.empty(); })
      .value_if("notes", s.notes, read_string, json::write_text, [](const std::string& t) { return !t.empty(); });
};

// An arrow must have its id and both ends; its looks and the mutual flag are optional. It carries
// no map numbers, so one table serves both ways of reading a map.
constexpr auto kArrowMembers = [](auto& m, auto& a) {
  m.required("id", a.id, read_uuid, json::write_uuid)
      .required("from", a.from, read_uuid, json::write_uuid)
      .required("to", a.to, read_uuid, json::write_uuid)
      .text("label", a.label)
      .text("color", a.color)
      .text("line", a.line)
      .flag("mutual", a.mutual);
};

// ---- writing helpers --------------------------------------------------------

void write_item_members(json::Writer& w, const MapItemKind& kind) {
  // The tables need some reader to be built; which one is given makes no difference, as only their
  // writers matter here.
  const auto members = item_kind_members(read_bounded_f32);
  // The fold tests all indices and the one equal to kind.index() writes its members. The test also
  // guards std::get, which throws for an alternative the variant does not hold. The members go
  // into the object that write_items has open, without braces of their own.
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    ((kind.index() == I ? json::write_member_fields(std::get<I>(kind), w, std::get<I>(members)) : void()), ...);
  }(std::make_index_sequence<std::variant_size_v<MapItemKind>>{});
}

// Members are named by id and come out in key order, so equal maps give equal text whatever order
// they were filled in.
void write_places(const std::map<Uuid, Place>& places, json::Writer& w) {
  w.begin_object();
  for (const auto& [id, place] : places) {
    w.key(id.to_string());
    json::write_members(place, w, place_members(read_bounded_f32));
  }
  w.end_object();
}

void write_bends(const std::map<Uuid, float>& bends, json::Writer& w) {
  w.begin_object();
  for (const auto& [id, bend] : bends) w.key(id.to_string()).f32(bend);
  w.end_object();
}

// An item's kind decides its members after the common ones.
void write_items(const std::vector<MapItem>& items, json::Writer& w) {
  w.begin_array();
  for (const MapItem& item : items) {
    w.begin_object().key("id").uuid(item.id).key("x").f32(item.x).key("y").f32(item.y);
    w.key("width").f32(item.width).key("height").f32(item.height);
    // Written as the name, never the number, although read_item_kind takes both.
    w.key("kind").string(kItemKinds[item.kind.index()]);
    // Has to run before end_object, since the reader looks for the kind's members beside the
    // common ones.
    write_item_members(w, item.kind);
    w.end_object();
  }
  w.end_array();
}

// Declared early because map_members calls it, while its definition stands among the readers in
// the reopened unnamed namespace.
Result<MapItem> read_map_item_with(const Node& v, F32Reader read_map_f32);

Result<std::vector<MapArrow>> read_arrows(const Node& v) { return json::read_vector(v, read_map_arrow); }
void write_arrows(const std::vector<MapArrow>& arrows, json::Writer& w) {
  json::write_member_list(arrows, w, kArrowMembers);
}

// Builds the table of the whole map around one number reader, which the nested lambdas copy and
// pass on to places, bends and items. None of the five members is required, so {} reads as a
// default map. The background is written only when it is not empty.
auto map_members(F32Reader read_map_f32) {
  return [read_map_f32](auto& m, auto& map) {
    const auto read_places = [read_map_f32](const Node& x) {
      return read_keyed<Uuid, Place>(x, uuid_key, [read_map_f32](const Node& p) { return read_place(p, read_map_f32); });
    };
    const auto read_bends = [read_map_f32](const Node& x) { return read_keyed<Uuid, float>(x, uuid_key, read_map_f32); };
    const auto read_items = [read_map_f32](const Node& x) {
      return json::read_vector(x, [read_map_f32](const Node& i) { return read_map_item_with(i, read_map_f32); });
    };
    m.value("characters", map.characters, read_places, write_places)
        .value("bends", map.bends, read_bends, write_bends)
        .value("items", map.items, read_items, write_items)
        .value("arrows", map.arrows, read_arrows, write_arrows)
        .value_if("background", map.background, read_string, json::write_text,
                  [](const std::string& b) { return !b.empty(); });
  };
}

}  // namespace

// ---- writers ------------------------------------------------------------------

void write_writing_stats(json::Writer& w, const WritingStats& stats) { json::write_members(stats, w, kStatsMembers); }

// Written by hand rather than by a shared table because the two directions use different types:
// this takes the word set, read_personal_dictionary returns a vector. The result has the form
// {"words": ["a", "b"]}.
void write_personal_dictionary(json::Writer& w, const PersonalDictionary& words) {
  w.begin_object().key("words").begin_array();
  for (const auto& word : words) w.string(word);
  w.end_array().end_object();
}

void write_collection(json::Writer& w, const Collection& c) { json::write_members(c, w, kCollectionMembers); }

void write_collection_list(json::Writer& w, const std::vector<Collection>& collections) {
  json::write_member_list(collections, w, kCollectionMembers);
}

void write_collections_file(json::Writer& w, const std::vector<Collection>& collections) {
  json::write_members(collections, w, kCollectionsFileMembers);
}

void write_timeline_event(json::Writer& w, const TimelineEvent& e) { json::write_members(e, w, kEventMembers); }

void write_timeline_list(json::Writer& w, const std::vector<TimelineEvent>& events) {
  json::write_member_list(events, w, kEventMembers);
}

void write_timeline_file(json::Writer& w, const std::vector<TimelineEvent>& events) {
  json::write_members(events, w, kTimelineFileMembers);
}

void write_relationship_map(json::Writer& w, const RelationshipMap& map) {
  json::write_members(map, w, map_members(read_bounded_f32));
}

void write_snapshot(json::Writer& w, const Snapshot& s) { json::write_members(s, w, kSnapshotMembers); }

// Has no failure of its own to report: the result is always success.
AppResult<void> serialize_relationship_map(const RelationshipMap& map, std::string& out) {
  json::Writer w(out, json::Style::Compact);
  write_relationship_map(w, map);
  return {};
}

AppResult<std::string> serialize_snapshot(const Snapshot& snapshot) {
  std::string out;
  // Only a first allocation; longer snapshots grow the string as usual.
  out.reserve(128);
  json::Writer w(out, json::Style::Compact);
  write_snapshot(w, snapshot);
  return out;
}

// ---- readers --------------------------------------------------------------------

Result<WritingStats> read_writing_stats(const Node& v) {
  return json::read_struct<WritingStats>(v, "WritingStats", kStatsMembers);
}

Result<std::vector<std::string>> read_personal_dictionary(const Node& v) {
  // The names in kDictionaryFields must match the ones asked for below, and "words" must match
  // what write_personal_dictionary writes.
  auto r = StructReader::open(v, "PersonalDictionary", kDictionaryFields);
  if (!r) return std::unexpected(std::move(r.error()));
  std::vector<std::string> words;
  // A dictionary without "words" is not an error and gives an empty list.
  WM_TRY(words, r->optional("words", vector_of(read_string), std::vector<std::string>{}));
  WM_CHECK(r->finish());
  return words;
}

Result<Collection> read_collection(const Node& v) {
  return json::read_struct<Collection>(v, "Collection", kCollectionMembers);
}

Result<std::vector<Collection>> read_collections_file(const Node& v) {
  return json::read_struct<std::vector<Collection>>(v, "CollectionsFile", kCollectionsFileMembers);
}

Result<TimelineEvent> read_timeline_event(const Node& v) {
  return json::read_struct<TimelineEvent>(v, "TimelineEvent", kEventMembers);
}

Result<std::vector<TimelineEvent>> read_timeline_file(const Node& v) {
  return json::read_struct<std::vector<TimelineEvent>>(v, "TimelineFile", kTimelineFileMembers);
}

namespace {

// Reads the common members, then the kind, then the members that kind calls for. With "kind":
// "text", read_item_kind gives 1 and read_kind<1> reads text, color and size from the same object
// into a MapText.
Result<MapItem> read_map_item_with(const Node& v, F32Reader read_map_f32) {
  // An item must be an object, since its kind's members are looked up by name in the same node.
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
  // Depends on `kind` being read just before, both to choose the table and because read_item_kind
  // has already bounded it.
  WM_TRY(item.kind, read_item_members(v, kind, read_map_f32));
  return item;
}

}  // namespace

Result<MapItem> read_map_item(const Node& v) { return read_map_item_with(v, read_bounded_f32); }

Result<MapArrow> read_map_arrow(const Node& v) { return json::read_struct<MapArrow>(v, "MapArrow", kArrowMembers); }

namespace {

// Shared body of the two public map readers, which differ only in the number reader they pass.
Result<RelationshipMap> read_relationship_map_with(const Node& v, F32Reader read_map_f32) {
  return json::read_struct<RelationshipMap>(v, "RelationshipMap", map_members(read_map_f32));
}

}  // namespace

Result<RelationshipMap> read_relationship_map(const Node& v) { return read_relationship_map_with(v, read_bounded_f32); }

// Here an x of 1e39 arrives as infinity, where read_relationship_map would give FLT_MAX. Such a
// map has to go through the sanitizer before it is written.
Result<RelationshipMap> read_page_relationship_map(const Node& v) {
  return read_relationship_map_with(v, json::read_f32);
}

Result<Snapshot> read_snapshot(const Node& v) { return json::read_struct<Snapshot>(v, "Snapshot", kSnapshotMembers); }

}  // namespace wrenmoor
