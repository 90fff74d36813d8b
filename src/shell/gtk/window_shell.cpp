/*
 * Runs the program's window on GTK's main loop. run_window_program sets up logging and GTK, then
 * hands a Core to WindowShell::run, which builds the window and web view and blocks in gtk_main
 * until the window is destroyed or exit is called. The page loads its files through serve_file and
 * sends its commands to on_message, which answers window.* calls itself and queues the rest on the
 * core. Close requests from the window, a signal or the page meet in close_requested, where the
 * page flushes first and finish_close then settles the exit code. The callbacks share one Impl on
 * run's stack.
 */
#include "shell/gtk/window_shell.h"

#include <glib-unix.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "commands/message.h"
#include "json/write.h"
#include "base/app_info.h"
#include "base/log.h"
#include "platform/close_flush.h"
#include "platform/folders.h"
#include "platform/main_thread.h"
#include "state/app_state.h"

namespace wrenmoor {
namespace {

constexpr const char* kScheme = "wrenmoor";
constexpr const char* kPageOrigin = "wrenmoor://app";
constexpr const char* kPageUrl = "wrenmoor://app/index.html";
constexpr const char* kHandlerName = "wrenmoor";
// Names the icon file, the web view's data and cache folders and the program class, so changing it
// also moves where local storage is looked for.
const std::string kIdentifier(platform::kAppIdentifier);

spdlog::logger& logger() { return log::target("wrenmoor_lib::shell"); }

bool is_own_page(std::string_view uri) {
  return uri.starts_with(kPageOrigin) && (uri.size() == std::string_view(kPageOrigin).size() ||
                                          uri[std::string_view(kPageOrigin).size()] == '/');
}

// A JSON string literal, which is also a JavaScript one.
std::string json_string(std::string_view text) {
  // append_escaped adds the surrounding quotes as well, so the result can be pasted into a script
  // as it is.
  std::string out;
  json::append_escaped(out, text);
  return out;
}

// Short enough for a log line.
std::string clipped(std::string_view text) {
  // The limit counts bytes, not characters: 300 bytes pass unchanged, and 301 become the first 300
  // and an ellipsis.
  constexpr std::size_t kMax = 300;
  if (text.size() <= kMax) return std::string(text);
  return std::string(text.substr(0, kMax)) + "…";
}

}  // namespace

struct WindowShell::Impl {
  WindowShell& shell;
  Core& core;
  GtkWindow* window = nullptr;
  WebKitWebView* view = nullptr;
  // Set once finish_close runs and cleared only when the close is refused; while it is set,
  // further close requests and pending resize idles do nothing.
  bool closing = false;
  bool resize_event_pending = false;
  // The page answers the close itself once it has handled the keys and
  // pushed; the bound only covers a page that never answers. It is longer
  // than the headless driver's: a fast typist can be a few seconds ahead
  // of a loaded page.
  CloseFlush close_flush{std::chrono::seconds(8)};
  // Key presses handed to the web view: the page handles them after the
  // window got them, so the close waits until it has handled this many.
  unsigned long keys_given = 0;
  // The pointer's last button press, for window.startDragging.
  guint press_button = 1;
  // Root-window coordinates, as gtk_window_begin_move_drag expects them, not positions inside the
  // view.
  gint press_x = 0;
  gint press_y = 0;
  guint32 press_time = GDK_CURRENT_TIME;

