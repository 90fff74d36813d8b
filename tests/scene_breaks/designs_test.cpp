#include "scene_breaks/designs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "artwork/designs_json.h"
#include "artwork/path.h"
#include "json/value.h"
#include "quotes/marks.h"

namespace wrenmoor {
namespace {

// The picker's groups in order, each with its designs as "id=Name|...".
const struct {
  const char* group;
  const char* designs;
} kCatalogue[] = {
    {"classic",
     "line=Line|dinkus=Three asterisks|asterism=Asterism|three-dots=Three dots|hedera=Ivy leaf|"
     "swelled-rule=Swelled rule|rule-diamond=Rule and diamond|double-rule=Double rule|"
     "rule-dots=Rule and dots|three-diamonds=Three diamonds|printers-flower=Printer’s flower|"
     "flower-rule=Rule and flower|scrolled-rule=Scrolled rule|inscription=Inscription rule|"
     "greek-key=Greek key|bracket-rule=Brace"},
    {"modern",
     "short-rule=Short rule|thick-rule=Thick rule|bold-dots=Bold dots|fading-dots=Fading dots|"
     "dash-dot=Dash and dot|wave=Wave|ripples=Ripples|zigzag=Zigzag|chevrons=Chevrons|pause=Pause sign|"
     "ring-dot=Ring and dot|rings-row=Linked circles|open-circle=Open circle|offset-rules=Offset rules|"
     "steps=Steps|square-trio=Squares|triangles=Triangles|slashes=Slashes|plus-trio=Plus signs|"
     "brackets=Brackets|deco-fan=Art deco|scales=Scales|beads=Beads|pilcrow=Pilcrow|"
     "section=Section sign|comma-dots=Comma and dots|brush-stroke=Brush stroke|"
     "half-circles=Half circles|arrowheads=Meeting points"},
    {"flourishes",
     "swash=Pen stroke|scrolls=Scrolls|volutes=Facing volutes|infinity=Endless loop|garland=Garland|"
     "crest=Crest|wings=Wings|curls=Curls|ribbon=Ribbon|pendant=Pendant|paisley=Paisley|fan=Fan"},
    {"botanical",
     "laurel=Laurel branches|olive=Olive branch|sprig=Sprig|fern=Fern|wheat=Ears of wheat|rose=Rose|"
     "tulip=Tulip|lotus=Lotus|daisies=Daisies|mushrooms=Mushrooms|acorn=Acorn and oak leaves|"
     "lavender=Lavender|ivy-vine=Ivy vine|blossom=Cherry blossom|clover=Four-leaf clover|"
     "berries=Berries"},
    {"romance",
     "heart=Heart|three-hearts=Three hearts|heart-rule=Heart and rules|heart-swash=Heart and curls|"
     "twin-hearts=Entwined hearts|arrow-heart=Heart and arrow|winged-heart=Winged heart|"
     "rose-stem=Long-stemmed rose|letter=Love letter|rings=Wedding rings|heart-key=Key to the heart|"
     "lace=Lace|bow=Ribbon bow"},
    {"fantasy",
     "sword=Sword|crossed-swords=Crossed swords|facing-daggers=Facing daggers|crown=Crown|gem=Cut gem|"
     "crystals=Crystals|potion=Potion|spell=Wand and sparks|runes=Runes|triquetra=Triquetra|"
     "celtic-band=Celtic braid|dragon=Dragon wings|castle=Castle|shield=Shield|flame=Flame|"
     "battle-axes=Battle axes|bow-arrow=Bow and arrow|tree-of-life=Tree of life"},
    {"night",
     "moon-phases=Phases of the moon|crescent=Crescent moon|moon-stars=Moon and stars|star=Star|"
     "three-stars=Three stars|star-rule=Star and rules|stardust=Stardust|shooting-star=Shooting star|"
     "sun=Sun|sunrise=Sunrise|sun-moon=Sun and moon|eclipse=Eclipse|constellation=Constellation|"
     "saturn=Ringed planet|planets=Line of planets"},
    {"mystery",
     "skull=Skull|bats=Bats|raven=Raven|spider=Spider on a thread|cobweb=Cobweb|candle=Candle|"
     "keyhole=Keyhole|old-key=Old key|magnifier=Magnifying glass|footprints=Footprints|"
     "drip=Dripping ink|barbed-wire=Barbed wire|coffin=Coffin|graveyard=Graveyard|crack=Crack|"
     "eye=Watchful eye|snake=Serpent|hourglass=Hourglass|black-cat=Black cat"},
    {"adventure",
     "compass=Compass rose|anchor=Anchor|waves=Waves|sea=Calm sea|ship=Sailing ship|helm=Ship’s wheel|"
     "lighthouse=Lighthouse|mountains=Mountains|pines=Pine forest|treasure-map=Treasure trail|"
     "rope=Rope|arrow=Feathered arrow|feather=Feather|horseshoe=Horseshoe|cactus=Desert|"
     "paw-prints=Paw prints|campfire=Campfire|wind-star=Wind star"},
    {"scifi",
     "atom=Atom|rocket=Rocket|circuit=Circuit|pulse=Heartbeat|sound-wave=Sound wave|hexagons=Hexagons|"
     "crosshair=Crosshair|scanner=Scanner|binary=Data stream|prompt=Prompt|code=Code|braces=Braces|"
     "redacted=Redacted|glitch=Glitch|gears=Gears|flying-saucer=Flying saucer|dna=Double helix|"
     "satellite=Satellite"},
    {"everyday",
     "open-book=Open book|quill=Quill|ink=Ink drops|coffee=Cup of coffee|music=Music notes|"
     "staff=Music staff|butterfly=Butterfly|birds=Birds in flight|snowflakes=Snowflakes|rain=Rain|"
     "umbrella=Umbrella|maple-leaves=Autumn leaves|clock=Clock|paper-plane=Paper plane|"
     "film-strip=Film strip|teapot=Teapot|book-stack=Stack of books"},
};

const char* const kGroupNames[] = {"Classic",   "Modern",  "Flourishes",         "Botanical", "Romance",
                                   "Fantasy",   "Night sky", "Mystery and horror", "Adventure",
                                   "Science fiction", "Everyday"};

std::vector<std::pair<std::string, std::string>> split_designs(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> out;
  while (!text.empty()) {
    const std::size_t bar = std::min(text.find('|'), text.size());
    const std::string_view item = text.substr(0, bar);
    const std::size_t eq = item.find('=');
    out.emplace_back(std::string(item.substr(0, eq)), std::string(item.substr(eq + 1)));
    text.remove_prefix(std::min(bar + 1, text.size()));
  }
  return out;
}

// The number of command letters in a path text.
std::size_t command_count(std::string_view d) {
  std::size_t n = 0;
  for (char c : d) n += (c == 'M' || c == 'L' || c == 'C' || c == 'Z');
  return n;
}

TEST(SceneBreakDesigns, CatalogueHasEveryIdNameAndGroupInPickerOrder) {
  auto parsed = json::parse(DESIGNS_JSON);
  ASSERT_TRUE(parsed) << parsed.error();
  std::vector<std::string> members;
  for (const auto& [key, value] : parsed->items()) members.push_back(key);
  EXPECT_EQ(members, (std::vector<std::string>{"em", "groups", "designs"}));
  EXPECT_EQ((*parsed)["em"], 400);

  const json::Value& groups = (*parsed)["groups"];
  const json::Value& rows = (*parsed)["designs"];
  ASSERT_EQ(groups.size(), std::size(kCatalogue));
  std::size_t row = 0;
  for (std::size_t g = 0; g < std::size(kCatalogue); ++g) {
    EXPECT_EQ(groups[g]["id"], kCatalogue[g].group);
    EXPECT_EQ(groups[g]["name"], kGroupNames[g]);
    for (const auto& [id, name] : split_designs(kCatalogue[g].designs)) {
      ASSERT_LT(row, rows.size());
      EXPECT_EQ(rows[row]["id"], id);
      EXPECT_EQ(rows[row]["name"], name) << id;
      EXPECT_EQ(rows[row]["group"], kCatalogue[g].group) << id;
      ++row;
    }
  }
  EXPECT_EQ(row, 191u);
  EXPECT_EQ(rows.size(), 191u);

  // The core reads the same list, in the same order.
  const auto designs = load_scene_break_designs();
  ASSERT_EQ(designs.size(), rows.size());
  for (std::size_t i = 0; i < designs.size(); ++i) EXPECT_EQ(designs[i].id, rows[i]["id"].get<std::string>());
}

// Boxes, part counts, fills and strokes within the catalogue's rules, and
// path data that the reader takes in whole: only M, L, C and Z with integer
// coordinates (the SVG copies it unescaped), each command giving a segment.
TEST(SceneBreakDesigns, EveryDrawingKeepsTheRulesAndEveryPathParses) {
  auto check = [](const Drawing& d, bool is_design) {
    SCOPED_TRACE(d.id);
    if (is_design) {
      EXPECT_GE(d.w, 230);
      EXPECT_LE(d.w, 3260);
      EXPECT_GE(d.h, 33);
      EXPECT_LE(d.h, 782);
    }
    EXPECT_GE(d.parts.size(), 1u);
    EXPECT_LE(d.parts.size(), 4u);
    for (const Drawing::Part& part : d.parts) {
      if (part.s) {
        EXPECT_GE(*part.s, 11);
        EXPECT_LE(*part.s, 50);
        EXPECT_EQ(part.e, 0);
      }
      EXPECT_TRUE(part.e == 0 || part.e == 1);
      EXPECT_EQ(part.d.find_first_not_of("MLCZ0123456789 -"), std::string::npos) << part.d;
      ASSERT_TRUE(part.d.starts_with('M'));
      const auto segments = parse_path(part.d);
      EXPECT_EQ(segments.size(), command_count(part.d));
      // End points lie in the box (a stroke may reach half its width out).
      const float margin = part.s.value_or(0) / 2 + 0.5f;
      for (const PathSegment& s : segments) {
        std::visit(
            [&](const auto& seg) {
              if constexpr (requires { seg.x; }) {
                EXPECT_EQ(seg.x, std::round(seg.x));
                EXPECT_GE(seg.x, -margin);
                EXPECT_LE(seg.x, d.w + margin);
                EXPECT_GE(seg.y, -margin);
                EXPECT_LE(seg.y, d.h + margin);
              }
            },
            s);
      }
    }
  };
  for (const Drawing& d : load_scene_break_designs()) check(d, true);
  for (const Drawing& d : load_quote_marks()) check(d, false);
}

TEST(SceneBreakDesigns, TellingRowsAreExact) {
  const Drawing& line = load_scene_break_designs().front();
  EXPECT_EQ(line, (Drawing{"line", 2810, 33, {{"M5 5L2805 5L2805 28L5 28Z", std::nullopt, 0}}}));
  EXPECT_EQ(scene_break_design("steps"), (Drawing{"steps", 2240, 190, {{"M20 170L970 170L970 20L2220 20", 30.0f, 0}}}));
  EXPECT_EQ(scene_break_design("wave"),
            (Drawing{"wave", 795, 270, {{"M22 135C122 -15 272 -15 397 135C523 285 673 285 773 135", 35.0f, 0}}}));

  const Drawing& hedera = scene_break_design("hedera");
  EXPECT_EQ(std::pair(hedera.w, hedera.h), std::pair(460.0f, 476.0f));
  ASSERT_EQ(hedera.parts.size(), 2u);
  EXPECT_FALSE(hedera.parts[0].s);
  EXPECT_EQ(hedera.parts[1].s, 28.0f);
  const Drawing& ring_dot = scene_break_design("ring-dot");
  EXPECT_EQ(std::pair(ring_dot.w, ring_dot.h), std::pair(330.0f, 330.0f));
  ASSERT_EQ(ring_dot.parts.size(), 2u);
  EXPECT_TRUE(ring_dot.parts[0].even_odd());
  EXPECT_FALSE(ring_dot.parts[1].s);
  const Drawing& dinkus = scene_break_design("dinkus");
  EXPECT_EQ(std::pair(dinkus.w, dinkus.h), std::pair(1240.0f, 264.0f));
  EXPECT_EQ(dinkus.parts.size(), 1u);
}

TEST(SceneBreakDesigns, LookupTakesTheExactIdElseTheFirstDesign) {
  EXPECT_EQ(scene_break_design("hedera").id, "hedera");
  for (const char* other : {"", "Hedera", " hedera", "hedera ", "no-such-design"}) {
    EXPECT_EQ(scene_break_design(other).id, "line") << other;
  }
  EXPECT_EQ(&scene_break_design("line"), &load_scene_break_designs().front());
  EXPECT_EQ(load_scene_break_designs().data(), load_scene_break_designs().data());  // built once
}

TEST(SceneBreakDesigns, NormalizeMapsEveryTextToAStoredDesign) {
  const std::pair<const char*, const char*> cases[] = {
      {"line", ""}, {"", ""}, {"LINE", ""}, {"Hedera", ""}, {"stars", ""}, {"hedera", "hedera"},
      {"ring-dot", "ring-dot"}, {"book-stack", "book-stack"}, {"hedera\n", ""},
  };
  for (const auto& [given, stored] : cases) EXPECT_EQ(normalize_scene_break_design(given), stored) << given;
}

TEST(SceneBreakDesigns, CatalogueReaderRefusesWhatIsNotACatalogue) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"em":400})", "missing field `designs`"},
      {R"([])", "invalid type: sequence, expected struct DesignCatalogue"},
      {R"({"designs":[{"id":"x","w":1,"parts":[]}]})", "missing field `h`"},
      {R"({"designs":[{"id":"x","w":1,"h":1,"parts":[{"s":3}]}]})", "missing field `d`"},
  };
  for (const auto& [text, error] : cases) {
    auto read = read_design_catalogue(text);
    ASSERT_FALSE(read) << text;
    EXPECT_EQ(read.error(), error);
  }
  EXPECT_FALSE(read_design_catalogue(R"({"designs":[]} x)"));
  EXPECT_FALSE(read_design_catalogue(R"({"designs":[)"));
  // Names, groups and other members are skipped.
  auto read = read_design_catalogue(
      R"({"groups":5,"designs":[{"id":"a","name":"A","group":"g","w":2,"h":3,"parts":[{"d":"M0 0","e":1,"x":0}]}]} )");
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(*read, (std::vector<Drawing>{{"a", 2, 3, {{"M0 0", std::nullopt, 1}}}}));
}

}  // namespace
}  // namespace wrenmoor
