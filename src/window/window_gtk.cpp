// WebKitGTK backend of the window: one GtkWindow with one WebKitWebView, the embedded files
// served from a custom scheme, the command bridge as a script message handler with reply.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <utility>

#include "app/identity.h"
#include "app/limits.h"
#include "assets/resolve.h"
#include "window/webkit_compat.h"
#include "window/window.h"

namespace tekvor {

namespace {

constexpr const char* kBridgeHandlerName = "tekvor";

// Defines window.__TEKVOR_HOST__ before the page's first script. Results travel as JSON text
// and are parsed here; a refusal rejects with the host's error text itself.
constexpr const char* kBridgeScript = R"JS(
(() => {
  const canal = window.webkit.messageHandlers.tekvor;
  const pont = Object.freeze({
    invoke(name, args) {
      return canal.postMessage(JSON.stringify({ name, args: args ?? {} })).then(
        (texte) => JSON.parse(texte),
        (e) => { throw (e && typeof e.message === 'string') ? e.message : String(e); });
    },
  });
  Object.defineProperty(window, '__TEKVOR_HOST__', { value: pont, writable: false, configurable: false });
})();
)JS";

struct Host {
  const WindowConfig* config = nullptr;
  const AssetTable* assets = nullptr;
  BridgeHandler bridge;
  WebKitWebContext* context = nullptr;
  WebKitUserContentManager* content_manager = nullptr;
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  /// A close was requested and the page asked to finish first.
  bool closing = false;
};

Host& the_host() {
  static Host host;  // lives as long as the event loop, which is the rest of the process
  return host;
}

// --- Serving the embedded files ---------------------------------------------------------------

void answer_asset_request(WebKitURISchemeRequest* request, gpointer data) {
  auto* host = static_cast<Host*>(data);
  const char* path = webkit_uri_scheme_request_get_path(request);
  const auto resolved = resolve_embedded_path(*host->assets, path ? path : "/");
  if (!resolved) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Fichier introuvable");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  // The bytes live as long as the asset table (the process), so the stream need not copy them;
  // the web view may ask for a file twice per load, which costs nothing more.
  GInputStream* stream =
      g_memory_input_stream_new_from_data(resolved->bytes.data(), static_cast<gssize>(resolved->bytes.size()), nullptr);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(resolved->bytes.size()));
  const std::string type(resolved->content_type);
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  webkit_uri_scheme_response_set_content_type(response, type.c_str());
  // set_content_type alone leaves Content-Type invisible to fetch(): send it as a header too.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", type.c_str());
  soup_message_headers_append(headers, "Content-Security-Policy", host->config->content_security_policy.c_str());
  soup_message_headers_append(headers, "Cache-Control", "no-cache");
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

// --- The command bridge ------------------------------------------------------------------------

struct PendingReply {
  WebKitScriptMessageReply* reply;
  JSCContext* js_context;
  BridgeReply answer;
};

gboolean deliver_reply(gpointer data) {
  std::unique_ptr<PendingReply> pending(static_cast<PendingReply*>(data));
  if (pending->answer.ok) {
    JSCValue* value = jsc_value_new_string(pending->js_context, pending->answer.payload.c_str());
    webkit_script_message_reply_return_value(pending->reply, value);
    g_object_unref(value);
  } else {
    webkit_script_message_reply_return_error_message(pending->reply, pending->answer.payload.c_str());
  }
  webkit_script_message_reply_unref(pending->reply);
  g_object_unref(pending->js_context);
  return G_SOURCE_REMOVE;
}

gboolean on_bridge_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                           gpointer data) {
  auto* host = static_cast<Host*>(data);
  char* text = jsc_value_to_string(message);
  std::string message_text = text ? text : "";
  g_free(text);
  webkit_script_message_reply_ref(reply);
  JSCContext* js_context = jsc_value_get_context(message);
  g_object_ref(js_context);
  host->bridge(std::move(message_text), [reply, js_context](BridgeReply answer) {
    // Replies must be given on the window thread, whichever thread produced them.
    g_idle_add(deliver_reply, new PendingReply{reply, js_context, std::move(answer)});
  });
  return TRUE;
}

// --- Building the window, in named steps ------------------------------------------------------

// Data in a fixed per-user folder, so IndexedDB and local storage survive restarts and crashes.
WebKitWebContext* create_web_context(const WindowConfig& config) {
  const std::string data = config.data_dir.string();
  const std::string cache = (config.data_dir / "cache").string();
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new("base-data-directory", data.c_str(),
                                                                      "base-cache-directory", cache.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  g_object_unref(manager);
  return context;
}

// The interface is served from memory under its own scheme, never from disk or the network.
void register_asset_scheme(Host& host) {
  webkit_web_context_register_uri_scheme(host.context, host.config->scheme.c_str(), answer_asset_request, &host,
                                         nullptr);
}

// The page-side helper exists before the first <head> script runs.
void attach_bridge(Host& host) {
  host.content_manager = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(host.content_manager, kBridgeHandlerName,
                                                                         nullptr);
  g_signal_connect(host.content_manager, "script-message-with-reply-received::tekvor", G_CALLBACK(on_bridge_message),
                   &host);
  WebKitUserScript* script = webkit_user_script_new(kBridgeScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(host.content_manager, script);
  webkit_user_script_unref(script);
}

// Forms and lists need no GPU; software drawing saves about 100 MB on modest machines.
WebKitSettings* create_settings(bool automation) {
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_hardware_acceleration_policy(settings, webkit_compat::hardware_acceleration_policy(automation));
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
  return settings;
}

WebKitWebView* create_web_view(Host& host, bool controlled_by_automation) {
  WebKitSettings* settings = create_settings(controlled_by_automation);
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", host.context, "user-content-manager",
                                            host.content_manager, "settings", settings, "is-controlled-by-automation",
                                            controlled_by_automation, nullptr));
  g_object_unref(settings);
  return view;
}