  // --- the page's files -------------------------------------------------
  static void serve_file(WebKitURISchemeRequest* request, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    std::string_view uri = webkit_uri_scheme_request_get_uri(request);
    const PageFile* file = is_own_page(uri) ? find_page_file(self->shell.page_, webkit_uri_scheme_request_get_path(request))
                                            : nullptr;
    if (!file) {
      GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not part of the page");
      webkit_uri_scheme_request_finish_error(request, error);
      g_error_free(error);
      return;
    }
    // The stream reads the page's bytes in place and has no free function, so the memory behind
    // the page span must outlive every response.
    GInputStream* stream = g_memory_input_stream_new_from_data(file->bytes.data(),
                                                               static_cast<gssize>(file->bytes.size()), nullptr);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(file->bytes.size()));
    std::string mime(file->mime_type);
    webkit_uri_scheme_response_set_content_type(response, mime.c_str());
    webkit_uri_scheme_response_set_status(response, 200, "OK");
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    std::string policy(kPageContentSecurityPolicy);
    soup_message_headers_append(headers, "Content-Security-Policy", policy.c_str());
    soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
    soup_message_headers_append(headers, "Content-Type", mime.c_str());
    // WebKit takes over the headers object here, which is why only the response and the stream are
    // released below.
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
  }

