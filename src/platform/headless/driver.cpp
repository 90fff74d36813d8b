/*
 * Runs the core from JSON lines on an input stream and writes one answer line per call, in the
 * order of the calls. handle_line() queues a dialog answer, requests a close or submits a command;
 * a command first reserves a slot, which its responder fills when the answer comes. answer_slot()
 * prints only from the front of the queue, so a late answer holds back those behind it. The mutex
 * guards the slots and the output, and wait_for_answers() blocks until no slot is left.
 */
#include "platform/headless/driver.h"

#include <array>

#include "commands/call.h"
#include "json/write.h"
#include "lib/app_info.h"

namespace wrenmoor {

void HeadlessApp::exit(int code) {
  {
    std::lock_guard lock(mutex_);
    exit_code_ = code;
  }
  // Called with the mutex released, so the callback may itself use exit_requested().
  if (on_exit) on_exit(code);
}

std::optional<int> HeadlessApp::exit_requested() const {
  std::lock_guard lock(mutex_);
  return exit_code_;
}

std::optional<Bytes> decode_base64(std::string_view text) {
  static constexpr auto kValues = [] {
    std::array<int, 256> v{};
    v.fill(-1);
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i) v[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
    return v;
  }();
  if (text.size() % 4 != 0) return std::nullopt;
  Bytes out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int pad = 0;
    std::uint32_t group = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      unsigned char c = static_cast<unsigned char>(text[i + j]);
      int value = 0;
      // Padding is accepted only in the last group, as its fourth character or as both the third
      // and fourth.
      if (c == '=' && last && j >= 2 && (j == 3 || text[i + 3] == '=')) {
        ++pad;
      } else if (pad > 0 || (value = kValues[c]) < 0) {
        return std::nullopt;
      }
      group = group << 6 | static_cast<std::uint32_t>(value);
    }
    // Canonical: the bits dropped by padding are zero.
    if ((pad == 1 && (group & 0xff)) || (pad == 2 && (group & 0xffff))) return std::nullopt;
    // Four 6-bit values make 24 bits: "TQ==" is 19 and 16, so group is 0x4D0000 and the single
    // byte 0x4D comes out. "TR==" would leave 0x1000 in the dropped bits and is refused above.
    out.push_back(static_cast<std::uint8_t>(group >> 16));
    if (pad < 2) out.push_back(static_cast<std::uint8_t>(group >> 8));
    if (pad < 1) out.push_back(static_cast<std::uint8_t>(group));
  }
  return out;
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
  // Indexes keep counting over the whole run, so the place in the queue is the distance from
  // first_slot_. With first_slot_ at 5, an answer for 6 waits at place 1; once 5 is answered, both
  // are printed and first_slot_ becomes 7.
  slots_[index - first_slot_] = std::move(line);
  while (!slots_.empty() && slots_.front()) {
    out_ << *slots_.front() << '\n';
    slots_.pop_front();
    ++first_slot_;
  }
  out_.flush();
  if (slots_.empty()) settled_.notify_all();
}

// The driver's own errors take a slot too, so they come out after the answers to earlier calls.
// The lock is given back before answer_slot() takes it.
void LineDriver::write_line(std::string line) {
  std::uint64_t index;
  {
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
  if (line.find_first_not_of(" \t\r") == std::string_view::npos) return std::nullopt;
  json::Value message = json::Value::parse(line.begin(), line.end(), nullptr, false);
  if (message.is_discarded() || !message.is_object()) {
    write_line(error_line("the driver expects one JSON object per line"));
    return std::nullopt;
  }
  // A dialog answer has to arrive before the call that shows the dialog, since an empty queue
  // counts as cancelled.
  if (auto it = message.find("dialog"); it != message.end()) {
    if (it->is_string()) {
      app_.queued_dialogs().push(it->get<std::string>());
    } else if (it->is_null()) {
      app_.queued_dialogs().push(std::nullopt);
    } else {
      write_line(error_line("\"dialog\" takes a path or null"));
    }
    return std::nullopt;
  }
  if (auto it = message.find("close"); it != message.end()) {
    if (*it != true) {
      write_line(error_line("\"close\" takes true"));
      return std::nullopt;
    }
    wait_for_answers();
    core_.handle_window_event(app_info::kMainWindowLabel, WindowEvent::CloseRequested);
    return 0;
  }
  auto cmd = message.find("cmd");
  if (cmd == message.end() || !cmd->is_string()) {
    write_line(error_line("a call needs \"cmd\" with the command name"));
    return std::nullopt;
  }

  std::uint64_t index;
  {
    std::lock_guard lock(mutex_);
    index = first_slot_ + slots_.size();
    slots_.emplace_back();
  }
  auto responder = [this, index](Answer answer) { answer_slot(index, answer_envelope(answer)); };
  std::string name = cmd->get<std::string>();
  if (auto bytes = message.find("bytes"); bytes != message.end()) {
    std::optional<Bytes> decoded = bytes->is_string() ? decode_base64(bytes->get_ref<const std::string&>())
                                                      : std::nullopt;
    if (!decoded) {
      // The slot is already reserved, so the error must fill it; left empty, it would hold back
      // every later line.
      answer_slot(index, error_line("\"bytes\" is not standard Base64"));
      return std::nullopt;
    }
    core_.queue().submit(CommandCall(std::move(name), std::move(*decoded), responder));
  } else {
    auto args = message.find("args");
    json::Value payload = args == message.end() || args->is_null() ? json::Value::object() : std::move(*args);
    core_.queue().submit(CommandCall(std::move(name), std::move(payload), responder));
  }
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
  // Responders hold a pointer to this driver, so it must not go away while answers are due.
  wait_for_answers();
  return 0;
}

}  // namespace wrenmoor
