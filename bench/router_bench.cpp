// The router's share of a call: matching the name and answering, with every
// area's commands registered, for a known argument-less command and for a
// name that is not a command.
#include <benchmark/benchmark.h>

#include "base/worker_pool.h"
#include "bench_app.h"
#include "commands/all_commands.h"
#include "commands/router.h"
#include "platform/dialogs.h"
#include "settings/settings.h"
#include "state/app_state.h"

namespace {

using namespace wrenmoor;

using bench::BenchApp;

void dispatch_named(benchmark::State& bench, const char* name) {
  BenchApp app;
  WorkerPool pool(1);
  AppState state(default_settings());
  CommandRouter router(&state, app, pool);
  register_all_commands(router);
  std::size_t answered = 0;
  for (auto _ : bench) {
    router.dispatch(CommandCall(name, json::Value::object(), [&](Answer a) { answered += a.has_value(); }));
  }
  benchmark::DoNotOptimize(answered);
}

void BM_DispatchKnownCommand(benchmark::State& bench) { dispatch_named(bench, "is_project_dirty"); }
void BM_DispatchUnknownName(benchmark::State& bench) { dispatch_named(bench, "is_project_dirtY"); }

BENCHMARK(BM_DispatchKnownCommand);
BENCHMARK(BM_DispatchUnknownName);

}  // namespace