  // --- the view stays on the page -----------------------------------------
  static gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                gpointer) {
    // A link or script that asks for a new window is dropped, not opened in this view; TRUE tells
    // WebKit that the decision has been made.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    // Other kinds, such as the decision about a response, keep WebKit's default handling.
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (uri && is_own_page(uri)) {
      webkit_policy_decision_use(decision);
    } else {
      logger().warn("Refused to leave the page for {}", clipped(uri ? uri : ""));
      webkit_policy_decision_ignore(decision);
    }
    return TRUE;
  }

  // Returning null makes WebKit create no view, which backs up the new-window refusal in
  // decide_policy.
  static GtkWidget* refuse_new_view(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }
  static gboolean no_context_menu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer) {
    return TRUE;
  }

  static void web_process_ended(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer) {
    logger().error("The page's process ended ({}); loading the page again", static_cast<int>(reason));
    // Without this the window would stay blank, since the view outlives the process that rendered
    // its page.
    webkit_web_view_load_uri(view, kPageUrl);
  }

  // --- the command channel ------------------------------------------------
  struct Reply {
    // Holds one reference each on the reply and the context, because the answer can come long
    // after on_message has returned.
    WebKitScriptMessageReply* reply;
    JSCContext* context;
    std::string name;
  };

  // Ends the life of r: it drops both references and deletes it, so each Reply must come through
  // here exactly once. It touches WebKit objects and therefore belongs on the main thread.
  static void send_reply(Reply* r, const std::string& envelope) {
    logger().debug("page call `{}` answered: {}", r->name, clipped(envelope));
    JSCValue* value = jsc_value_new_string(r->context, envelope.c_str());
    webkit_script_message_reply_return_value(r->reply, value);
    g_object_unref(value);
    webkit_script_message_reply_unref(r->reply);
    g_object_unref(r->context);
    delete r;
  }

  static gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                             gpointer data) {
    auto* self = static_cast<Impl*>(data);
    auto* r = new Reply{webkit_script_message_reply_ref(reply), JSC_CONTEXT(g_object_ref(jsc_value_get_context(value))),
                        {}};
    std::string text;
    // A value of another type leaves text empty and takes the same path through parse_message as a
    // string would.
    if (jsc_value_is_string(value)) {
      gchar* s = jsc_value_to_string(value);
      text = s;
      g_free(s);
    }
    auto parsed = parse_message(text);
    if (!parsed) {
      send_reply(r, answer_envelope(std::unexpected(Rejection::text(parsed.error()))));
      return TRUE;
    }
    // Read before parsed is moved into the call below. Without a string "cmd" the name stays
    // empty, so the message skips the window operations and goes to call_from_message.
    if (auto cmd = parsed->root().find("cmd"); cmd && cmd->is_string()) r->name = std::string(cmd->get_string());
    logger().trace("page call {}", clipped(text));
    // Window operations run right here, on the GTK thread, and do not wait behind commands in the
    // core's queue.
    if (r->name.starts_with("window.")) {
      send_reply(r, answer_envelope(self->window_operation(r->name, parsed->root())));
      return TRUE;
    }
    // The envelope is built where the answer arrives and captured by value; only the sending is
    // passed to the main thread, where WebKit may be used.
    auto call = call_from_message(std::move(*parsed), [r](Answer answer) {
      run_on_main_thread([r, envelope = answer_envelope(answer)] { send_reply(r, envelope); });
    });
    // No call was queued in this case, so r is still unanswered and is used up here.
    if (!call) {
      send_reply(r, answer_envelope(std::unexpected(Rejection::text(call.error()))));
      return TRUE;
    }
    self->core.queue().submit(std::move(*call));
    return TRUE;
  }

  // --- window operations --------------------------------------------------
  Answer window_operation(const std::string& name, const json::Value& message) {
    // Results are JSON text: "null" for an operation that only acts, "true" or "false" for a
    // question.
    if (name == "window.minimize") {
      gtk_window_iconify(window);
    } else if (name == "window.toggleMaximize") {
      if (gtk_window_is_maximized(window)) gtk_window_unmaximize(window);
      else gtk_window_maximize(window);
    } else if (name == "window.close") {
      // Closing is put off to an idle callback so that on_message can first send the answer to
      // this very call; the page would otherwise be asked to flush while still waiting for it.
      g_idle_add(
          [](gpointer data) -> gboolean {
            static_cast<Impl*>(data)->close_requested();
            return G_SOURCE_REMOVE;
          },
          this);
    } else if (name == "window.startDragging") {
      // The page's call arrives after the press event is over, so the drag is started from the
      // values remember_press kept.
      gtk_window_begin_move_drag(window, static_cast<gint>(press_button), press_x, press_y, press_time);
    } else if (name == "window.setFullscreen") {
      json::Value args = message.contains("args") ? message["args"] : json::Value::object();
      // This call is never submitted and needs no answer callback; it only lets Args read the
      // value and word the error as for other commands.
      CommandCall call(name, std::move(args), nullptr);
      auto fullscreen = Args(call).required("fullscreen", json::read_bool);
      if (!fullscreen) return std::unexpected(fullscreen.error());
      if (*fullscreen) gtk_window_fullscreen(window);
      else gtk_window_unfullscreen(window);
    } else if (name == "window.requestAttention") {
      gtk_window_set_urgency_hint(window, TRUE);
    } else if (name == "window.isMaximized") {
      return std::string(gtk_window_is_maximized(window) ? "true" : "false");
    } else {
      return std::unexpected(command_not_found(name));
    }
    return std::string("null");
  }

  // Runs for every button press in the view, as it cannot be known yet whether the page will turn
  // this one into a drag.
  static gboolean remember_press(GtkWidget*, GdkEventButton* event, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    self->press_button = event->button;
    self->press_x = static_cast<gint>(event->x_root);
    self->press_y = static_cast<gint>(event->y_root);
    self->press_time = event->time;
    return FALSE;  // the page gets the press as usual
  }

  // --- window events to the page ------------------------------------------
  void dispatch_window_event(const std::string& detail) {
    // detail is inserted as JavaScript source, so a caller must pass a complete expression and put
    // free text through json_string first, as finish_close does.
    std::string script = "window.dispatchEvent(new CustomEvent(\"wrenmoor:window\", {detail: " + detail + "}));";
    // The script is sent off without a callback: nothing here waits for it or learns whether a
    // listener failed.
    webkit_web_view_evaluate_javascript(view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
  }

  // Folds a burst of events into one report. If ten configure events arrive before the loop is
  // idle, the first queues the callback and the other nine return at once; the maximized state is
  // read when the callback runs, so the page hears the latest one.
  void schedule_resized() {
    if (resize_event_pending) return;
    resize_event_pending = true;
    g_idle_add(
        [](gpointer data) -> gboolean {
          auto* self = static_cast<Impl*>(data);
          // Cleared before the work, so a size change caused by the handlers below can queue a new
          // report.
          self->resize_event_pending = false;
          // After finish_close has destroyed the window this idle may still be queued, and the
          // window pointer must not be used then.
          if (self->closing) return G_SOURCE_REMOVE;
          self->core.handle_window_event(app_info::kMainWindowLabel, WindowEvent::Resized);
          self->dispatch_window_event(std::string("{kind: \"resized\", maximized: ") +
                                      (gtk_window_is_maximized(self->window) ? "true" : "false") + "}");
          return G_SOURCE_REMOVE;
        },
        this);
  }

  static gboolean on_configure(GtkWidget*, GdkEventConfigure*, gpointer data) {
    static_cast<Impl*>(data)->schedule_resized();
    return FALSE;
  }

  static gboolean on_state(GtkWidget*, GdkEventWindowState* event, gpointer data) {
    // Other state changes, such as losing focus or being minimized, also raise this signal but do
    // not concern the layout.
    if (event->changed_mask & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN)) {
      static_cast<Impl*>(data)->schedule_resized();
    }
    return FALSE;
  }

  static gboolean on_focus(GtkWidget*, GdkEventFocus* event, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    bool focused = event->in != 0;
    // Undoes window.requestAttention: once the user is in the window the hint has done its job.
    if (focused) gtk_window_set_urgency_hint(self->window, FALSE);
    self->core.handle_window_event(app_info::kMainWindowLabel,
                                   focused ? WindowEvent::Focused : WindowEvent::Unfocused);
    self->dispatch_window_event(std::string("{kind: \"focus\", focused: ") + (focused ? "true" : "false") + "}");
    return FALSE;
  }

  // --- closing -------------------------------------------------------------
  // The close request: the page pushes the edits it holds back (bounded),
  // then the handler (with the exit save) runs and the window goes. While a
  // command runs (a dialog is open) the close waits for it.
  void close_requested() {
    // Makes repeated requests harmless: a second click while the page is flushing, or a late
    // timer, returns here.
    if (closing || close_flush.started()) return;
    if (core.queue().busy()) {
      // Tries again in 50 ms rather than blocking, because the running command may need this loop
      // to finish. The timer fires once and the full check is repeated; if several timers pile up,
      // the first to find the queue idle starts the flush and the rest stop at the guard above.
      g_timeout_add(
          50,
          [](gpointer data) -> gboolean {
            static_cast<Impl*>(data)->close_requested();
            return G_SOURCE_REMOVE;
          },
          this);
      return;
    }
    close_flush.start([this](std::function<void()> answered) { return ask_page_to_flush(std::move(answered)); },
                      [this] { finish_close(); });
  }

  // After the page's flush: the exit save, then the window goes; unless the
  // unsaved changes could be kept nowhere, when the window stays and the
  // page shows why, with the choice to close all the same (the next request).
  void finish_close() {
    closing = true;
    ExitVerdict verdict = core.handle_window_event(app_info::kMainWindowLabel, WindowEvent::CloseRequested);
    if (verdict.refused) {
      // Both guards in close_requested have to be lifted, or the window could never be closed
      // after a refusal.
      closing = false;
      close_flush.reopen();
      dispatch_window_event("{kind: \"closeRefused\", error: " + json_string(verdict.refused->text()) + "}");
      return;
    }
    // Stored before the destroy, whose signal quits the main loop and lets run return this value.
    shell.exit_code_ = verdict.exit_code;
    gtk_widget_destroy(GTK_WIDGET(window));
  }

  // The page's own flush, by a fixed name, told how many keys the window
  // gave it; a page without it answers at once.
  bool ask_page_to_flush(std::function<void()> answered) {
    // With 12 keys counted, the script calls wrenmoorBeforeClose(12) and awaits it; the final
    // "return null" keeps the page's own result out of the reply.
    std::string flush = "if (typeof window.wrenmoorBeforeClose === 'function') await window.wrenmoorBeforeClose(" +
                        std::to_string(keys_given) + "); return null;";
    logger().info("Closing: the page was given {} keys", keys_given);
    webkit_web_view_call_async_javascript_function(
        view, flush.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
          // Takes back the heap copy of answered made at the end of this call, and frees it when
          // the callback returns.
          std::unique_ptr<std::function<void()>> done(static_cast<std::function<void()>*>(data));
          GError* error = nullptr;
          JSCValue* value =
              webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
          if (value) g_object_unref(value);
          // A failed flush is only logged. done runs either way, so an error in the page does not
          // hold the close until the time bound.
          if (error) {
            logger().warn("The page's flush before closing failed: {}", error->message);
            g_error_free(error);
          }
          (*done)();
        },
        new std::function<void()>(std::move(answered)));
    return true;
  }

  // Connected handlers run before the view's own key handling, so the count already includes a key
  // the page has yet to see.
  static gboolean count_key(GtkWidget*, GdkEventKey*, gpointer data) {
    ++static_cast<Impl*>(data)->keys_given;
    return FALSE;  // the web view handles the key as usual
  }

  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
    static_cast<Impl*>(data)->close_requested();
    return TRUE;  // close_requested destroys the window itself
  }

  // GLib calls this from the main loop and not inside the signal itself, so using GTK here is
  // allowed. The source stays installed, so a signal after a refused close asks again.
  static gboolean on_signal(gpointer data) {
    static_cast<Impl*>(data)->close_requested();
    return G_SOURCE_CONTINUE;
  }

  // Falls back to the desktop theme's icon of the same name when the file is absent or cannot be
  // decoded.
  void set_icon() {
    const PageFile* png = find_page_file(shell.icons_, "/" + kIdentifier + ".png");
    if (!png) {
      gtk_window_set_icon_name(window, kIdentifier.c_str());
      return;
    }
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    if (gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(png->bytes.data()), png->bytes.size(),
                                nullptr) &&
        gdk_pixbuf_loader_close(loader, nullptr)) {
      // The pixbuf belongs to the loader; the window takes its own reference, so the loader can be
      // released afterwards.
      gtk_window_set_icon(window, gdk_pixbuf_loader_get_pixbuf(loader));
    } else {
      gtk_window_set_icon_name(window, kIdentifier.c_str());
    }
    g_object_unref(loader);
  }

  // --- building ------------------------------------------------------------
  void build() {
    // Local storage lives with the program's local data, so it survives a restart.
    auto local = platform::app_local_data_dir();
    std::string data_dir = local ? (*local / "webview").string()
                                 : std::string(g_get_user_data_dir()) + "/" + kIdentifier + "/webview";
    std::string cache_dir = std::string(g_get_user_cache_dir()) + "/" + kIdentifier + "/webview";
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
        "base-data-directory", data_dir.c_str(), "base-cache-directory", cache_dir.c_str(), nullptr);
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
    g_object_unref(data);
    webkit_web_context_set_spell_checking_enabled(context, FALSE);
    webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    // Secure makes WebKit treat the page like one served over HTTPS, which some web features
    // require; the next call lets requests to the scheme take part in CORS. Both are set before
    // the first load.
    webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
    // Impl is passed as a bare pointer, here and to the signals below. That holds because run
    // keeps it on its stack for as long as the main loop turns.
    webkit_web_context_register_uri_scheme(context, kScheme, serve_file, this, nullptr);

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    webkit_user_content_manager_register_script_message_handler_with_reply(content, kHandlerName, nullptr);
    // The signal's detail, after the two colons, must match kHandlerName; if only one is changed,
    // page calls no longer reach on_message.
    g_signal_connect(content, "script-message-with-reply-received::wrenmoor", G_CALLBACK(on_message), this);

    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_enable_developer_extras(settings, std::getenv("WRENMOOR_DEVTOOLS") != nullptr);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
    webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);

    // The context and the content manager can only be given at construction, so both must be fully
    // set up by now.
    view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content,
                                        "settings", settings, nullptr));
    // The view holds its own references, and these drop the ones from creation.
    g_object_unref(context);
    g_object_unref(content);
    g_object_unref(settings);
    g_signal_connect(view, "decide-policy", G_CALLBACK(decide_policy), this);
    g_signal_connect(view, "create", G_CALLBACK(refuse_new_view), this);
    g_signal_connect(view, "context-menu", G_CALLBACK(no_context_menu), this);
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(web_process_ended), this);
    g_signal_connect(view, "button-press-event", G_CALLBACK(remember_press), this);
    g_signal_connect(view, "key-press-event", G_CALLBACK(count_key), this);

    window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_title(window, app_info::kProductName);
    set_icon();
    gtk_window_set_default_size(window, app_info::kWindowWidth, app_info::kWindowHeight);
    GdkGeometry hints{};
    hints.min_width = app_info::kWindowMinWidth;
    hints.min_height = app_info::kWindowMinHeight;
    gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    // An empty custom title bar: no system frame, but GTK still draws the
    // shadow and the resize edges of a client-side decorated window.
    GtkWidget* titlebar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    // Keeps the gtk_widget_show_all below from making the empty bar visible.
    gtk_widget_set_no_show_all(titlebar, TRUE);
    gtk_window_set_titlebar(window, titlebar);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));

    g_signal_connect(window, "delete-event", G_CALLBACK(on_delete), this);
    // Destroying the window is what ends gtk_main on the normal close path. The plus sign turns
    // the lambda into a plain function pointer, which G_CALLBACK needs for its cast.
    g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer) { gtk_main_quit(); }), nullptr);
    g_signal_connect(window, "configure-event", G_CALLBACK(on_configure), this);
    g_signal_connect(window, "window-state-event", G_CALLBACK(on_state), this);
    g_signal_connect(window, "focus-in-event", G_CALLBACK(on_focus), this);
    g_signal_connect(window, "focus-out-event", G_CALLBACK(on_focus), this);
    g_unix_signal_add(SIGTERM, on_signal, this);
    g_unix_signal_add(SIGINT, on_signal, this);

    shell.dialogs_.set_parent(window);
    // The language is looked up when the dialogs ask, not fixed now, so a change in the settings
    // is followed.
    shell.dialogs_.set_spanish([state = core.state()] { return state->settings->read()->general.language == "es"; });
    webkit_web_view_load_uri(view, kPageUrl);
    gtk_widget_show_all(GTK_WIDGET(window));
    gtk_window_present(window);
  }
};

