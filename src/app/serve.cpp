#include "serve.h"

#include <glib-unix.h>
#include <fmt/format.h>
#include <libsoup/soup.h>
#include <sys/random.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "commands/message.h"
#include "base/app_info.h"
#include "base/log.h"
#include "platform/close_flush.h"
#include "platform/main_thread.h"

namespace wrenmoor {
namespace {

spdlog::logger& logger() { return log::target("wrenmoor_lib::serve"); }

std::string random_token() {
  unsigned char bytes[24];
  std::size_t filled = 0;
  while (filled < sizeof bytes) {
    ssize_t n = getrandom(bytes + filled, sizeof bytes - filled, 0);
    if (n < 0) log::fatal("the system random source failed");
    filled += static_cast<std::size_t>(n);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (unsigned char b : bytes) {
    token += kHex[b >> 4];
    token += kHex[b & 15];
  }
  return token;
}

// Compares without stopping at the first difference.
bool same_secret(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

// The largest call the page sends (a document's content, a picture as a
// data URL) is far below this; the body is held in memory whole.
constexpr goffset kMaxInvokeBody = goffset{256} << 20;

// A connection that may send a request: from its opening, or from the end
// of its last answer, until its headers are complete.
struct Waiting {
  SoupServerMessage* message;  // weakly referenced
  gint64 since;                // monotonic, microseconds
};

struct Server {
  Core& core;
  HeadlessApp& app;
  std::span<const PageFile> page;
  ServeOptions options;
  std::string token;
  std::string origin;  // "http://127.0.0.1:<port>"
  std::string hosts[2];  // "127.0.0.1:<port>", "localhost:<port>"
  GMainLoop* loop = nullptr;
  int exit_code = 0;
  guint control_watch = 0;  // 0 once standard input has ended
  // Pages waiting to hear of the close (POST /events), each message referenced.
  std::vector<SoupServerMessage*> listeners{};
  CloseFlush close_flush{};
  std::size_t flushes_awaited = 0;
  std::function<void()> flushed{};
  std::deque<Waiting> waiting{};  // oldest first
};

// A waiting page hears nothing for this long at most, then asks again.
constexpr guint kListenSeconds = 20;

// One /invoke request waiting for its answer.
struct PendingInvoke {
  SoupServerMessage* message;  // holds a reference
  bool paused = false;
  bool answered = false;
};

void set_text(SoupServerMessage* message, unsigned status, const char* mime, std::string_view body) {
  soup_server_message_set_status(message, status, nullptr);
  soup_server_message_set_response(message, mime, SOUP_MEMORY_COPY, body.data(), body.size());
}

void deliver(const std::shared_ptr<PendingInvoke>& pending, const std::string& envelope) {
  if (pending->answered) return;
  pending->answered = true;
  set_text(pending->message, SOUP_STATUS_OK, "application/json", envelope);
  if (pending->paused) soup_server_message_unpause(pending->message);
  g_object_unref(pending->message);
}

// The channel's requests carry the run's token, come from the page's own
// origin (or none) and are POSTs; anything else is answered here.
bool accepted(Server& server, SoupServerMessage* message) {
  SoupMessageHeaders* headers = soup_server_message_get_request_headers(message);
  const char* token = soup_message_headers_get_one(headers, "X-Wrenmoor-Token");
  const char* origin = soup_message_headers_get_one(headers, "Origin");
  if (!token || !same_secret(token, server.token) || (origin && server.origin != origin)) {
    set_text(message, SOUP_STATUS_FORBIDDEN, "text/plain", "forbidden");
    return false;
  }
  if (std::string_view(soup_server_message_get_method(message)) != "POST") {
    set_text(message, SOUP_STATUS_METHOD_NOT_ALLOWED, "text/plain", "POST only");
    return false;
  }
  return true;
}

constexpr std::string_view kFlushEvent = R"({"event":"flush"})";

// Answers a held /events request; it leaves the list of waiting pages.
void answer_listener(Server& server, SoupServerMessage* message, std::string_view body) {
  std::erase(server.listeners, message);
  set_text(message, SOUP_STATUS_OK, "application/json", body);
  soup_server_message_unpause(message);
  g_object_unref(message);
}

void answer_listeners(Server& server, std::string_view body) {
  for (SoupServerMessage* message : std::vector(server.listeners)) answer_listener(server, message, body);
}

void listener_gone(SoupServerMessage* message, gpointer data) {
  Server& server = *static_cast<Server*>(data);
  if (std::erase(server.listeners, message)) g_object_unref(message);
}

// POST /events: held until the close asks the page to push its edits.
void handle_events(Server& server, SoupServerMessage* message) {
  if (!accepted(server, message)) return;
  if (server.close_flush.started()) {
    set_text(message, SOUP_STATUS_OK, "application/json", kFlushEvent);
    return;
  }
  server.listeners.push_back(SOUP_SERVER_MESSAGE(g_object_ref(message)));
  g_signal_connect(message, "disconnected", G_CALLBACK(listener_gone), &server);
  g_signal_connect(message, "finished", G_CALLBACK(listener_gone), &server);
  soup_server_message_pause(message);
}

// POST /flushed: a page has pushed what it held back.
void handle_flushed(Server& server, SoupServerMessage* message) {
  if (!accepted(server, message)) return;
  set_text(message, SOUP_STATUS_OK, "application/json", "{}");
  if (server.flushes_awaited > 0 && --server.flushes_awaited == 0 && server.flushed) server.flushed();
}

void handle_invoke(Server& server, SoupServerMessage* message) {
  if (!accepted(server, message)) return;
  GBytes* body = soup_message_body_flatten(soup_server_message_get_request_body(message));
  gsize size = 0;
  const char* bytes = static_cast<const char*>(g_bytes_get_data(body, &size));
  std::string text(bytes ? bytes : "", size);
  g_bytes_unref(body);

  auto pending = std::make_shared<PendingInvoke>(PendingInvoke{SOUP_SERVER_MESSAGE(g_object_ref(message))});
  // A late answer from a worker is handed to the loop's thread.
  auto responder = [pending](Answer answer) {
    run_on_main_thread([pending, envelope = answer_envelope(answer)] { deliver(pending, envelope); });
  };

  auto parsed = parse_message(text);
  if (!parsed) {
    responder(std::unexpected(Rejection::text(parsed.error())));
    return;
  }
  auto call = call_from_message(std::move(*parsed), responder);
  if (!call) {
    responder(std::unexpected(Rejection::text(call.error())));
    return;
  }
  server.core.queue().submit(std::move(*call));
  if (!pending->answered) {
    pending->paused = true;
    soup_server_message_pause(message);
  }
}

struct Refusal {
  unsigned status;
  const char* text;
};

// The declared body length: none without the header, -1 when it is no
// plain decimal number (a sign, other characters, too many digits).
// Two Content-Length headers (or one with a list) that differ also give -1:
// which body ends where would be anyone's guess.
std::optional<std::int64_t> declared_length(SoupMessageHeaders* headers) {
  const char* value = soup_message_headers_get_list(headers, "Content-Length");
  if (!value) return std::nullopt;
  std::optional<std::int64_t> length;
  std::string_view rest(value);
  for (;;) {
    const std::size_t comma = rest.find(',');
    std::string_view digits = rest.substr(0, comma);
    while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t')) digits.remove_prefix(1);
    while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t')) digits.remove_suffix(1);
    if (digits.empty() || digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string_view::npos) {
      return -1;
    }
    const std::int64_t one = std::stoll(std::string(digits));
    if (length && *length != one) return -1;
    length = one;
    if (comma == std::string_view::npos) return length;
    rest.remove_prefix(comma + 1);
  }
}

// Checked on the headers alone, before anything of a body is read. A page
// of another site that reaches this port by a name of its own (DNS
// rebinding) fails the Host check; a caller without the token, or with a
// body too large to hold, is refused before its body is read or kept.
std::optional<Refusal> screen(Server& server, SoupServerMessage* message, std::string_view path) {
  SoupMessageHeaders* headers = soup_server_message_get_request_headers(message);
  const char* host = soup_message_headers_get_one(headers, "Host");
  if (!host || (server.hosts[0] != host && server.hosts[1] != host)) return Refusal{SOUP_STATUS_FORBIDDEN, "forbidden"};
  const auto length = declared_length(headers);
  if (length && *length < 0) return Refusal{SOUP_STATUS_BAD_REQUEST, "bad Content-Length"};
  const bool chunked = soup_message_headers_get_encoding(headers) == SOUP_ENCODING_CHUNKED;
  if (path != "/invoke") {
    if (chunked || (length && *length > 0)) return Refusal{SOUP_STATUS_BAD_REQUEST, "no body expected"};
    return std::nullopt;
  }
  const char* token = soup_message_headers_get_one(headers, "X-Wrenmoor-Token");
  const char* origin = soup_message_headers_get_one(headers, "Origin");
  if (!token || !same_secret(token, server.token) || (origin && server.origin != origin)) {
    return Refusal{SOUP_STATUS_FORBIDDEN, "forbidden"};
  }
  if (std::string_view(soup_server_message_get_method(message)) != "POST") {
    return Refusal{SOUP_STATUS_METHOD_NOT_ALLOWED, "POST only"};
  }
  if (chunked) return Refusal{SOUP_STATUS_LENGTH_REQUIRED, "Content-Length required"};
  if (length && *length > kMaxInvokeBody) return Refusal{SOUP_STATUS_REQUEST_ENTITY_TOO_LARGE, "request body too large"};
  return std::nullopt;
}

// The server would read a declared body to its end before answering; a
// refused one is answered at once on the connection, which is then closed.
void answer_and_close(SoupServerMessage* message, const Refusal& refusal) {
  GIOStream* stream = soup_server_message_steal_connection(message);
  if (!stream) return;
  const std::string response = fmt::format(
      "HTTP/1.1 {} {}\r\nContent-Type: text/plain\r\nContent-Length: {}\r\nConnection: close\r\n\r\n{}",
      refusal.status, soup_status_get_phrase(refusal.status), std::strlen(refusal.text), refusal.text);
  (void)g_output_stream_write_all(g_io_stream_get_output_stream(stream), response.data(), response.size(), nullptr,
                                  nullptr, nullptr);
  (void)g_io_stream_close(stream, nullptr, nullptr);
  g_object_unref(stream);
}

void waiting_gone(gpointer data, GObject* gone) {
  Server& server = *static_cast<Server*>(data);
  std::erase_if(server.waiting, [&](const Waiting& w) { return G_OBJECT(w.message) == gone; });
}

// The message no longer waits for its headers.
void stop_waiting(Server& server, SoupServerMessage* message) {
  const auto found = std::find_if(server.waiting.begin(), server.waiting.end(),
                                  [&](const Waiting& w) { return w.message == message; });
  if (found == server.waiting.end()) return;
  g_object_weak_unref(G_OBJECT(message), waiting_gone, &server);
  server.waiting.erase(found);
}

// Ends the connection of a request whose headers have not come: the server
// sees the end of its input and lets the connection go.
void close_waiting(Server& server, SoupServerMessage* message) {
  GSocket* socket = soup_server_message_get_socket(message);
  stop_waiting(server, message);
  if (socket) (void)g_socket_shutdown(socket, TRUE, TRUE, nullptr);
}

void request_started(SoupServer*, SoupServerMessage* message, gpointer data) {
  Server& server = *static_cast<Server*>(data);
  g_object_weak_ref(G_OBJECT(message), waiting_gone, &server);
  server.waiting.push_back({message, g_get_monotonic_time()});
  // Connections that send nothing are not kept by the thousand.
  while (server.waiting.size() > server.options.max_waiting_connections) {
    close_waiting(server, server.waiting.front().message);
  }
}

// Every second: connections that took longer than the deadline to send
// their headers (slowly, or not at all) are closed.
gboolean enforce_header_deadline(gpointer data) {
  Server& server = *static_cast<Server*>(data);
  const gint64 limit = g_get_monotonic_time() - gint64{server.options.header_seconds} * G_USEC_PER_SEC;
  while (!server.waiting.empty() && server.waiting.front().since <= limit) {
    close_waiting(server, server.waiting.front().message);
  }
  return G_SOURCE_CONTINUE;
}

void screen_request(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*, gpointer data) {
  Server& server = *static_cast<Server*>(data);
  stop_waiting(server, message);
  const auto refusal = screen(server, message, path ? path : "/");
  if (!refusal) return;
  SoupMessageHeaders* headers = soup_server_message_get_request_headers(message);
  if (soup_message_headers_get_one(headers, "Content-Length") ||
      soup_message_headers_get_encoding(headers) == SOUP_ENCODING_CHUNKED) {
    answer_and_close(message, *refusal);
    return;
  }
  soup_message_headers_replace(soup_server_message_get_response_headers(message), "Connection", "close");
  set_text(message, refusal->status, "text/plain", refusal->text);
}

void handle_request(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*, gpointer data) {
  Server& server = *static_cast<Server*>(data);
  std::string_view request_path = path ? path : "/";
  if (request_path == "/invoke") {
    handle_invoke(server, message);
    return;
  }
  if (request_path == "/events") {
    handle_events(server, message);
    return;
  }
  if (request_path == "/flushed") {
    handle_flushed(server, message);
    return;
  }
  std::string_view method = soup_server_message_get_method(message);
  if (method != "GET" && method != "HEAD") {
    set_text(message, SOUP_STATUS_METHOD_NOT_ALLOWED, "text/plain", "GET only");
    return;
  }
  const PageFile* file = find_page_file(server.page, request_path);
  if (!file) {
    set_text(message, SOUP_STATUS_NOT_FOUND, "text/plain", "not found");
    return;
  }
  SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
  std::string policy(kPageContentSecurityPolicy);
  soup_message_headers_replace(headers, "Content-Security-Policy", policy.c_str());
  soup_message_headers_replace(headers, "X-Content-Type-Options", "nosniff");
  soup_message_headers_replace(headers, "Cache-Control", "no-store");
  std::string mime(file->mime_type);
  set_text(message, SOUP_STATUS_OK, mime.c_str(), file->bytes);
}

// The close request of the window program: the pages waiting for it push
// their pending edits (bounded), then the handler (with the exit save) runs
// and the loop ends, unless the window would stay open (unsaved changes
// that could be kept nowhere): then the next request starts afresh.
void close_requested(Server& server) {
  server.close_flush.start(
      [&server](std::function<void()> answered) {
        if (server.listeners.empty()) return false;
        server.flushes_awaited = server.listeners.size();
        server.flushed = std::move(answered);
        answer_listeners(server, kFlushEvent);
        return true;
      },
      [&server] {
        ExitVerdict verdict =
            server.core.handle_window_event(app_info::kMainWindowLabel, WindowEvent::CloseRequested);
        if (verdict.refused) {
          server.close_flush.reopen();
          return;
        }
        server.exit_code = verdict.exit_code;
        g_main_loop_quit(server.loop);
      });
}

// Control lines on standard input while serving: {"dialog":"<path>"} or
// {"dialog":null} queue a dialog's answer, {"close":true} raises the close
// request and ends the run. The end of input changes nothing.
gboolean read_control(GIOChannel* channel, GIOCondition, gpointer data) {
  Server& server = *static_cast<Server*>(data);
  gchar* text = nullptr;
  gsize length = 0;
  GIOStatus status = g_io_channel_read_line(channel, &text, &length, nullptr, nullptr);
  if (status != G_IO_STATUS_NORMAL) {
    g_free(text);
    if (status == G_IO_STATUS_AGAIN) return G_SOURCE_CONTINUE;
    server.control_watch = 0;
    return G_SOURCE_REMOVE;
  }
  std::string line(text, length);
  g_free(text);
  auto message = parse_message(line);
  if (!message) {
    if (line.find_first_not_of(" \t\r\n") != std::string::npos) logger().warn("Ignored a control line: {}", message.error());
    return G_SOURCE_CONTINUE;
  }
  const json::Node value = message->root();
  if (auto it = value.find("dialog"); it && (it->is_string() || it->is_null())) {
    server.app.queued_dialogs().push(it->is_string() ? std::optional(std::string(it->get_string())) : std::nullopt);
  } else if (auto close = value.find("close"); close && close->is_boolean() && close->get_bool()) {
    close_requested(server);
  } else {
    logger().warn("Ignored a control line: only \"dialog\" and \"close\" are read while serving");
  }
  return G_SOURCE_CONTINUE;
}

}  // namespace

int serve_page(Core& core, HeadlessApp& app, std::span<const PageFile> page, const ServeOptions& options) {
  mark_main_thread();
  Server server{core, app, page, options, random_token(), {}, {}};
  server.loop = g_main_loop_new(nullptr, FALSE);
  app.on_exit = [&server](int code) {
    server.exit_code = code;
    g_main_loop_quit(server.loop);
  };

  SoupServer* soup = soup_server_new("server-header", "wrenmoor", nullptr);
  g_signal_connect(soup, "request-started", G_CALLBACK(request_started), &server);
  soup_server_add_early_handler(soup, nullptr, screen_request, &server, nullptr);
  soup_server_add_handler(soup, nullptr, handle_request, &server, nullptr);
  GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
  GSocketAddress* address = g_inet_socket_address_new(loopback, 0);
  GError* error = nullptr;
  gboolean listening = soup_server_listen(soup, address, static_cast<SoupServerListenOptions>(0), &error);
  g_object_unref(address);
  g_object_unref(loopback);
  if (!listening) {
    logger().error("Could not listen on 127.0.0.1: {}", error ? error->message : "unknown error");
    if (error) g_error_free(error);
    g_object_unref(soup);
    return 1;
  }
  GSList* uris = soup_server_get_uris(soup);
  int port = uris ? g_uri_get_port(static_cast<GUri*>(uris->data)) : 0;
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  server.origin = "http://127.0.0.1:" + std::to_string(port);
  server.hosts[0] = "127.0.0.1:" + std::to_string(port);
  server.hosts[1] = "localhost:" + std::to_string(port);

  std::printf("%s/?token=%s\n", server.origin.c_str(), server.token.c_str());
  std::fflush(stdout);
  logger().info("Serving the page on {}", server.origin);

  // A signal ends the run as the window's close does: with the exit save,
  // and a second one when the first was refused.
  auto close_on_signal = [](gpointer data) -> gboolean {
    close_requested(*static_cast<Server*>(data));
    return G_SOURCE_CONTINUE;
  };
  g_unix_signal_add(SIGINT, close_on_signal, &server);
  g_unix_signal_add(SIGTERM, close_on_signal, &server);

  guint listen_timer = g_timeout_add_seconds(
      kListenSeconds,
      [](gpointer data) -> gboolean {
        answer_listeners(*static_cast<Server*>(data), R"({"event":null})");
        return G_SOURCE_CONTINUE;
      },
      &server);

  guint deadline_timer = g_timeout_add_seconds(1, enforce_header_deadline, &server);

  GIOChannel* control = g_io_channel_unix_new(0);
  server.control_watch =
      g_io_add_watch(control, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP), read_control, &server);

  g_main_loop_run(server.loop);
  g_source_remove(listen_timer);
  g_source_remove(deadline_timer);
  answer_listeners(server, R"({"event":null})");
  if (server.control_watch) g_source_remove(server.control_watch);
  g_io_channel_unref(control);
  app.on_exit = nullptr;
  // The messages still waiting may outlive the server's state.
  while (!server.waiting.empty()) stop_waiting(server, server.waiting.front().message);
  g_signal_handlers_disconnect_by_data(soup, &server);
  soup_server_disconnect(soup);
  g_object_unref(soup);
  g_main_loop_unref(server.loop);
  return server.exit_code;
}

}  // namespace wrenmoor
