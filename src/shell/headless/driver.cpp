/*
 * Feeds command lines to the core and writes the answers in input order, even if calls finish in
 * another order. A line that gets an answer reserves a slot, and answer_slot writes from the front
 * only as far as answers are present. mutex_ guards the slots and the output.
 */
#include "shell/headless/driver.h"

#include "commands/message.h"
#include "json/write.h"
#include "base/app_info.h"

namespace wrenmoor {

void HeadlessApp::exit(int code) {
  {
    std::lock_guard lock(mutex_);
    exit_code_ = code;
  }
  // Called after the lock is released, so the callback may use exit_requested without deadlocking.
  if (on_exit) on_exit(code);
}

std::optional<int> HeadlessApp::exit_requested() const {
  std::lock_guard lock(mutex_);
  return exit_code_;
}

LineDriver::LineDriver(Core& core, HeadlessApp& app, std::ostream& out) : core_(core), app_(app), out_(out) {}

static std::string error_line(std::string_view text) {
  std::string line = "{\"err\":";
  json::append_escaped(line, text);
  line += '}';
  return line;
}

void LineDriver::answer_slot(std::uint64_t index, std::string line) {
  std::lock_guard lock(mutex_);
  // Indexes count from the start of the run, and first_slot_ is the front's. With slots 0 to 2
  // open, answer 2 waits; answer 0 is written at once, and answer 1 then releases both 1 and 2.
  slots_[index - first_slot_] = std::move(line);
  while (!slots_.empty() && slots_.front()) {
    out_ << *slots_.front() << '\n';
    slots_.pop_front();
    ++first_slot_;
  }
  out_.flush();
  if (slots_.empty()) settled_.notify_all();
}

void LineDriver::write_line(std::string line) {
  std::uint64_t index;
  {
    // The lock ends with this block because answer_slot takes the same mutex.
    std::lock_guard lock(mutex_);
    index = first_slot_ + slots_.size();
    slots_.emplace_back();
  }
  answer_slot(index, std::move(line));
}

void LineDriver::wait_for_answers() {
  std::unique_lock lock(mutex_);
  settled_.wait(lock, [this] { return slots_.empty(); });
}

std::optional<int> LineDriver::handle_line(std::string_view line) {
  // Every line is answered, so a caller counting answers never waits for ever.
  if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
    write_line(error_line("the line is empty: each line holds one JSON object"));
    return std::nullopt;
  }
  auto message = parse_message(line);
  if (!message) {
    write_line(error_line(message.error()));
    return std::nullopt;
  }
  const json::Node value = message->root();
  // Adds up the keys present. A line with none of them goes on to call_from_message, which decides
  // on it.
  const int parts = value.find("cmd").has_value() + value.find("dialog").has_value() + value.find("close").has_value();
  if (parts > 1) {
    write_line(error_line("a line holds either a call or a \"dialog\" or \"close\" control, not both"));
    return std::nullopt;
  }
  if (auto it = value.find("dialog")) {
    if (it->is_string()) {
      app_.queued_dialogs().push(std::string(it->get_string()));
    } else if (it->is_null()) {
      app_.queued_dialogs().push(std::nullopt);
    } else {
      write_line(error_line("\"dialog\" takes a path or null"));
      return std::nullopt;
    }
    write_line("{\"ok\":null}");
    return std::nullopt;
  }
  if (auto it = value.find("close")) {
    if (!it->is_boolean() || !it->get_bool()) {
      write_line(error_line("\"close\" takes true"));
      return std::nullopt;
    }
    // Calls from earlier lines finish first, so the close handler sees their effects.
    wait_for_answers();
    ExitVerdict verdict = core_.handle_window_event(app_info::kMainWindowLabel, WindowEvent::CloseRequested);
    // The window would stay open and show why: the line gets the reason.
    if (verdict.refused) {
      write_line(error_line(verdict.refused->text()));
      return std::nullopt;
    }
    return verdict.exit_code;
  }

  // The slot is reserved before the call exists, as its callback needs the index and may answer at
  // any time after submit.
  std::uint64_t index;
  {
    std::lock_guard lock(mutex_);
    index = first_slot_ + slots_.size();
    slots_.emplace_back();
  }
  auto call = call_from_message(std::move(*message),
                                [this, index](Answer answer) { answer_slot(index, answer_envelope(answer)); });
  if (!call) {
    answer_slot(index, error_line(call.error()));
    return std::nullopt;
  }
  core_.queue().submit(std::move(*call));
  if (auto code = app_.exit_requested()) {
    wait_for_answers();
    return code;
  }
  return std::nullopt;
}

int LineDriver::run(std::istream& in) {
  std::string line;
  while (std::getline(in, line)) {
    if (auto code = handle_line(line)) return *code;
  }
  // The callbacks hold this driver's address, so open calls must be answered before it may go
  // away.
  wait_for_answers();
  return 0;
}

}  // namespace wrenmoor
