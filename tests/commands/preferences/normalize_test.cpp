/*
 * Checks how preference values are repaired before use: unknown choices and malformed colors,
 * names or paths fall back, numbers are clamped, and text fields are cleaned. Nearly every test
 * goes through one helper that changes the default settings, normalizes them and returns the
 * result, while tables pair the value sent with the value expected. Nothing is reported as an
 * error, so the stored value is the only sign that an input was refused.
 */
#include "commands/preferences/normalize.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace wrenmoor {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Starts from the defaults, so only the fields touched by `change` can be out of order and the
// result shows the effect of that change alone.
Settings normalized(const std::function<void(Settings&)>& change) {
  Settings s = default_settings();
  change(s);
  normalize_preferences(s);
  return s;
}

// The defaults must pass unchanged; otherwise the other tests could not tell a fallback from a
// repair of the default itself.
TEST(NormalizePreferences, DefaultsAreLeftAsTheyAre) {
  Settings s = default_settings();
  normalize_preferences(s);
  EXPECT_EQ(s, default_settings());
}

TEST(NormalizePreferences, TextChoicesFallBackToTheirDefault) {
  // One text goes to all three fields at once, and each column gives the outcome for its field.
  // "es" is a known language but no theme or quote style, so only the language keeps it.
  const struct {
    std::string sent;
    std::string language, theme, smart_quotes;
  } cases[] = {
      {"es", "es", "light", "auto"},
      {"EN", "en", "light", "auto"},
      {"fr", "en", "light", "auto"},
      {"", "en", "light", "auto"},
  };
  for (const auto& c : cases) {
    Settings s = normalized([&](Settings& x) {
      x.general.language = c.sent;
      x.general.theme = c.sent;
      x.editor.smart_quotes = c.sent;
    });
    EXPECT_EQ(s.general.language, c.language) << c.sent;
    EXPECT_EQ(s.general.theme, c.theme) << c.sent;
    EXPECT_EQ(s.editor.smart_quotes, c.smart_quotes) << c.sent;
  }
  for (const char* theme : {"light", "dark", "system", "auto"}) {
    EXPECT_EQ(normalized([&](Settings& x) { x.general.theme = theme; }).general.theme, theme);
  }
  // Case matters: "Dark" is not turned into "dark" but replaced by the default. "Curly" below
  // shows the same for the quotes.
  EXPECT_EQ(normalized([](Settings& x) { x.general.theme = "Dark"; }).general.theme, "light");
  for (const char* quotes : {"auto", "curly", "angular", "off"}) {
    EXPECT_EQ(normalized([&](Settings& x) { x.editor.smart_quotes = quotes; }).editor.smart_quotes, quotes);
  }
  EXPECT_EQ(normalized([](Settings& x) { x.editor.smart_quotes = "Curly"; }).editor.smart_quotes, "auto");
  // Stored as sent, without any test.
  EXPECT_EQ(normalized([](Settings& x) { x.appearance.density = " Tight!"; }).appearance.density, " Tight!");
}