// The window and task-bar icon come from the embedded application icon.
void set_window_icon(Host& host) {
  const auto png = host.assets->read("icon-256.png");
  if (!png) return;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  if (loader && gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(png->data()), png->size(), nullptr) &&
      gdk_pixbuf_loader_close(loader, nullptr)) {
    if (GdkPixbuf* icon = gdk_pixbuf_loader_get_pixbuf(loader)) gtk_window_set_icon(GTK_WINDOW(host.window), icon);
  }
  if (loader) g_object_unref(loader);
}

void on_window_destroyed(GtkWidget*, gpointer) { gtk_main_quit(); }

// --- Closing: the page may finish its automatic backup first, within a deadline ----------------

// Asks the page to get ready and says whether it will answer (it has the hook installed).
constexpr const char* kClosingScript =
    "typeof window.__TEKVOR_FERMETURE__ === 'function' ? (window.__TEKVOR_FERMETURE__(), true) : false";

gboolean close_now(gpointer data) {
  auto* host = static_cast<Host*>(data);
  if (host->window) {
    GtkWidget* window = host->window;
    host->window = nullptr;
    gtk_widget_destroy(window);
  }
  return G_SOURCE_REMOVE;
}

void on_closing_script_done(GObject* view, GAsyncResult* result, gpointer data) {
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
  const bool page_answers = value && jsc_value_is_boolean(value) && jsc_value_to_boolean(value);
  if (value) g_object_unref(value);
  if (error) g_error_free(error);
  // No hook (the page is still loading, or shows no session): nothing to wait for.
  if (!page_answers) close_now(data);
}

void request_close(Host& host) {
  if (host.closing || !host.window) return;
  host.closing = true;
  // Whatever the page does, the window goes at the deadline: a stuck page never keeps it open.
  g_timeout_add(static_cast<guint>(limits::kCloseBackupDeadlineMs), close_now, &host);
  webkit_web_view_evaluate_javascript(host.view, kClosingScript, -1, nullptr, nullptr, nullptr, on_closing_script_done,
                                      &host);
}

gboolean on_delete_event(GtkWidget*, GdkEvent*, gpointer data) {
  request_close(*static_cast<Host*>(data));
  return TRUE;  // the window stays until the page is ready or the deadline passes
}

void on_view_close(WebKitWebView*, gpointer data) { request_close(*static_cast<Host*>(data)); }

// The one window: fixed title and size, a minimum size that holds even without a window manager.
void create_window(Host& host, WebKitWebView* view) {
  const WindowConfig& c = *host.config;
  host.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(host.window), c.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(host.window), c.width, c.height);
  GdkGeometry geometry{};
  geometry.min_width = c.min_width;
  geometry.min_height = c.min_height;
  gtk_window_set_geometry_hints(GTK_WINDOW(host.window), nullptr, &geometry, GDK_HINT_MIN_SIZE);
  gtk_widget_set_name(host.window, c.label.c_str());
  gtk_container_add(GTK_CONTAINER(host.window), GTK_WIDGET(view));
  host.view = view;
  g_signal_connect(host.window, "destroy", G_CALLBACK(on_window_destroyed), nullptr);
  g_signal_connect(host.window, "delete-event", G_CALLBACK(on_delete_event), &host);
  g_signal_connect(view, "close", G_CALLBACK(on_view_close), &host);
  set_window_icon(host);
  gtk_widget_show_all(host.window);
}

void load_entry_page(Host& host, WebKitWebView* view) {
  webkit_web_view_load_uri(view, host.config->entry_url.c_str());
}

// --- Automation (tests only) --------------------------------------------------------------------

// The WebDriver session gets the same window a normal start shows, already on the entry page.
WebKitWebView* on_automation_create_web_view(WebKitAutomationSession*, gpointer data) {
  auto* host = static_cast<Host*>(data);
  WebKitWebView* view = create_web_view(*host, true);
  create_window(*host, view);
  load_entry_page(*host, view);
  return view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, std::string(identity::kExecutable).c_str());
  webkit_application_info_set_version(info, 1, 0, 1);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_web_view), data);
}

}  // namespace

void page_ready_to_close() { g_idle_add(close_now, &the_host()); }

WindowRun run_window(const WindowConfig& config, const AssetTable& assets, BridgeHandler bridge) {
  if (!gtk_init_check(nullptr, nullptr))
    return {false, "aucun affichage graphique disponible (la variable DISPLAY ou WAYLAND_DISPLAY n'est pas définie)"};
  g_set_prgname(std::string(identity::kApplicationId).c_str());
  g_set_application_name(config.title.c_str());

  Host& host = the_host();
  host.config = &config;
  host.assets = &assets;
  host.bridge = std::move(bridge);
  host.context = create_web_context(config);
  register_asset_scheme(host);
  attach_bridge(host);

  if (config.automation) {
    // A test driver controls this run: the window appears when its session asks for a view.
    webkit_web_context_set_automation_allowed(host.context, TRUE);
    g_signal_connect(host.context, "automation-started", G_CALLBACK(on_automation_started), &host);
  } else {
    WebKitWebView* view = create_web_view(host, false);
    create_window(host, view);
    load_entry_page(host, view);
  }
  gtk_main();
  return {true, {}};
}

}  // namespace tekvor