// Leaves the loop directly, without close_requested: the page is not asked to flush, and the given
// code is what run returns.
void WindowShell::exit(int code) {
  exit_code_ = code;
  // After the current call has answered.
  g_idle_add(
      [](gpointer) -> gboolean {
        gtk_main_quit();
        return G_SOURCE_REMOVE;
      },
      nullptr);
}

int WindowShell::run(Core& core) {
  // Comes before build, since the page can send commands, whose answers go through
  // run_on_main_thread, as soon as it loads.
  mark_main_thread();
  Impl impl{*this, core};
  impl_ = &impl;
  impl.build();
  gtk_main();
  impl_ = nullptr;
  return exit_code_;
}

int run_window_program(int argc, char** argv, std::span<const PageFile> page, std::span<const PageFile> icons) {
  log::init();
  g_set_prgname(kIdentifier.c_str());
  gdk_set_program_class(kIdentifier.c_str());
  g_set_application_name(app_info::kProductName);
  // Unlike gtk_init, this reports a missing display instead of ending the process, so the failure
  // is logged and becomes exit code 1.
  if (!gtk_init_check(&argc, &argv)) {
    log::target("wrenmoor_lib").error("error while running Wrenmoor: cannot open the display");
    return 1;
  }
  // The core is given the shell by reference, so the shell is declared first and destroyed last.
  WindowShell shell(page, icons);
  Core core(shell);
  return shell.run(core);
}

}  // namespace wrenmoor