TEST(NormalizePreferences, FontFamilyIsCleanedAfterTheEmptyTest) {
  // The blank test runs first, then ; { } and double quotes are removed and the ends trimmed. " ;
  // " therefore passes the test, shrinks to two spaces and ends up empty, while "   " gets
  // Georgia. The ideographic space U+3000 counts as blank, and a tab inside the name stays.
  const struct {
    const char* sent;
    const char* stored;
  } cases[] = {
      {"Garamond", "Garamond"},
      {"   ", "Georgia"},
      {"", "Georgia"},
      {"\u3000\t", "Georgia"},
      {"  Goudy; {Old} \"Style\"  ", "Goudy Old Style"},
      {";{}\"", ""},  // only removed characters: empty, not the default
      {" ; ", ""},
      {"Noto\tSans", "Noto\tSans"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(normalized([&](Settings& x) { x.editor.font_family = c.sent; }).editor.font_family, c.stored)
        << c.sent;
  }
}

TEST(NormalizePreferences, IntegersAreClampedToTheirBounds) {
  // Values travel as 64-bit integers so that fields of both widths fit one table.
  struct Case {
    const char* key;
    std::function<void(Settings&, std::uint64_t)> set;
    std::function<std::uint64_t(const Settings&)> get;
    std::uint64_t sent, stored;
  };
  auto general_recent = [](Settings& s, std::uint64_t v) { s.general.recent_max = v; };
  auto get_recent = [](const Settings& s) { return s.general.recent_max; };
  // The cast drops the upper bits, so a value sent to a 32-bit field must fit in 32 bits or the
  // row would test another number. Only recent_max is sent the 64-bit maximum.
  auto set_font = [](Settings& s, std::uint64_t v) { s.editor.font_size = static_cast<std::uint32_t>(v); };
  auto get_font = [](const Settings& s) { return std::uint64_t{s.editor.font_size}; };
  auto set_width = [](Settings& s, std::uint64_t v) { s.editor.text_width_px = static_cast<std::uint32_t>(v); };
  auto get_width = [](const Settings& s) { return std::uint64_t{s.editor.text_width_px}; };
  auto set_blur = [](Settings& s, std::uint64_t v) { s.appearance.wallpaper.blur_px = static_cast<std::uint32_t>(v); };
  auto get_blur = [](const Settings& s) { return std::uint64_t{s.appearance.wallpaper.blur_px}; };
  auto set_interval = [](Settings& s, std::uint64_t v) { s.saving.autosave_interval_secs = v; };
  auto get_interval = [](const Settings& s) { return s.saving.autosave_interval_secs; };
  auto set_backups = [](Settings& s, std::uint64_t v) { s.saving.backup_count = static_cast<std::uint32_t>(v); };
  auto get_backups = [](const Settings& s) { return std::uint64_t{s.saving.backup_count}; };
  auto set_page = [](Settings& s, std::uint64_t v) { s.composition.page_width_px = static_cast<std::uint32_t>(v); };
  auto get_page = [](const Settings& s) { return std::uint64_t{s.composition.page_width_px}; };
  auto set_csize = [](Settings& s, std::uint64_t v) { s.composition.font_size = static_cast<std::uint32_t>(v); };
  auto get_csize = [](const Settings& s) { return std::uint64_t{s.composition.font_size}; };
  // Rows just outside a bound pin it exactly: 399 gives 400 and 1601 gives 1600. Values on a
  // bound, such as font size 8 or blur 0, must stay. The composition font has its own range, 10 to
  // 40, apart from the editor's 8 to 48.
  const Case cases[] = {
      {"recent_max", general_recent, get_recent, 0, 1},
      {"recent_max", general_recent, get_recent, 500, 50},
      {"recent_max", general_recent, get_recent, std::numeric_limits<std::uint64_t>::max(), 50},
      {"font_size", set_font, get_font, 7, 8},
      {"font_size", set_font, get_font, 60, 48},
      {"font_size", set_font, get_font, 8, 8},
      {"text_width_px", set_width, get_width, 399, 400},
      {"text_width_px", set_width, get_width, 1601, 1600},
      {"blur_px", set_blur, get_blur, 100, 40},
      {"blur_px", set_blur, get_blur, 0, 0},
      {"autosave_interval_secs", set_interval, get_interval, 1, 5},
      {"autosave_interval_secs", set_interval, get_interval, 86400, 3600},
      {"backup_count", set_backups, get_backups, 0, 1},
      {"backup_count", set_backups, get_backups, 99, 50},
      {"page_width_px", set_page, get_page, 300, 400},
      {"composition.font_size", set_csize, get_csize, 50, 40},
      {"composition.font_size", set_csize, get_csize, 9, 10},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.get(normalized([&](Settings& s) { c.set(s, c.sent); })), c.stored) << c.key << " " << c.sent;
  }
}

TEST(NormalizePreferences, FloatsAreClampedAndNonFiniteOnesTakeTheDefault) {
  // Infinity is not treated as a very large number: line_height turns 3.5 into the bound 3.0 but
  // infinity into the default 1.6. NaN needs its own test as well, because every ordering
  // comparison with it is false and a plain clamp would let it through.
  const struct {
    const char* key;
    float sent, stored;
  } cases[] = {
      {"line_height", 0.5f, 1.0f},       {"line_height", 3.5f, 3.0f},   {"line_height", kInf, 1.6f},
      {"line_height", kNaN, 1.6f},       {"line_height", 2.0f, 2.0f},   {"visibility", -0.5f, 0.0f},
      {"visibility", 2.0f, 1.0f},        {"visibility", -kInf, 0.8f},   {"panel_opacity", 0.1f, 0.3f},
      {"panel_opacity", kNaN, 0.82f},    {"page_opacity", 1.5f, 1.0f},  {"page_opacity", kInf, 1.0f},
  };
  // Returns a reference so that the same lookup can set the field and read it back. An unknown key
  // falls through to page_opacity, so a row for another field needs its own branch here.
  auto field = [](Settings& s, std::string_view key) -> float& {
    if (key == "line_height") return s.editor.line_height;
    if (key == "visibility") return s.appearance.wallpaper.visibility;
    if (key == "panel_opacity") return s.appearance.wallpaper.panel_opacity;
    return s.composition.page_opacity;
  };
  for (const auto& c : cases) {
    Settings s = normalized([&](Settings& x) { field(x, c.key) = c.sent; });
    EXPECT_EQ(field(s, c.key), c.stored) << c.key << " " << c.sent;
  }
}

