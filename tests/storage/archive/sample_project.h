/*
 * Builds one in-memory project for tests, with fixed ids so that they can name what they look for.
 * Small helpers make ids, assets and spans; sample_project() then adds the documents first, and
 * after them the assets, statistics, collections, timeline, map and snapshots that refer to them
 * by id. A few references lead nowhere on purpose, and one asset is referenced by nothing.
 * Changing a value here changes the input of any test that uses the sample.
 */
#pragma once
// A small project holding every kind of content the project file stores.
#include <cmath>
#include <string>

#include "project/model/binder.h"
#include "project/model/project.h"

namespace wrenmoor::testing {

// Fills the id with n, then sets the version 4 and variant bits that a random UUID carries. For
// 0xA1, byte 6 becomes 0x41 and byte 8 stays 0xA1; the other bytes hold n in full, so different n
// give different ids.
inline Uuid fixed_id(std::uint8_t n) {
  Uuid id;
  id.bytes.fill(n);
  id.bytes[6] = 0x40 | (n & 0x0F);
  id.bytes[8] = 0x80 | (n & 0x3F);
  return id;
}

// Returns the first document of that kind, as a reference into the project that must not outlive
// it. A project without one ends the test program.
inline const Document& root_of(const Project& p, DocumentKind kind) {
  for (const auto& [id, d] : p.documents)
    if (d.kind == kind) return d;
  std::abort();
}

// A literal passed as bytes is cut at its first zero byte, as it becomes a std::string on the way
// in.
inline Asset asset_of(std::string mime, std::string bytes) {
  return {std::vector<std::uint8_t>(bytes.begin(), bytes.end()), std::move(mime), {}};
}

inline Span text_span(std::string text) { return Span{std::move(text), {}, std::nullopt}; }

// Ids a test may need to look things up. gone_document belongs to no document, and unused names an
// asset without any reference.
struct SampleIds {
  Uuid chapter, scene, character, note;
  Uuid picture, portrait, attachment, map_picture, snapshot_picture, unused;
  Uuid gone_document;
};

// Every block kind, marks, inline and block pictures, comments, attachments,
// a character sheet with portrait, metadata of every kind, snapshots (one
// kept under a document that no longer exists) and an unreferenced asset.
inline Project sample_project(SampleIds* out_ids = nullptr) {
  SampleIds ids;
  ids.picture = fixed_id(0xA1);
  ids.portrait = fixed_id(0xA2);
  ids.attachment = fixed_id(0xA3);
  ids.map_picture = fixed_id(0xA4);
  ids.snapshot_picture = fixed_id(0xA5);
  ids.unused = fixed_id(0xA6);
  ids.gone_document = fixed_id(0x77);

  // The title holds quotes, a non-ASCII letter and a line break, so that writing it needs escapes.
  Project p = new_project(new_project_manifest("Novela \"Ñ\"\n", std::string("Autora"), "fiction/novel", "fiction"));
  p.manifest.config.deadline = Date{2026, 5, 1};
  p.manifest.config.scene_break = "stars";
  // Only the ids are copied: root_of() refers into p.documents, which the calls below add to.
  const Uuid draft = root_of(p, DocumentKind::DraftRoot).id;
  const Uuid research = root_of(p, DocumentKind::ResearchRoot).id;

  Document chapter = new_document("Capítulo 1", DocumentKind::Folder, draft);
  chapter.id = fixed_id(0x10);
  // The id is replaced before the move, and the one returned is the parent the scene needs next.
  ids.chapter = add_document(p, std::move(chapter));
  Document scene = new_text_document("Escena — una", ids.chapter, "Érase una vez\nen un lugar");
  scene.id = fixed_id(0x11);
  Span bold = text_span("negrita");
  bold.marks = {Mark::plain(MarkKind::Bold), Mark::link("https://example.org/?a=1&b=\"2\""),
                Mark::font_size(12.5f), Mark::color("#ff0000")};
  Span marked = text_span("todas las marcas");
  // The comment anchor carries id 0xC1, the id of the comment added to this scene below; the two
  // have to stay equal.
  marked.marks = {Mark::plain(MarkKind::Italic),        Mark::plain(MarkKind::Underline),
                  Mark::plain(MarkKind::Strikethrough), Mark::plain(MarkKind::CodeSpan),
                  Mark::font_family("Georgia"),         Mark::highlight("#ffff00"),
                  Mark::comment_anchor(fixed_id(0xC1))};
  // A picture within a line is a span with empty text and its image set.
  Span inline_picture = text_span("");
  inline_picture.image = TextImage{ids.picture, 1.5f, 0.5f, 1.0f, ImageLayout::Wrap, ImageAlign::Left, 0.1f, 0.2f, true};
  Paragraph para;
  para.attrs.style = "body";
  para.attrs.line_height = 1.15f;
  // The tab and the 0x01 byte cannot stand raw in a JSON string.
  para.spans = {text_span("Tab\tand \x01 control"), bold, marked, inline_picture};
  scene.content.blocks.push_back(para);
  scene.content.blocks.push_back(Heading{2, {}, {text_span("Título")}});
  scene.content.blocks.push_back(BlockQuote{"classic", {}, {text_span("Cita")}});
  scene.content.blocks.push_back(ListOrdered{{ListItem{{text_span("uno")}}, ListItem{{text_span("dos")}}}});
  scene.content.blocks.push_back(ListUnordered{{ListItem{{text_span("punto")}}}});
  scene.content.blocks.push_back(CodeBlock{"int main() {}\n"});
  scene.content.blocks.push_back(Divider{"ornament"});
  // The same asset as the inline picture, so one asset is used twice.
  scene.content.blocks.push_back(ImageBlock{TextImage{ids.picture}});
  scene.synopsis = "Sinopsis";
  scene.notes = "Notas";
  scene.labels = {"Rojo", "clave"};
  scene.word_goal = 1500;
  scene.card_pos = CardPos{10.0f, 20.5f};
  scene.comments.push_back(Comment{fixed_id(0xC1), "¿Seguro?", false, {}, {}});
  scene.attachments.push_back(ImageAttachment{ids.attachment, "plano.jpg", "image/jpeg", 240, 180, {}});
  ids.scene = add_document(p, std::move(scene));

  Document character = new_research_document("Ana", research, "Protagonista");
  character.id = fixed_id(0x20);
  // The relation points to 0x21, an id given to no document here; the map below places that id
  // too.
  character.sheet = Sheet{"character",
                          {SheetField{"Edad", "33"}},
                          {SheetRelation{fixed_id(0xB1), fixed_id(0x21), "hermana", "hermano", true, "familia",
                                         "#00ffff", "solid", "nota"}}};
  character.character = CharacterProfile{"#123456", std::vector<std::string>{"Anita"},
                                         Portrait{ids.portrait, 0.5f, 0.5f, 2.0f}, "lead"};
  ids.character = add_document(p, std::move(character));
  Document note = new_research_document("Ideas", research, "Nada");
  note.id = fixed_id(0x12);
  ids.note = add_document(p, std::move(note));

  // The bytes only begin like images and cannot be decoded; the type is stated beside them.
  insert_asset(p.assets, ids.picture, asset_of("image/png", "\x89PNG fake"));
  insert_asset(p.assets, ids.portrait, asset_of("image/webp", "RIFF fake"));
  insert_asset(p.assets, ids.attachment, asset_of("image/jpeg", "\xff\xd8 fake"));
  insert_asset(p.assets, ids.map_picture, asset_of("image/x-icon", "icon fake"));
  insert_asset(p.assets, ids.snapshot_picture, asset_of("image/gif", "GIF89a fake"));
  insert_asset(p.assets, ids.unused, asset_of("image/png", "never referenced"));

  // Days and words are entered out of order, so an ordered result cannot come from the order of
  // entry.
  p.stats[Date{2025, 3, 1}] = DayStats{120, 4};
  p.stats[Date{2024, 12, 31}] = DayStats{0, 7};
  p.dictionary = {"b", "a", "A", "ñandú"};

  Collection manual{fixed_id(0xD1), "Revisar", "#00ff00", CollectionKind::Manual, {ids.scene, ids.note}, {}};
  Collection search{fixed_id(0xD2), "Buscar", "", CollectionKind::Search, {}, {}};
  search.query = CollectionQuery{"lugar", "First Draft", "Rojo", "clave", "character", "draft", true};
  p.collections = {manual, search};

  TimelineEvent event{fixed_id(0xE1), "Llegada", "1901", "10:00", "Desc", "A", "#abcdef", ids.scene, {ids.character}};
  TimelineEvent loose{fixed_id(0xE2), "Suelto", "", "", "", "", "", std::nullopt, {}};
  p.timeline = {event, loose};

  RelationshipMap& map = p.relationship_map;
  map.characters[ids.character] = Place{1.5f, -2.0f, true};
  // 1e13 here and 0.0000001 in the drawing test how very large and very small floats are written.
  map.characters[fixed_id(0x21)] = Place{0.0f, 1e13f, false};
  // The key is the id of the arrow added below.
  map.bends[fixed_id(0xF1)] = 0.1f;
  const MapItemKind kinds[] = {
      MapNote{"nota", "#ffff00"},
      MapText{"texto", "#000000", 14.0f},
      MapQuote{"cita", "autor", "classic"},
      MapTasks{"tareas", {MapTask{"una", true}, MapTask{"dos", false}}},
      MapPalette{"paleta", {"#111111", "#222222"}},
      MapShape{"circle", "forma", "#333333", true},
      MapImage{ids.map_picture},
      MapDrawing{{0.0f, 0.5f, 1.0f, 0.0000001f}, "#444444", 3.0f},
      MapDocument{ids.scene},
  };
  std::uint8_t n = 0x30;
  // The items get ids 0x30 to 0x38 in the order of the list, so the arrow below runs from the
  // character to the note.
  for (const MapItemKind& kind : kinds) map.items.push_back(MapItem{fixed_id(n++), 10.0f, 20.0f, 100.0f, 50.0f, kind});
  map.arrows.push_back(MapArrow{fixed_id(0xF1), ids.character, fixed_id(0x30), "ama", "#ff00ff", "dashed", true});
  map.background = "paper";

  Snapshot first{fixed_id(0x51), ids.scene, "Antes", Timestamp{1700000000, 0}, "Escena", 3, {}, "", ""};
  first.content.blocks.push_back(Paragraph{{}, {text_span("texto viejo")}});
  Snapshot second{fixed_id(0x52), ids.scene, "Después", Timestamp{1700000500, 250000000}, "Escena", 4, {},
                  "Sinopsis de la otra versión", "Notas de la otra versión"};
  p.snapshots[ids.scene] = {first, second};
  // Its picture is referenced from this snapshot alone, so finding the assets in use means looking
  // into snapshots of missing documents too.
  Snapshot orphan{fixed_id(0x53), ids.gone_document, "Huérfana", Timestamp{1700000000, 0}, "Borrado", 0, {}, "", ""};
  orphan.content.blocks.push_back(ImageBlock{TextImage{ids.snapshot_picture}});
  p.snapshots[ids.gone_document] = {orphan};

  if (out_ids) *out_ids = ids;
  return p;
}

}  // namespace wrenmoor::testing
