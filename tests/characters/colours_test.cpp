#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "characters/colours.h"
#include "characters/sheets.h"
#include "project/model/binder.h"
#include "project/model/manifest.h"

namespace wrenmoor {
namespace {

// A character document; no colour means no card at all.
Document character(std::optional<std::string> colour) {
  Document d = new_document("C", DocumentKind::Document, std::nullopt);
  d.sheet = Sheet{"character", {}, {}};
  if (colour) d.character = CharacterProfile{*colour, std::nullopt, std::nullopt, ""};
  return d;
}

std::vector<std::string> colours_for(const std::vector<std::optional<std::string>>& cards) {
  std::vector<Document> documents;
  for (const auto& card : cards) documents.push_back(character(card));
  std::vector<const Document*> list;
  for (const Document& d : documents) list.push_back(&d);
  return assign_default_colours(list);
}

TEST(CharacterColours, AssignmentTakesTheLeastUsedPaletteColour) {
  const auto none = std::nullopt;
  const struct {
    const char* name;
    std::vector<std::optional<std::string>> cards;
    std::vector<std::string> expected;
  } cases[] = {
      {"two without colour", {none, none}, {"#c2475a", "#3c7cc0"}},
      // Every card is counted before any colour is handed out.
      {"capitals count and show small", {none, "#C2475A", none}, {"#3c7cc0", "#c2475a", "#c9981f"}},
      {"only valid colours are kept",
       {"red", "#123ABC", "#12345g", "#1234567", "", "#c2475a"},
       {"#3c7cc0", "#123abc", "#c9981f", "#3f8f6b", "#8e6fbf", "#c2475a"}},
  };
  for (const auto& t : cases) EXPECT_EQ(colours_for(t.cards), t.expected) << t.name;

  // With every palette colour in use, the least used comes next, then the
  // smallest index among equals: the palette starts over.
  std::vector<std::optional<std::string>> cards(CHARACTER_PALETTE.begin(), CHARACTER_PALETTE.end());
  cards.push_back(std::string(CHARACTER_PALETTE[0]));
  cards.push_back(none);
  cards.push_back(none);
  const std::vector<std::string> all = colours_for(cards);
  EXPECT_EQ(all[13], CHARACTER_PALETTE[1]);
  EXPECT_EQ(all[14], CHARACTER_PALETTE[2]);

  const std::vector<std::string> fresh = colours_for(std::vector<std::optional<std::string>>(13, none));
  EXPECT_EQ(fresh[11], CHARACTER_PALETTE[11]);
  EXPECT_EQ(fresh[12], CHARACTER_PALETTE[0]);
}

Uuid numbered(std::uint8_t n) {
  Uuid u;
  u.bytes[6] = 0x40;
  u.bytes[15] = n;
  return u;
}

TEST(CharacterColours, LiveCharactersInCreationOrderGetTheirColours) {
  Project p = new_project(new_project_manifest("Book", std::nullopt, "blank", "General"));
  Uuid manuscript, trash;
  for (const auto& [id, d] : p.documents) {
    if (d.kind == DocumentKind::DraftRoot) manuscript = id;
    if (d.kind == DocumentKind::TrashRoot) trash = id;
  }
  const Timestamp t0{100, 0}, t1{200, 0}, t2{300, 0};
  const auto add = [&](std::uint8_t n, std::string title, std::string kind, Timestamp created,
                       std::optional<std::string> colour, Uuid parent) {
    Document d = new_document(std::move(title), DocumentKind::Document, parent);
    d.id = numbered(n);
    d.created_at = created;
    if (!kind.empty()) d.sheet = Sheet{std::move(kind), {}, {}};
    if (colour) d.character = CharacterProfile{*colour, std::nullopt, std::nullopt, "lead"};
    insert_document(p, std::move(d));
    return numbered(n);
  };
  Document bin = new_document("Bin", DocumentKind::Folder, trash);
  bin.id = numbered(1);
  insert_document(p, std::move(bin));

  add(2, "Trashed", "character", t0, std::nullopt, numbered(1));
  add(3, "Tie low", "character", t1, "Teal", manuscript);
  add(4, "Place", "place", t0, std::nullopt, manuscript);
  add(5, "Late", "character", t2, std::nullopt, manuscript);
  add(6, "Capital", "Character", t0, std::nullopt, manuscript);
  add(7, "Coloured", "character", t0, "#3C7CC0", manuscript);
  add(8, "Plain", "", t0, std::nullopt, manuscript);
  add(9, "Tie high", "character", t1, std::nullopt, manuscript);

  std::vector<std::string> order;
  for (const Document* d : collect_character_sheets(p)) order.push_back(d->title);
  EXPECT_EQ(order, (std::vector<std::string>{"Coloured", "Tie low", "Tie high", "Late"}));

  for (std::uint8_t n = 1; n <= 9; ++n) ensure_character_colour(p, numbered(n));
  ensure_character_colour(p, Uuid::new_v4());  // names nothing

  const struct {
    std::uint8_t n;
    std::optional<std::string> colour;  // none: still no card
  } expected[] = {
      {2, std::nullopt},  // in the Trash
      {3, "Teal"},        // set, though not valid: kept, and shown as #c2475a
      {4, std::nullopt},  {5, "#3f8f6b"}, {6, std::nullopt},
      {7, "#3C7CC0"},     // kept as written
      {8, std::nullopt},  {9, "#c9981f"},
  };
  for (const auto& e : expected) {
    const Document& d = *p.find(numbered(e.n));
    EXPECT_EQ(d.character ? std::optional(d.character->color) : std::nullopt, e.colour) << d.title;
  }
  // A card made here has nothing but its colour.
  EXPECT_EQ(p.find(numbered(9))->character, (CharacterProfile{"#c9981f", std::nullopt, std::nullopt, ""}));
}

}  // namespace
}  // namespace wrenmoor
