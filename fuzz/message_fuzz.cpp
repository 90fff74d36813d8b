// Feeds bytes to the call-message parser and routes what parses to probe
// commands shaped like the command table's argument types. Every call must be
// answered exactly once with a valid JSON envelope; nothing may crash or leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/worker_pool.h"
#include "commands/message.h"
#include "commands/router.h"
#include "json/read.h"
#include "json/value.h"

namespace {

using wrenmoor::Answer;
using wrenmoor::CommandContext;

// The probes need neither dialogs nor an exit.
class NoApp : public wrenmoor::AppHandle {
 public:
  // Aborting turns a call that reaches the app into a crash the fuzzer reports.
  wrenmoor::Dialogs& dialogs() override { std::abort(); }
  void exit(int) override { std::abort(); }
};

// Drops the value that was read: success becomes the JSON literal true, failure passes the
// reader's error on.
template <class T>
Answer describe(const wrenmoor::ArgResult<T>& r) {
  if (!r) return std::unexpected(r.error());
  return std::string("true");
}

void add_probe_commands(wrenmoor::CommandRouter& router) {
  // The title is read only once the path has passed; the first failure is the whole answer.
  router.add("probe_text", [](CommandContext& ctx) -> Answer {
    if (auto r = ctx.args.text("path"); !r) return describe(r);
    return describe(ctx.args.optional_text("title"));
  });
  router.add("probe_flag", [](CommandContext& ctx) { return describe(ctx.args.flag("readOnly")); });
  // Three number readers in a row: a bad index hides count and width from this input.
  router.add("probe_numbers", [](CommandContext& ctx) -> Answer {
    if (auto r = ctx.args.optional_int("index"); !r) return describe(r);
    if (auto r = ctx.args.uint("count"); !r) return describe(r);
    return describe(ctx.args.u32("width"));
  });
  router.add("probe_lists", [](CommandContext& ctx) -> Answer {
    if (auto r = ctx.args.texts("words"); !r) return describe(r);
    return describe(ctx.args.optional_texts("ids"));
  });
  router.add("probe_object", [](CommandContext& ctx) -> Answer {
    // Static, so the inner lambda can use the array without capturing it.
    static constexpr std::string_view kFields[] = {"name", "author"};
    return describe(ctx.args.required("args", [](const wrenmoor::json::Value& v) -> wrenmoor::json::Result<std::string> {
      auto r = wrenmoor::json::StructReader::open(v, "ProbeArgs", kFields);
      if (!r) return std::unexpected(r.error());
      return r->required("name", wrenmoor::json::read_string);
    }));
  });
  router.add("probe_state", [](CommandContext& ctx) { return describe(ctx.state()); });
}

// Members are built in declaration order, so app and pool exist before the router that is given
// them, and the router is destroyed first.
struct Fixture {
  Fixture() : router(nullptr, app, pool) { add_probe_commands(router); }
  NoApp app;
  wrenmoor::WorkerPool pool{1};
  wrenmoor::CommandRouter router;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Built on the first input and kept for all later ones, so the pool and the command table are
  // not set up again each time.
  static Fixture fixture;
  auto parsed = wrenmoor::parse_message(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!parsed) return 0;
  std::vector<std::string> envelopes;
  // The responder writes to a local vector by reference, so it must not run after this function
  // returns. The check straight after dispatch likewise needs the answer to be there already.
  auto call = wrenmoor::call_from_message(std::move(*parsed), [&envelopes](Answer a) {
    envelopes.push_back(wrenmoor::answer_envelope(a));
  });
  if (!call) return 0;
  fixture.router.dispatch(std::move(*call));
  // The size is tested first, so front() is never called on an empty vector. No answer, two
  // answers, or one that does not parse all abort.
  if (envelopes.size() != 1 || !wrenmoor::json::parse(envelopes.front())) std::abort();
  return 0;
}
