#include "commands/router.h"

#include <exception>

#include <fmt/format.h>

#include "base/log.h"
#include "base/worker_pool.h"
#include "json/utf8.h"

namespace wrenmoor {

namespace {

// Long enough for any real name; a name megabytes long is not echoed whole.
constexpr std::size_t kEchoedNameCharacters = 200;

std::string echoed_name(std::string_view name) {
  std::size_t at = 0;
  for (std::size_t count = 0; at < name.size() && count < kEchoedNameCharacters; ++count) next_code_point(name, at);
  if (at >= name.size()) return std::string(name);
  return std::string(name.substr(0, at)) + "…";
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
    call.answer(entry.fn(ctx));
    return true;
  }
  WorkerPool& pool = entry.lane == PoolLane::Slow ? slow_pool_ : pool_;
  pool.submit([fn = entry.fn, call = std::move(call), state = state_, app = &app_]() mutable {
    // A job that ends abnormally still answers its call, with its failure.
    try {
      CommandContext ctx(call, state, *app);
      call.answer(fn(ctx));
    } catch (const std::exception& failure) {
      call.answer(reject(AppError::other(failure.what())));
    }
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
