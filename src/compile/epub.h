#pragma once
// The EPUB writer: an EPUB 3 book (with an NCX for older readers) built in
// memory, one XHTML file per chapter.
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "compile/job.h"

namespace wrenmoor {

struct EpubChapter {
  std::string title;  // the chapter's title as given (possibly blank)
  std::string body;
};

// The book's bytes, or the archive writer's failure.
AppResult<std::string> write_epub(const CompileJob& job);

// The chapters of the job: a new one at every chapter title, the first one
// titled with the book when the manuscript does not open with a chapter.
std::vector<EpubChapter> epub_chapters(const CompileJob& job);

// The name of chapter `number`: its title, or "Chapter n" when that is
// blank; and that name escaped, as the contents list it.
std::string epub_chapter_name(const EpubChapter& chapter, std::size_t number);
std::string epub_chapter_label(const EpubChapter& chapter, std::size_t number);

std::string xhtml_page(std::string_view title, std::string_view language, std::string_view body);
std::string epub_nav_document(const CompileJob& job, const std::vector<EpubChapter>& chapters);
std::string epub_ncx(const CompileJob& job, const std::vector<EpubChapter>& chapters);
// `modified` is the "dcterms:modified" stamp, "YYYY-MM-DDTHH:MM:SSZ".
std::string epub_package_document(const CompileJob& job, const std::vector<EpubChapter>& chapters,
                                  std::string_view modified);

}  // namespace wrenmoor
