#include "commands/router.h"

#include <exception>
#include <new>

#include <fmt/format.h>

#include "base/log.h"
#include "base/worker_pool.h"
#include "json/utf8.h"

namespace wrenmoor {

namespace {

// A name megabytes long is not echoed whole.
std::string echoed_name(std::string_view name) { return echoed(name); }

// A command that throws (out of memory, most likely) answers with its
// failure; the window and the unsaved work it holds stay.
Answer failed(std::string_view name, const std::exception* failure) {
  if (failure && dynamic_cast<const std::bad_alloc*>(failure)) {
    log::target("wrenmoor_lib::commands").error("`{}` ran out of memory", echoed_name(name));
    return reject(AppError::other("not enough memory to finish this command"));
  }
  const std::string what = failure ? failure->what() : "the command failed";
  log::target("wrenmoor_lib::commands").error("`{}` failed: {}", echoed_name(name), what);
  return reject(AppError::other(what));
}

Answer run_guarded(const CommandFn& fn, CommandContext& ctx) {
  try {
    return fn(ctx);
  } catch (const std::exception& failure) {
    return failed(ctx.name(), &failure);
  } catch (...) {
    return failed(ctx.name(), nullptr);
  }
}

}  // namespace

Rejection command_not_found(std::string_view name) {
  return Rejection::text(fmt::format("Command {} not found", echoed_name(name)));
}

ArgResult<AppState*> CommandContext::state() const {
  if (!state_) {
    return std::unexpected(
        Rejection::text(fmt::format("the application state is not available to command `{}`", call_.name())));
  }
  return state_;
}

CommandRouter::CommandRouter(AppState* state, AppHandle& app, WorkerPool& pool, WorkerPool* slow_pool)
    : state_(state), app_(app), pool_(pool), slow_pool_(slow_pool ? *slow_pool : pool) {}

void CommandRouter::add(std::string name, CommandFn fn) {
  if (!commands_.emplace(std::move(name), Entry{std::move(fn), false}).second) {
    log::fatal("a command name was registered twice");
  }
}

void CommandRouter::add_on_pool(std::string name, CommandFn fn, PoolLane lane) {
  if (!commands_.emplace(std::move(name), Entry{std::move(fn), true, lane}).second) {
    log::fatal("a command name was registered twice");
  }
}

bool CommandRouter::has(std::string_view name) const { return commands_.find(name) != commands_.end(); }

std::vector<std::string> CommandRouter::names() const {
  std::vector<std::string> out;
  out.reserve(commands_.size());
  for (const auto& [name, entry] : commands_) out.push_back(name);
  return out;
}

bool CommandRouter::route(CommandCall call) {
  auto it = commands_.find(std::string_view(call.name()));
  if (it == commands_.end()) return false;
  const Entry& entry = it->second;
  if (!entry.on_pool) {
    CommandContext ctx(call, state_, app_);
    call.answer(run_guarded(entry.fn, ctx));
    return true;
  }
  WorkerPool& pool = entry.lane == PoolLane::Slow ? slow_pool_ : pool_;
  pool.submit([fn = entry.fn, call = std::move(call), state = state_, app = &app_]() mutable {
    // A job that ends abnormally still answers its call, with its failure.
    CommandContext ctx(call, state, *app);
    call.answer(run_guarded(fn, ctx));
  });
  return true;
}

void CommandRouter::dispatch(CommandCall call) {
  if (!has(call.name())) {
    call.answer(std::unexpected(command_not_found(call.name())));
    return;
  }
  route(std::move(call));
}

}  // namespace wrenmoor
