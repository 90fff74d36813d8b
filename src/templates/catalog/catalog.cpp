/*
 * Holds the built-in project templates as constant tables and turns them into starter documents or
 * JSON. Each template points to an array of starter rows through its own instance of `build_from`,
 * so calling the entry's builder with a new project returns the documents to add, without changing
 * the project. Rows name their parent folder by position, which makes the order of rows part of
 * the data. Lookups and filters hand out pointers into the tables, while the JSON functions copy
 * an entry into a `TemplateInfo` first and write from that.
 */
#include "templates/catalog/catalog.h"

#include "json/members.h"

#include <array>

#include "json/members.h"
#include "json/write.h"
#include "base/log.h"
#include "project/model/binder.h"
#include "project/model/project.h"

namespace wrenmoor {
namespace templates {
namespace {

// Chooses the function that makes the document. It does not choose the place: that comes from the
// row's parent alone, so a Research row has to name `kResearch` itself.
enum class StarterKind { Folder, Text, Research };

// Parent of a starter document: the Manuscript root, the Research root, or a
// folder made earlier by the same builder (its 1-based position).
inline constexpr int kManuscript = 0;
// Zero and below are kept for the roots, so these values cannot clash with a folder's position,
// which starts at 1.
inline constexpr int kResearch = -1;

// One row of a template. The views point at string literals, which last as long as the program, so
// rows can be constants and cost nothing to keep.
struct Starter {
  StarterKind kind;
  std::string_view title;
  // A positive value must name an earlier row: row 4 may use 1 to 3. A later row does not exist
  // yet when the builder indexes its list. Inserting or removing a row means renumbering the
  // parents that point past it.
  int parent;
  // Not used for a folder, whose rows leave it empty.
  std::string_view text;
};

// Finds the root or stops the program with the message in `missing`, so callers can use the id
// without a test.
Uuid root_of_kind(const Project& project, DocumentKind kind, const char* missing) {
  if (auto root = find_root(project, kind)) return *root;
  // Builders only ever see projects fresh from new_project.
  log::fatal(missing);
}

// The array is a template argument rather than a function argument, so each template gets a plain
// function with the same signature, whose address fits in a catalogue entry. The array needs
// static storage for that, which the constants below have.
template <auto& starters>
std::vector<Document> build_from(const Project& project) {
  std::vector<Document> made;
  // An empty template leaves before any root is looked up.
  if (starters.empty()) return made;
  // Looked up for every template with rows, even if none of them sits directly under it.
  const Uuid manuscript = root_of_kind(project, DocumentKind::DraftRoot, "draft root must exist");
  // Looked up only if some row asks for it, so a template without Research rows does not depend on
  // that root being there. The loop stops at the first such row, since one lookup serves them all.
  std::optional<Uuid> research;
  for (const Starter& s : starters) {
    if (s.parent == kResearch) {
      research = root_of_kind(project, DocumentKind::ResearchRoot, "research root must exist");
      break;
    }
  }
  // Each row makes exactly one document, so this is the final size.
  made.reserve(starters.size());
  for (const Starter& s : starters) {
    // Turns the 1-based position into an index: parent 5 reads `made[4]`, the fifth document made.
    // This holds only while every row adds one document; a row that added none would shift all
    // later positions. `research` is set whenever `kResearch` occurs, because the loop above has
    // seen the same rows.
    const Uuid parent = s.parent == kManuscript ? manuscript
                        : s.parent == kResearch ? *research
                                                : made[static_cast<std::size_t>(s.parent - 1)].id;
    // A new kind needs a case here that adds a document, or the positions of the rows after it go
    // wrong.
    switch (s.kind) {
      case StarterKind::Folder:
        made.push_back(new_document(std::string(s.title), DocumentKind::Folder, parent));
        break;
      case StarterKind::Text:
        made.push_back(new_text_document(std::string(s.title), parent, s.text));
        break;
      case StarterKind::Research:
        made.push_back(new_research_document(std::string(s.title), parent, s.text));
        break;
    }
  }
  return made;
}

// Shared by the Blank and Custom templates, which differ only in their catalogue entries.
constexpr std::array<Starter, 0> kNothing{};

// These texts tell the user how the program works, so a change to the binder, the editor, saving
// or the corkboard may call for a change here too.
constexpr std::array<Starter, 4> kGettingStartedGettingStarted{{
    {StarterKind::Text, "Welcome to Wrenmoor", kManuscript, "Welcome to Wrenmoor.\n\nThis sample project walks you through the basics. Select this document in the binder to see its text here in the editor.\n\nTry the inspector on the right to edit the synopsis, notes and metadata."},
    {StarterKind::Text, "Chapter 1 — The Binder", kManuscript, "The binder on the left organises your manuscript.\n\nYou can drag documents to reorder them, nest them inside folders, and right-click to rename, duplicate or delete."},
    {StarterKind::Text, "Chapter 2 — The Editor", kManuscript, "This is the editor. It supports rich text: bold, italic, headings, lists and more. Changes are saved automatically to your .wmr project file."},
    {StarterKind::Research, "Note — Corkboard", kResearch, "Switch to the Corkboard view to see index cards for each chapter. Drag cards to reorder chapters; the binder updates instantly."},
}};
// No folders, so no row depends on the position of another and the rows can be reordered freely.
constexpr std::array<Starter, 4> kGettingStartedWritingBasics{{
    {StarterKind::Text, "Chapter 1", kManuscript, "Chapter 1 begins here."},
    {StarterKind::Text, "Chapter 2", kManuscript, "Chapter 2 continues the story."},
    {StarterKind::Text, "Chapter 3", kManuscript, "Chapter 3 brings it to a close."},
    {StarterKind::Research, "Ideas", kResearch, "Jot down ideas as they come."},
}};
// One text in the Manuscript against three in Research, the reverse of the usual weight.
constexpr std::array<Starter, 4> kGettingStartedResearchAndNotes{{
    {StarterKind::Text, "Overview", kManuscript, "A short overview of the project."},
    {StarterKind::Research, "Note 1", kResearch, "First research note."},
    {StarterKind::Research, "Note 2", kResearch, "Second research note."},
    {StarterKind::Research, "References", kResearch, "Collect bibliographic references here."},
}};
// Part One is row 1 and Part Two row 5. A chapter and its scenes are siblings under their part:
// Scene 1.1 names 1, the part, and not 2, the chapter. A third scene added to Part One would make
// Part Two row 6, and both its children would have to name 6.
constexpr std::array<Starter, 7> kGettingStartedProjectOrganization{{
    {StarterKind::Folder, "Part One", kManuscript, ""},
    {StarterKind::Text, "Chapter 1", 1, "Opening chapter of Part One."},
    {StarterKind::Text, "Scene 1.1", 1, "First scene."},
    {StarterKind::Text, "Scene 1.2", 1, "Second scene."},
    {StarterKind::Folder, "Part Two", kManuscript, ""},
    {StarterKind::Text, "Chapter 2", 5, "Opening chapter of Part Two."},
    {StarterKind::Text, "Scene 2.1", 5, "First scene of Part Two."},
}};
// The folder comes first, so the three chapters name 1. The Research rows follow the folder's
// children and can be added to without touching any position.
constexpr std::array<Starter, 7> kFictionNovel{{
    {StarterKind::Folder, "Chapters", kManuscript, ""},
    {StarterKind::Text, "Chapter 1", 1, ""},
    {StarterKind::Text, "Chapter 2", 1, ""},
    {StarterKind::Text, "Chapter 3", 1, ""},
    {StarterKind::Research, "Characters", kResearch, "Character profiles."},
    {StarterKind::Research, "Settings", kResearch, "Setting descriptions."},
    {StarterKind::Research, "Plot", kResearch, "Plot outline and beats."},
}};
// The one array with folders inside folders. Part One is row 1 and its Chapters folder row 2, so
// the first two chapters name 2; Part Two is row 5 and its own Chapters folder row 6. The two
// Chapters folders share a title, which does no harm because parents are found by position.
constexpr std::array<Starter, 8> kFictionNovelWithParts{{
    {StarterKind::Folder, "Part One", kManuscript, ""},
    {StarterKind::Folder, "Chapters", 1, ""},
    {StarterKind::Text, "Chapter 1", 2, ""},
    {StarterKind::Text, "Chapter 2", 2, ""},
    {StarterKind::Folder, "Part Two", kManuscript, ""},
    {StarterKind::Folder, "Chapters", 5, ""},
    {StarterKind::Text, "Chapter 1", 6, ""},
    {StarterKind::Text, "Chapter 2", 6, ""},
}};
// One text for the whole story and one empty note, with no folder between them and the roots.
constexpr std::array<Starter, 2> kFictionShortStory{{
    {StarterKind::Text, "Short Story", kManuscript, ""},
    {StarterKind::Research, "Notes", kResearch, ""},
}};
// Book One is row 1 and Book Two row 3. Both hold a Chapter 1, told apart only by the parent they
// name. A second chapter in Book One would move Book Two to row 4.
constexpr std::array<Starter, 5> kFictionSeries{{
    {StarterKind::Folder, "Book One", kManuscript, ""},
    {StarterKind::Text, "Chapter 1", 1, ""},
    {StarterKind::Folder, "Book Two", kManuscript, ""},
    {StarterKind::Text, "Chapter 1", 3, ""},
    {StarterKind::Research, "Series Bible", kResearch, "Continuity tracking across books."},
}};
// Same Manuscript as the mystery and character-driven templates: a folder at row 1 with two
// chapters. Only the Research rows differ.
constexpr std::array<Starter, 7> kFictionFantasyNovel{{
    {StarterKind::Folder, "Chapters", kManuscript, ""},
    {StarterKind::Text, "Chapter 1", 1, ""},
    {StarterKind::Text, "Chapter 2", 1, ""},
    {StarterKind::Research, "World", kResearch, "World-building notes."},
    {StarterKind::Research, "Magic System", kResearch, "Rules and limits of magic."},
    {StarterKind::Research, "Characters", kResearch, "Character profiles."},
    {StarterKind::Research, "Timeline", kResearch, "Chronology of events."},
}};
// Research rows are texts placed directly under the Research root; none of them is a folder.
constexpr std::array<Starter, 7> kFictionMysteryThriller{{
    {StarterKind::Folder, "Chapters", kManuscript, ""},
    {StarterKind::Text, "Chapter 1", 1, ""},
    {StarterKind::Text, "Chapter 2", 1, ""},
    {StarterKind::Research, "Suspects", kResearch, "Suspect profiles and motives."},
    {StarterKind::Research, "Clues", kResearch, "Clues and reveals."},
    {StarterKind::Research, "Red Herrings", kResearch, "Misdirections."},
    {StarterKind::Research, "Timeline", kResearch, "When things happened."},
}};
// The chapters name row 1, and the three Research rows stand apart from it.
constexpr std::array<Starter, 6> kFictionCharacterDriven{{
    {StarterKind::Folder, "Chapters", kManuscript, ""},
    {StarterKind::Text, "Chapter 1", 1, ""},
    {StarterKind::Text, "Chapter 2", 1, ""},
    {StarterKind::Research, "Character Arcs", kResearch, "Arcs for each major character."},
    {StarterKind::Research, "Relationships", kResearch, "Relationship map."},
    {StarterKind::Research, "Voice", kResearch, "Voice and dialogue notes."},
}};
// The Introduction takes row 1, so the folder is row 2 and the chapters name 2. The Conclusion
// comes after them but goes back to the Manuscript root, because nesting follows the parent value
// and not the row before.
constexpr std::array<Starter, 7> kNonFictionGeneral{{
    {StarterKind::Text, "Introduction", kManuscript, ""},
    {StarterKind::Folder, "Chapters", kManuscript, ""},
    {StarterKind::Text, "Chapter 1", 2, ""},
    {StarterKind::Text, "Chapter 2", 2, ""},
    {StarterKind::Text, "Conclusion", kManuscript, ""},
    {StarterKind::Research, "Sources", kResearch, ""},
    {StarterKind::Research, "Notes", kResearch, ""},
}};
// Four of the five rows go to Research, and no position is used.
constexpr std::array<Starter, 5> kNonFictionResearchProject{{
    {StarterKind::Text, "Overview", kManuscript, ""},
    {StarterKind::Research, "Literature Review", kResearch, ""},
    {StarterKind::Research, "Methodology", kResearch, ""},
    {StarterKind::Research, "Data", kResearch, ""},
    {StarterKind::Research, "References", kResearch, ""},
}};
// The essay's sections are separate texts side by side under the Manuscript root.
constexpr std::array<Starter, 5> kNonFictionAcademicEssay{{
    {StarterKind::Text, "Abstract", kManuscript, ""},
    {StarterKind::Text, "Introduction", kManuscript, ""},
    {StarterKind::Text, "Body", kManuscript, ""},
    {StarterKind::Text, "Conclusion", kManuscript, ""},
    {StarterKind::Research, "References", kResearch, ""},
}};
// Folders stand at rows 1, 4 and 8. The Conclusion at row 7 lies between two folders but belongs
// to neither, and Appendix A names 8. Another chapter after Chapter 2 would move Appendices to row
// 9 and its child's parent with it.
constexpr std::array<Starter, 11> kNonFictionThesis{{
    {StarterKind::Folder, "Front Matter", kManuscript, ""},
    {StarterKind::Text, "Title Page", 1, ""},
    {StarterKind::Text, "Abstract", 1, ""},
    {StarterKind::Folder, "Chapters", kManuscript, ""},
    {StarterKind::Text, "Chapter 1", 4, ""},
    {StarterKind::Text, "Chapter 2", 4, ""},
    {StarterKind::Text, "Conclusion", kManuscript, ""},
    {StarterKind::Folder, "Appendices", kManuscript, ""},
    {StarterKind::Text, "Appendix A", 8, ""},
    {StarterKind::Research, "Literature Review", kResearch, ""},
    {StarterKind::Research, "References", kResearch, ""},
}};
// The periods of the life are plain texts under the Manuscript root, not folders.
constexpr std::array<Starter, 6> kNonFictionBiography{{
    {StarterKind::Text, "Early Life", kManuscript, ""},
    {StarterKind::Text, "Career", kManuscript, ""},
    {StarterKind::Text, "Later Years", kManuscript, ""},
    {StarterKind::Text, "Legacy", kManuscript, ""},
    {StarterKind::Research, "Sources", kResearch, ""},
    {StarterKind::Research, "Timeline", kResearch, ""},
}};
// Both themes name the folder at row 1.
constexpr std::array<Starter, 5> kNonFictionMemoir{{
    {StarterKind::Folder, "Themes", kManuscript, ""},
    {StarterKind::Text, "Theme 1", 1, ""},
    {StarterKind::Text, "Theme 2", 1, ""},
    {StarterKind::Research, "Memories", kResearch, ""},
    {StarterKind::Research, "Photographs", kResearch, ""},
}};
// The Introduction pushes Framework to row 2 and its two principles push Case Studies to row 5,
// which is the parent Case Study 1 names.
constexpr std::array<Starter, 8> kNonFictionBusinessBook{{
    {StarterKind::Text, "Introduction", kManuscript, ""},
    {StarterKind::Folder, "Framework", kManuscript, ""},
    {StarterKind::Text, "Principle 1", 2, ""},
    {StarterKind::Text, "Principle 2", 2, ""},
    {StarterKind::Folder, "Case Studies", kManuscript, ""},
    {StarterKind::Text, "Case Study 1", 5, ""},
    {StarterKind::Research, "Data", kResearch, ""},
    {StarterKind::Research, "Citations", kResearch, ""},
}};
// A single text with two Research rows, so no positions are involved.
constexpr std::array<Starter, 3> kNonFictionArticleReport{{
    {StarterKind::Text, "Article", kManuscript, ""},
    {StarterKind::Research, "Notes", kResearch, ""},
    {StarterKind::Research, "Sources", kResearch, ""},
}};
// Each act takes three rows, itself and two scenes, which puts the acts at rows 1, 4 and 7. Scene
// titles start again in every act.
constexpr std::array<Starter, 11> kScriptwritingScreenplay{{
    {StarterKind::Folder, "Act One", kManuscript, ""},
    {StarterKind::Text, "Scene 1", 1, ""},
    {StarterKind::Text, "Scene 2", 1, ""},
    {StarterKind::Folder, "Act Two", kManuscript, ""},
    {StarterKind::Text, "Scene 1", 4, ""},
    {StarterKind::Text, "Scene 2", 4, ""},
    {StarterKind::Folder, "Act Three", kManuscript, ""},
    {StarterKind::Text, "Scene 1", 7, ""},
    {StarterKind::Text, "Scene 2", 7, ""},
    {StarterKind::Research, "Characters", kResearch, ""},
    {StarterKind::Research, "Locations", kResearch, ""},
}};
// With one scene an act takes two rows, so the acts are at 1 and 3.
constexpr std::array<Starter, 6> kScriptwritingStagePlay{{
    {StarterKind::Folder, "Act One", kManuscript, ""},
    {StarterKind::Text, "Scene 1", 1, ""},
    {StarterKind::Folder, "Act Two", kManuscript, ""},
    {StarterKind::Text, "Scene 1", 3, ""},
    {StarterKind::Research, "Cast", kResearch, ""},
    {StarterKind::Research, "Stage Directions", kResearch, ""},
}};
// The Teaser at row 1 shifts the acts to the even rows 2, 4, 6 and 8, each followed by its one
// scene. The Tag at row 10 returns to the Manuscript root.
constexpr std::array<Starter, 12> kScriptwritingTelevision{{
    {StarterKind::Text, "Teaser", kManuscript, ""},
    {StarterKind::Folder, "Act One", kManuscript, ""},
    {StarterKind::Text, "Scene 1", 2, ""},
    {StarterKind::Folder, "Act Two", kManuscript, ""},
    {StarterKind::Text, "Scene 1", 4, ""},
    {StarterKind::Folder, "Act Three", kManuscript, ""},
    {StarterKind::Text, "Scene 1", 6, ""},
    {StarterKind::Folder, "Act Four", kManuscript, ""},
    {StarterKind::Text, "Scene 1", 8, ""},
    {StarterKind::Text, "Tag", kManuscript, ""},
    {StarterKind::Research, "Series Bible", kResearch, ""},
    {StarterKind::Research, "Cast", kResearch, ""},
}};
// The whole script is one text; the other two rows are Research.
constexpr std::array<Starter, 3> kScriptwritingShortFilm{{
    {StarterKind::Text, "Script", kManuscript, ""},
    {StarterKind::Research, "Notes", kResearch, ""},
    {StarterKind::Research, "Look Book", kResearch, ""},
}};
// Episodes are texts directly under the Manuscript root, with no folder per episode.
constexpr std::array<Starter, 4> kScriptwritingAudioDrama{{
    {StarterKind::Text, "Episode 1", kManuscript, ""},
    {StarterKind::Text, "Episode 2", kManuscript, ""},
    {StarterKind::Research, "Sound Cues", kResearch, ""},
    {StarterKind::Research, "Cast", kResearch, ""},
}};
// The entries sit directly in the Months folder at row 1; there is no folder for a single month.
constexpr std::array<Starter, 4> kMiscJournal{{
    {StarterKind::Folder, "Months", kManuscript, ""},
    {StarterKind::Text, "Entry 1", 1, ""},
    {StarterKind::Text, "Entry 2", 1, ""},
    {StarterKind::Research, "Reflections", kResearch, ""},
}};
// Without a Research row, the builder never looks for the Research root here.
constexpr std::array<Starter, 3> kMiscPersonalNotebook{{
    {StarterKind::Folder, "Topics", kManuscript, ""},
    {StarterKind::Text, "Note 1", 1, ""},
    {StarterKind::Text, "Note 2", 1, ""},
}};
// Both pieces name the folder at row 1.
constexpr std::array<Starter, 5> kMiscCreativeCollection{{
    {StarterKind::Folder, "Pieces", kManuscript, ""},
    {StarterKind::Text, "Piece 1", 1, ""},
    {StarterKind::Text, "Piece 2", 1, ""},
    {StarterKind::Research, "Prompts", kResearch, ""},
    {StarterKind::Research, "Inspirations", kResearch, ""},
}};
// The Overview comes first, so the sections name the folder at row 2, while the Appendix goes to
// the Manuscript root.
constexpr std::array<Starter, 6> kMiscDocumentation{{
    {StarterKind::Text, "Overview", kManuscript, ""},
    {StarterKind::Folder, "Sections", kManuscript, ""},
    {StarterKind::Text, "Section 1", 2, ""},
    {StarterKind::Text, "Section 2", 2, ""},
    {StarterKind::Text, "Appendix", kManuscript, ""},
    {StarterKind::Research, "Style Guide", kResearch, ""},
}};

// The order here is the order in the JSON list. No entry carries the category "all";
// `filter_templates` gives it its meaning. Every other id has to match the category text of the
// entries exactly.
constexpr std::array<TemplateCategory, 7> kCategories{{
    {"getting-started", "Getting Started", "Templates and sample projects that introduce Wrenmoor."},
    {"all", "All", "Every template available in Wrenmoor."},
    {"blank", "Blank", "A single empty project with no preset structure."},
    {"fiction", "Fiction", "Templates for novels, novellas, short stories and series."},
    {"non-fiction", "Non-Fiction", "Templates for essays, theses, biographies, reports and more."},
    {"scriptwriting", "Scriptwriting", "Templates for screenplays, stage plays, TV scripts and audio."},
    {"miscellaneous", "Miscellaneous", "Journals, notebooks, collections, documentation and custom."},
}};

// Entries are listed and searched in this order. The text before the slash in an id is not what
// places it: "misc/journal" belongs to "miscellaneous" by its third member. The last member is set
// by hand and must agree with the array: it is false for the two entries built from `kNothing`.
// The size is part of the type, so a new entry means raising 30; too high a number would leave
// blank entries at the end.
constexpr std::array<TemplateEntry, 30> kCatalog{{
    {"getting-started/getting-started", "Getting Started", "getting-started",
     "A guided tour of Wrenmoor with sample chapters.",
     "Walks you through the binder, the editor, the inspector and the corkboard using a small sample manuscript. Recommended for first-time users.",
     &build_from<kGettingStartedGettingStarted>, true},
    {"getting-started/writing-basics", "Writing Basics", "getting-started",
     "A minimal project that demonstrates chapters and notes.",
     "Three short chapters and a Research note. Perfect for trying out the editor without committing to a full template.",
     &build_from<kGettingStartedWritingBasics>, true},
    {"getting-started/research-and-notes", "Research and Notes", "getting-started",
     "A project focused on the Research folder.",
     "Shows how to collect notes, references and clippings alongside a manuscript.",
     &build_from<kGettingStartedResearchAndNotes>, true},
    {"getting-started/project-organization", "Project Organization", "getting-started",
     "Demonstrates parts, chapters and scenes.",
     "A two-part structure with chapters and scenes under each part. Useful for understanding how the binder nests documents.",
     &build_from<kGettingStartedProjectOrganization>, true},
    {"blank/blank", "Blank", "blank",
     "A completely empty project.",
     "Starts with an empty Manuscript, an empty Research folder and an empty Trash. Add your own documents and folders freely.",
     &build_from<kNothing>, false},
    {"fiction/novel", "Novel", "fiction",
     "Chapters and scenes for a standalone novel.",
     "Manuscript contains a Chapters folder with three starter chapters, each holding a scene. Research folder includes Characters, Settings and Plot notes.",
     &build_from<kFictionNovel>, true},
    {"fiction/novel-with-parts", "Novel with Parts", "fiction",
     "A novel structured into Parts, each with chapters.",
     "Two Parts, each containing a Chapters folder with starter chapters. Useful for longer works divided into movements.",
     &build_from<kFictionNovelWithParts>, true},
    {"fiction/short-story", "Short Story", "fiction",
     "A single-document manuscript for short works.",
     "One document under Manuscript, plus a minimal Research folder. Ideal for stories under ~7,500 words.",
     &build_from<kFictionShortStory>, true},
    {"fiction/series", "Series", "fiction",
     "A series bible with one book folder per volume.",
     "Manuscript contains a Book folder per volume. Research holds a Series Bible document for continuity tracking.",
     &build_from<kFictionSeries>, true},
    {"fiction/fantasy-novel", "Fantasy Novel", "fiction",
     "Novel template with world-building research sections.",
     "Chapters plus dedicated Research folders for World, Magic System, Characters and Timeline.",
     &build_from<kFictionFantasyNovel>, true},
    {"fiction/mystery-thriller", "Mystery or Thriller", "fiction",
     "Novel template with clues and timeline research.",
     "Chapters plus Research folders for Suspects, Clues, Red Herrings and a Timeline.",
     &build_from<kFictionMysteryThriller>, true},
    {"fiction/character-driven", "Character-Driven Fiction", "fiction",
     "Novel template centred on character arcs.",
     "Chapters plus Research folders for Character Arcs, Relationships and Voice.",
     &build_from<kFictionCharacterDriven>, true},
    {"non-fiction/general", "General Non-Fiction", "non-fiction",
     "Introduction, chapters and conclusion.",
     "Manuscript has Introduction, Chapters folder and Conclusion. Research has Sources and Notes.",
     &build_from<kNonFictionGeneral>, true},
    {"non-fiction/research-project", "Research Project", "non-fiction",
     "Heavy on research, light on structure.",
     "Manuscript has a single Overview document. Research is pre-populated with Literature Review, Methodology, Data and References.",
     &build_from<kNonFictionResearchProject>, true},
    {"non-fiction/academic-essay", "Academic Essay", "non-fiction",
     "A structured essay with abstract and references.",
     "Manuscript contains Abstract, Introduction, Body and Conclusion. Research has References.",
     &build_from<kNonFictionAcademicEssay>, true},
    {"non-fiction/thesis", "Thesis or Dissertation", "non-fiction",
     "Long-form academic work with chapters and appendices.",
     "Manuscript has Front Matter, Chapters, Conclusion and Appendices. Research holds Literature Review and References.",
     &build_from<kNonFictionThesis>, true},
    {"non-fiction/biography", "Biography", "non-fiction",
     "A life story organised by periods.",
     "Manuscript has Early Life, Career, Later Years and Legacy. Research has Sources and Timeline.",
     &build_from<kNonFictionBiography>, true},
    {"non-fiction/memoir", "Memoir", "non-fiction",
     "Personal essays grouped by theme.",
     "Manuscript has Themes folder with starter essays. Research has Memories and Photographs placeholders.",
     &build_from<kNonFictionMemoir>, true},
    {"non-fiction/business-book", "Business Book", "non-fiction",
     "Framework-driven business book structure.",
     "Manuscript has Introduction, Framework chapters and Case Studies. Research has Data and Citations.",
     &build_from<kNonFictionBusinessBook>, true},
    {"non-fiction/article-report", "Article or Report", "non-fiction",
     "A short, single-purpose document with notes.",
     "Manuscript has a single Article document. Research has Notes and Sources.",
     &build_from<kNonFictionArticleReport>, true},
    {"scriptwriting/screenplay", "Screenplay", "scriptwriting",
     "Feature screenplay with acts and scenes.",
     "Manuscript has Act folders with Scene documents. Research has Characters and Locations.",
     &build_from<kScriptwritingScreenplay>, true},
    {"scriptwriting/stage-play", "Stage Play", "scriptwriting",
     "Acts and scenes for the stage.",
     "Manuscript has Act folders with Scene documents. Research has Cast and Stage Directions.",
     &build_from<kScriptwritingStagePlay>, true},
    {"scriptwriting/television", "Television Script", "scriptwriting",
     "An episode teleplay broken into acts.",
     "Manuscript has Teaser, Act folders and Tag. Research has Series Bible and Cast.",
     &build_from<kScriptwritingTelevision>, true},
    {"scriptwriting/short-film", "Short Film", "scriptwriting",
     "A single short script with notes.",
     "Manuscript has a single Script document. Research has Notes and Look Book.",
     &build_from<kScriptwritingShortFilm>, true},
    {"scriptwriting/audio-drama", "Audio Drama", "scriptwriting",
     "An audio play with episodes and cues.",
     "Manuscript has Episode documents. Research has Sound Cues and Cast.",
     &build_from<kScriptwritingAudioDrama>, true},
    {"misc/journal", "Journal", "miscellaneous",
     "Dated entries grouped by month.",
     "Manuscript has a Months folder with starter entries. Research has Reflections.",
     &build_from<kMiscJournal>, true},
    {"misc/personal-notebook", "Personal Notebook", "miscellaneous",
     "Free-form notes organised by topic.",
     "Manuscript has a Topics folder with starter notes. Research is empty.",
     &build_from<kMiscPersonalNotebook>, true},
    {"misc/creative-collection", "Creative Writing Collection", "miscellaneous",
     "A collection of standalone pieces.",
     "Manuscript has a Pieces folder with starter works. Research has Prompts and Inspirations.",
     &build_from<kMiscCreativeCollection>, true},
    {"misc/documentation", "Documentation Project", "miscellaneous",
     "Technical documentation with sections.",
     "Manuscript has Overview, Sections and Appendix. Research has Style Guide.",
     &build_from<kMiscDocumentation>, true},
    {"misc/custom", "Custom Project", "miscellaneous",
     "A blank project labelled as custom.",
     "Equivalent to the Blank template but tagged as custom. Add your own structure.",
     &build_from<kNothing>, false},
}};

}  // namespace

// Both spans look straight into constant tables, so they stay valid for the life of the program
// and nothing is copied.
std::span<const TemplateCategory> template_categories() { return kCategories; }
std::span<const TemplateEntry> template_catalog() { return kCatalog; }

// Exact match, with "all" found like any other category. Null means the id is unknown.
const TemplateCategory* find_template_category(std::string_view id) {
  for (const auto& category : kCategories) {
    if (category.id == id) return &category;
  }
  return nullptr;
}

// The pointers lead into the catalogue and keep its order. An unknown category gives an empty
// list, not an error, so a caller that must tell the two apart checks the id first.
std::vector<const TemplateEntry*> filter_templates(std::string_view category) {
  std::vector<const TemplateEntry*> out;
  for (const auto& entry : kCatalog) {
    // "all" leaves out the introductory samples: of the 30 entries 4 are "getting-started", so it
    // yields 26, while "blank" yields 1.
    const bool wanted = category == "all" ? entry.category != "getting-started" : entry.category == category;
    if (wanted) out.push_back(&entry);
  }
  return out;
}

// Copies the views into strings, so the result stands on its own. The builder is left out, as it
// has no place in a description.
TemplateInfo template_info_from_entry(const TemplateEntry& entry) {
  return {std::string(entry.id), std::string(entry.name), std::string(entry.category),
          std::string(entry.summary), std::string(entry.description), entry.has_starter_content};
}

AppResult<TemplateInfo> find_template(std::string_view id) {
  // Qualified on purpose: inside this namespace the bare name means this very function, which
  // hides the model's lookup. The lookup answers with null, turned here into an error that names
  // the id.
  if (const TemplateEntry* entry = wrenmoor::find_template(id)) return template_info_from_entry(*entry);
  return std::unexpected(AppError::template_not_found(std::string(id)));
}

namespace {

// What the page receives of a template and a category, listed once.
constexpr auto kInfoMembers = [](auto& m, auto& info) {
  // The names shift on the way out: the short `summary` is sent as "description" and the long
  // `description` as "preview". Swapping them to match the member names would change what the page
  // shows.
  m.text("id", info.id)
      .text("name", info.name)
      .text("category", info.category)
      .text("description", info.summary)
      .text("preview", info.description)
      .flag("has_starter_content", info.has_starter_content);
};

// Used for a single template and for a list alike, so the two cannot differ in shape.
void write_info(json::Writer& w, const TemplateInfo& info) { json::write_members(info, w, kInfoMembers); }

}  // namespace

// A bare object, the same as one element of the array that `serialize_templates_of` writes.
std::string serialize_template_info(const TemplateInfo& info) {
  std::string out;
  json::Writer w(out);
  write_info(w, info);
  return out;
}

std::string serialize_categories() {
  std::string out;
  json::Writer w(out);
  w.begin_array();
  for (const auto& c : kCategories) {
    // A category's name is sent under the key "label", unlike a template's, which keeps "name".
    w.begin_object().key("id").string(c.id).key("label").string(c.name).key("description").string(c.description);
    w.end_object();
  }
  w.end_array();
  return out;
}

AppResult<std::string> serialize_templates_of(std::string_view category) {
  // Checked before filtering, because the filter alone cannot tell an unknown category from one
  // without templates. The error is the same kind as for a missing template, with the category in
  // its text.
  if (!find_template_category(category)) {
    return std::unexpected(AppError::template_not_found("unknown category: " + std::string(category)));
  }
  std::string out;
  json::Writer w(out);
  w.begin_array();
  // Each entry is copied into a temporary that lasts until its object has been written.
  for (const TemplateEntry* entry : filter_templates(category)) write_info(w, template_info_from_entry(*entry));
  w.end_array();
  return out;
}

}  // namespace templates

// The model's lookup for project creation: exact, case-sensitive, in order.
const TemplateEntry* find_template(std::string_view id) {
  // Looks through the whole catalogue, the samples included, which the "all" list leaves out. The
  // pointer leads into the constant table, so the caller does not own it; null means no entry has
  // that id.
  for (const auto& entry : templates::kCatalog) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

}  // namespace wrenmoor
