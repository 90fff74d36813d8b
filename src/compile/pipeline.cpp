/*
 * Turns a project and a request into the bytes of one output file. build_compile_job prepares the
 * job, and its failure is passed up before any writer runs; otherwise the format picks the writer.
 */
#include "compile/pipeline.h"

#include "compile/docx/writer.h"
#include "compile/epub.h"
#include "compile/pdf/writer.h"
#include "compile/text/markdown.h"
#include "compile/text/plain_text.h"
#include "compile/web_page.h"

namespace wrenmoor {

AppResult<std::string> write_compiled(const CompileJob& job, CompileFormat format) {
  switch (format) {
    case CompileFormat::Txt: return write_plain_text(job);
    case CompileFormat::Markdown: return write_markdown(job);
    case CompileFormat::Html: return write_web_page(job);
    case CompileFormat::Epub: return write_epub(job);
    case CompileFormat::Docx: return write_docx(job);
    case CompileFormat::Pdf: return write_pdf(job, Timestamp::now());
  }
  // Each enumerator returns above, so only a value cast from outside the enum gets here.
  return std::unexpected(AppError::other("unknown compile format"));
}

AppResult<std::string> compile_manuscript(const Project& project, const CompileRequest& request) {
  auto job = build_compile_job(project, request);
  if (!job) return std::unexpected(std::move(job.error()));
  return write_compiled(*job, request.format);
}

}  // namespace wrenmoor
