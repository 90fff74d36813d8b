#pragma once
// The command router: exact name matching and the command-handler pattern.
// Each area registers its commands with `register_<area>_commands`; a name
// that is not registered is not a command name.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "commands/args.h"
#include "commands/call.h"

namespace wrenmoor {

struct AppState;
class Dialogs;
class WorkerPool;

// What a command may ask of the running program.
class AppHandle {
 public:
  virtual ~AppHandle() = default;
  virtual Dialogs& dialogs() = 0;
  // Ends the program with `code` once the current call has been answered.
  virtual void exit(int code) = 0;
};

class CommandContext {
 public:
  CommandContext(const CommandCall& call, AppState* state, AppHandle& app)
      : args(call), call_(call), state_(state), app_(app) {}

  const std::string& name() const { return call_.name(); }
  // The registered application state (step one of every command that needs it).
  ArgResult<AppState*> state() const;
  AppHandle& app() const { return app_; }

  Args args;

 private:
  const CommandCall& call_;
  AppState* state_;
  AppHandle& app_;
};

using CommandFn = std::function<Answer(CommandContext&)>;

// The worker pools a job may run on. Jobs of the slow lane (work that may
// run long whatever the caller does) have threads of their own, so they
// never hold up the jobs of the main lane.
enum class PoolLane { Main, Slow };

class CommandRouter {
 public:
  // `state` may be null (then the commands that need it refuse);
  // `pool` serves the commands added with add_on_pool, `slow_pool` those of
  // the slow lane (null: `pool` serves both).
  CommandRouter(AppState* state, AppHandle& app, WorkerPool& pool, WorkerPool* slow_pool = nullptr);

  // A command answered on the calling (window) thread.
  void add(std::string name, CommandFn fn);
  // A command whose body runs as a job on the worker pool and answers when
  // done; later calls may be answered before it.
  void add_on_pool(std::string name, CommandFn fn, PoolLane lane = PoolLane::Main);

  // Runs the named command. False: no command has this name; the call was
  // released without an answer.
  bool route(CommandCall call);

  // route(), answering an unknown name with "Command {} not found".
  void dispatch(CommandCall call);

  bool has(std::string_view name) const;
  // Every registered name, in no particular order.
  std::vector<std::string> names() const;

 private:
  struct Entry {
    CommandFn fn;
    bool on_pool = false;
    PoolLane lane = PoolLane::Main;
  };
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };

  std::unordered_map<std::string, Entry, NameHash, std::equal_to<>> commands_;
  AppState* state_;
  AppHandle& app_;
  WorkerPool& pool_;
  WorkerPool& slow_pool_;
};

// "Command {} not found"
Rejection command_not_found(std::string_view name);

}  // namespace wrenmoor