TEST(NormalizePreferences, ColoursMustBeHashAndThreeOrSixHexDigits) {
  // The whole text must match: four digits, a missing hash or a trailing space are all refused,
  // with no trimming first. A color that is kept also keeps its letter case.
  const struct {
    const char* sent;
    bool kept;
  } cases[] = {
      {"#ABC", true}, {"#a1b2c3", true}, {"#abcd", false}, {"a1b2c3", false},
      {"#12345G", false}, {"", false},   {"red", false},   {"#a1b2c3 ", false},
  };
  for (const auto& c : cases) {
    Settings s = normalized([&](Settings& x) {
      x.composition.background = c.sent;
      x.composition.page_color = c.sent;
      x.composition.text_color = c.sent;
    });
    // Each of the three fields falls back to its own default, though background and text color
    // happen to share one.
    EXPECT_EQ(s.composition.background, c.kept ? c.sent : "#2b2620") << c.sent;
    EXPECT_EQ(s.composition.page_color, c.kept ? c.sent : "#f7f3ea") << c.sent;
    EXPECT_EQ(s.composition.text_color, c.kept ? c.sent : "#2b2620") << c.sent;
  }
}

TEST(NormalizePreferences, DeviceNameIsTrimmedCleanedAndCut) {
  const std::string seventy(70, 'x');
  const struct {
    std::string sent;
    std::string stored;
  } cases[] = {
      {"  Study laptop  ", "Study laptop"},
      {"Study\tlap\ntop\u0085!", "Studylaptop!"},
      {"a\x7F" "b\u009F" "c\u00A0d", "abc\u00A0d"},
      {seventy, std::string(60, 'x')},
      {std::string(59, 'x') + " yz", std::string(59, 'x') + " "},  // no trimming after the cut
      {"\u00E9" + std::string(64, 'e'), "\u00E9" + std::string(59, 'e')},  // characters, not bytes
  };
  for (const auto& c : cases) {
    EXPECT_EQ(normalized([&](Settings& x) { x.sync.device_name = c.sent; }).sync.device_name, c.stored) << c.sent;
  }
}

TEST(NormalizePreferences, WallpaperNameMustBeAStoredName) {
  // A kept name is "wallpaper-", at least one hex digit in either case, and ".png". The match
  // covers the whole text, so a leading "../" is refused like any other prefix.
  const struct {
    const char* sent;
    bool kept;
  } cases[] = {
      {"", true},
      {"wallpaper-0a1B.png", true},
      {"wallpaper-.png", false},
      {"picture-0a1b.png", false},
      {"wallpaper-0a1g.png", false},
      {"wallpaper-0a1b.gif", false},
      {"../wallpaper-0a1b.png", false},
  };
  for (const auto& c : cases) {
    Settings s = normalized([&](Settings& x) { x.appearance.wallpaper.file = c.sent; });
    EXPECT_EQ(s.appearance.wallpaper.file, c.kept ? c.sent : "") << c.sent;
  }
}

TEST(NormalizePreferences, DefaultProjectDirMustBeAbsolute) {
  // Windows forms are judged by their text, whatever system the test runs on. "\Books" names no
  // drive and "C:Books" has no separator after the colon, so both depend on a current drive or
  // folder and are dropped.
  const struct {
    const char* sent;
    bool kept;
  } cases[] = {
      {"", true},
      {"C:\\Books", true},
      {"d:/Books", true},
      {"\\\\server\\share\\Books", true},
      {"\\\\?\\C:\\Books", true},
      {"/home/writer/Books", true},  // absolute where the program runs
      {"Books", false},
      {"\\Books", false},
      {"C:Books", false},
      {"./Books", false},
  };
  for (const auto& c : cases) {
    Settings s = normalized([&](Settings& x) { x.default_project_dir = c.sent; });
    // A refused path is replaced by the empty text, which is itself accepted, so normalizing a
    // second time changes nothing here.
    EXPECT_EQ(s.default_project_dir, c.kept ? c.sent : "") << c.sent;
  }
}

}  // namespace
}  // namespace wrenmoor
