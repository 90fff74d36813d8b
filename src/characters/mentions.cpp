#include "characters/mentions.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "base/log.h"
#include "base/lower_case.h"
#include "characters/colours.h"
#include "characters/names.h"
#include "characters/sheets.h"
#include "json/utf8.h"
#include "project/model/binder.h"
#include "project/model/parts_json.h"
#include "project/model/plain_text.h"

namespace wrenmoor {

namespace {

constexpr std::string_view kLogTarget = "wrenmoor_lib::characters::names";

// The name forms of each character, in the order they were registered.
struct NameForms {
  std::vector<std::vector<std::string>> per_character;
  std::unordered_map<std::string, std::size_t> owner;  // name key to character position
};

NameForms register_name_forms(const std::vector<const Document*>& characters) {
  NameForms forms;
  forms.per_character.resize(characters.size());
  std::unordered_set<std::string> seen;
  const auto add = [&](std::size_t position, std::string form, std::string key) {
    forms.owner.emplace(std::move(key), position);
    forms.per_character[position].push_back(std::move(form));
  };

  // Every full name before any alias, so that no alias takes a name.
  for (std::size_t i = 0; i < characters.size(); ++i) {
    std::string full = join_words(characters[i]->title);
    if (full.empty()) continue;
    std::string key = lower_case(full);
    if (seen.insert(key).second) add(i, std::move(full), std::move(key));
  }
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const auto& card = characters[i]->character;
    if (!card || !card->aliases) continue;
    for (std::string& alias : clean_aliases(characters[i]->title, *card->aliases)) {
      std::string key = lower_case(alias);
      if (seen.insert(key).second) add(i, std::move(alias), std::move(key));
    }
  }

  // A short name that two characters would share belongs to neither.
  struct Candidate {
    std::size_t position;
    std::string form;
    std::string key;
  };
  std::vector<Candidate> candidates;
  std::unordered_map<std::string, std::size_t> uses;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const auto& card = characters[i]->character;
    if (card && card->aliases) continue;
    for (std::string& form : derive_short_name(characters[i]->title)) {
      std::string key = lower_case(form);
      ++uses[key];
      candidates.push_back({i, std::move(form), std::move(key)});
    }
  }
  for (Candidate& candidate : candidates) {
    if (uses[candidate.key] != 1 || seen.contains(candidate.key)) continue;
    add(candidate.position, std::move(candidate.form), std::move(candidate.key));
  }
  return forms;
}

// A document that can hold a mention: anything but empty paragraphs.
bool may_mention(const Document& document) {
  return std::any_of(document.content.blocks.begin(), document.content.blocks.end(), [](const Block& block) {
    const auto* paragraph = std::get_if<Paragraph>(&block);
    if (!paragraph) return true;
    return std::any_of(paragraph->spans.begin(), paragraph->spans.end(),
                       [](const Span& span) { return !span.text.empty() || span.image.has_value(); });
  });
}

// The documents searched: below the Manuscript root, without sheets.
std::vector<const Document*> searchable_documents(const Project& project) {
  std::vector<const Document*> documents;
  const std::optional<Uuid> manuscript = find_root(project, DocumentKind::DraftRoot);
  if (!manuscript) return documents;
  for (const Uuid& id : collect_subtree_ids(project.documents, *manuscript)) {
    const Document* document = project.find(id);
    if (document && !document->sheet && may_mention(*document)) documents.push_back(document);
  }
  return documents;
}

AppResult<void> count_in_documents(const Project& project, const NameForms& forms, const MentionSearchLimits& limits,
                                   std::vector<CharacterSummary>& rows) {
  std::vector<std::string> ordered;
  for (const auto& list : forms.per_character) ordered.insert(ordered.end(), list.begin(), list.end());
  if (ordered.empty()) return {};
  sort_names_longest_first(ordered);
  auto search = MentionSearch::build(std::move(ordered), limits);
  if (!search) return std::unexpected(std::move(search.error()));

  std::string text;
  std::vector<MentionMatch> matches;
  std::vector<std::uint32_t> counts(rows.size(), 0);
  std::vector<std::size_t> touched;
  for (const Document* document : searchable_documents(project)) {
    text.clear();
    append_plain_text(text, document->content.blocks);
    if (auto found = search->find_all(text, matches); !found) return found;
    for (const MentionMatch& match : matches) {
      const auto owner = forms.owner.find(name_key(std::string_view(text).substr(match.start, match.end - match.start)));
      // Letters whose case mappings do not go back and forth find texts
      // that are no form of anyone.
      if (owner == forms.owner.end()) continue;
      if (counts[owner->second]++ == 0) touched.push_back(owner->second);
    }
    for (std::size_t position : touched) {
      rows[position].by_document.emplace_back(document->id, counts[position]);
      rows[position].total += counts[position];
      counts[position] = 0;
    }
    touched.clear();
  }
  return {};
}

}  // namespace

void sort_names_longest_first(std::vector<std::string>& forms) {
  std::vector<std::pair<std::size_t, std::string>> sized;
  sized.reserve(forms.size());
  for (std::string& form : forms) sized.emplace_back(code_point_count(form), std::move(form));
  std::stable_sort(sized.begin(), sized.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (std::size_t i = 0; i < forms.size(); ++i) forms[i] = std::move(sized[i].second);
}

AppResult<std::vector<CharacterSummary>> count_character_mentions(const Project& project,
                                                                   const MentionSearchLimits& limits) {
  const std::vector<const Document*> characters = collect_character_sheets(project);
  const std::vector<std::string> colours = assign_default_colours(characters);
  NameForms forms = register_name_forms(characters);

  std::vector<CharacterSummary> rows(characters.size());
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const Document& character = *characters[i];
    CharacterSummary& row = rows[i];
    row.id = character.id;
    row.name = character.title;
    row.color = colours[i];
    row.aliases = effective_aliases(character);
    row.names = forms.per_character[i];
    if (character.character) {
      row.portrait = character.character->portrait;
      row.role = character.character->role;
    }
  }
  // Counts never fail: when the search cannot run, every count is zero.
  if (auto counted = count_in_documents(project, forms, limits, rows); !counted) {
    log::target(kLogTarget).warn("{}", counted.error().text());
    for (CharacterSummary& row : rows) {
      row.total = 0;
      row.by_document.clear();
    }
  }
  return rows;
}

void write_character_summaries(json::Writer& w, const std::vector<CharacterSummary>& rows) {
  const auto texts = [&](const std::vector<std::string>& list) {
    w.begin_array();
    for (const std::string& text : list) w.string(text);
    w.end_array();
  };
  w.begin_array();
  for (const CharacterSummary& row : rows) {
    w.begin_object();
    w.key("id").uuid(row.id);
    w.key("name").string(row.name);
    w.key("color").string(row.color);
    w.key("aliases");
    texts(row.aliases);
    w.key("names");
    texts(row.names);
    serialize_portrait_field(w, row.portrait);
    w.key("role").string(row.role);
    w.key("total").u64(row.total);
    w.key("by_document").begin_object();
    for (const auto& [document, count] : row.by_document) w.key(document.to_string()).u64(count);
    w.end_object();
    w.end_object();
  }
  w.end_array();
}

}  // namespace wrenmoor
