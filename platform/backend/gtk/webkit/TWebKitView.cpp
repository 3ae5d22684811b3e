#include "platform/backend/gtk/webkit/TWebKitView.h"

// The form library first: the X headers that GTK brings define macros that clash with it.
#include "platform/ui/TForm.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/backend/gtk/TGtkBackend.h"
#include "platform/backend/gtk/webkit/EngineMemory.h"
#include "platform/backend/gtk/webkit/EngineSandbox.h"
#include "platform/backend/gtk/webkit/PageMemoryGroup.h"
#include "platform/backend/gtk/webkit/PaneDragGuard.h"
#include "platform/backend/gtk/webkit/PaneMenuGuard.h"
#include "platform/backend/gtk/webkit/PaneScript.h"
#include "platform/backend/gtk/webkit/WebAddress.h"

namespace {

TWebKitView* Self(gpointer p) { return static_cast<TWebKitView*>(p); }

// The engine's helper processes keep caches in the user's cache folder, the media framework its
// plug-in list above all. A kiosk keeps nothing of a visit: they get a folder of the program's own
// in the runtime folder, removed when the program ends.
void UsePrivateCaches() {
  static std::string folder = std::string(g_get_user_runtime_dir()) + "/tovira-cache-XXXXXX";
  if (!g_mkdtemp(folder.data())) return;
  g_setenv("XDG_CACHE_HOME", folder.c_str(), TRUE);
  g_setenv("GST_REGISTRY_1_0", (folder + "/gstreamer-1.0/registry.bin").c_str(), TRUE);
  std::atexit([] {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  });
}

// A runaway page must not push the whole machine into memory pressure. Where the program may make
// a memory control group, the kernel holds the page processes to their share of the machine's
// memory and ends one at the share, which the pane then reports as a crash; the engine's own check
// then only lets it free caches as the share nears, every few minutes. Elsewhere the engine's check
// is the limit: its default, every half minute, lets a page that allocates fast take gigabytes
// first, and each check costs the idle process about 13 ms of CPU, so every 5 s is 0.2 % of a core.
WebKitMemoryPressureSettings* MemoryLimit() {
  const unsigned limitMiB = PageMemoryLimitMiB(MachineMemoryMiB());
  std::string why;
  const bool kernel = TPageMemoryGroup::Create(uint64_t(limitMiB) << 20, why);
  if (!kernel) std::fprintf(stderr, "Tovira: the engine checks the pages' memory every 5 s: %s\n", why.c_str());
  WebKitMemoryPressureSettings* settings = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_memory_limit(settings, limitMiB);
  webkit_memory_pressure_settings_set_kill_threshold(settings, 1.0);
  webkit_memory_pressure_settings_set_poll_interval(settings, kernel ? 300.0 : 5.0);
  return settings;
}

// One context for every pane of the program. It is ephemeral: what a visitor leaves behind
// (cookies, storage, cache) stays in memory and ends with the program, and nothing is written to
// the user's folders. Its page processes are walled in; the first pane's readable paths are let in.
WebKitWebContext* SharedContext(const std::vector<std::string>& readable) {
  static WebKitWebContext* context = [&] {
    UsePrivateCaches();
    // The settings are for the pages' processes only; the network process keeps the engine's.
    WebKitMemoryPressureSettings* memory = MemoryLimit();
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new_ephemeral();
    auto* c = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data,
                                              "memory-pressure-settings", memory, nullptr));
    g_object_unref(data);
    webkit_memory_pressure_settings_free(memory);
    UseSandbox(c, readable);
    // Whatever way a download starts (a link with a download attribute, a response the pane let
    // through), nothing reaches the disk.
    g_signal_connect(c, "download-started", G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* download, gpointer) {
                       webkit_download_cancel(download);
                     }),
                     nullptr);
    return c;
  }();
  return context;
}

WebKitSettings* KioskSettings() {
  WebKitSettings* s = webkit_settings_new();
  webkit_settings_set_enable_javascript(s, TRUE);
  webkit_settings_set_enable_developer_extras(s, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(s, FALSE);
  // Every window a script asks for, with a touch or from a timer, reaches the pane's new-window
  // event, which keeps it in the pane; blocked here, a timer's request would never be heard of.
  webkit_settings_set_javascript_can_open_windows_automatically(s, TRUE);
  // Kiosk terminals often lack working GL, and a software renderer is the same everywhere.
  webkit_settings_set_hardware_acceleration_policy(s, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  // Pages that do not declare their encoding are, on this kiosk's terminals, GBK.
  webkit_settings_set_default_charset(s, "GBK");
  return s;
}

bool IsHtmlType(const char* mime) {
  return mime && (g_ascii_strcasecmp(mime, "text/html") == 0 || g_ascii_strcasecmp(mime, "application/xhtml+xml") == 0);
}

bool IsAttachment(WebKitURIResponse* response) {
  SoupMessageHeaders* headers = response ? webkit_uri_response_get_http_headers(response) : nullptr;
  const char* disposition = headers ? soup_message_headers_get_one(headers, "Content-Disposition") : nullptr;
  return disposition && g_ascii_strncasecmp(disposition, "attachment", 10) == 0;
}

// Keys that would open the inspector if it were ever switched on.
bool IsInspectorKey(const GdkEventKey* k) {
  guint mods = k->state & gtk_accelerator_get_default_mod_mask();
  guint key = gdk_keyval_to_lower(k->keyval);
  if (key == GDK_KEY_F12) return true;
  return mods == (GDK_CONTROL_MASK | GDK_SHIFT_MASK) && (key == GDK_KEY_i || key == GDK_KEY_j || key == GDK_KEY_c);
}

// ---- Signal handlers: each keeps exceptions inside (GuardCallback) and answers the engine ----

void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  GuardCallback([&] {
    if (event == WEBKIT_LOAD_COMMITTED) {
      TPageMemoryGroup::Adopt(); // a page may have brought a new process
      Self(self)->LoadCommitted();
    } else if (event == WEBKIT_LOAD_FINISHED)
      Self(self)->LoadFinished();
  });
}

bool NetworkAvailable() { return g_network_monitor_get_network_available(g_network_monitor_get_default()); }

// What a visitor is told about a failed load. The engine passes on the network library's errors.
TLoadError LoadErrorOf(const GError* error) {
  if (!NetworkAvailable()) return TLoadError::Offline;
  if (!error) return TLoadError::Other;
  if (error->domain == G_RESOLVER_ERROR) return TLoadError::HostNotFound;
  if (error->domain == G_TLS_ERROR) return TLoadError::Insecure;
  if (error->domain == G_IO_ERROR) {
    switch (error->code) {
    case G_IO_ERROR_CONNECTION_REFUSED: return TLoadError::Refused;
    case G_IO_ERROR_TIMED_OUT: return TLoadError::TimedOut;
    case G_IO_ERROR_NETWORK_UNREACHABLE:
    case G_IO_ERROR_HOST_UNREACHABLE: return TLoadError::Offline;
    default: break;
    }
  }
  return TLoadError::Other;
}

gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer self) {
  // A load that was stopped, replaced by another or turned away by the pane itself has nothing
  // to show: the page before it stays.
  bool quiet =
      g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
      g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) ||
      g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_SHOW_MIME_TYPE) ||
      g_error_matches(error, WEBKIT_PLUGIN_ERROR, WEBKIT_PLUGIN_ERROR_WILL_HANDLE_LOAD);
  if (!quiet) GuardCallback([&] { Self(self)->LoadFailed(uri ? uri : "", LoadErrorOf(error)); });
  // The engine's own error page is never shown: it is in English.
  return TRUE;
}

gboolean OnTlsFailed(WebKitWebView*, gchar* uri, GTlsCertificate*, GTlsCertificateFlags, gpointer self) {
  GuardCallback([&] { Self(self)->LoadFailed(uri ? uri : "", TLoadError::Insecure); });
  return TRUE;
}

void OnNetworkChanged(GNetworkMonitor*, gboolean available, gpointer self) {
  if (available) GuardCallback([&] { Self(self)->NetworkBack(); });
}

gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE; // new-window actions go on to "create"
  auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
  // What the engine cannot show itself it would save: a kiosk saves nothing.
  if (!webkit_response_policy_decision_is_mime_type_supported(response) ||
      IsAttachment(webkit_response_policy_decision_get_response(response))) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  return FALSE;
}

GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer self) {
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  std::string url = uri ? uri : "";
  GuardCallback([&] { Self(self)->NewWindowRequested(url); });
  return nullptr; // no new view, so no new window
}

void OnScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  std::optional<std::string> href;
  if (value && jsc_value_is_string(value)) {
    gchar* s = jsc_value_to_string(value);
    href = s ? s : "";
    g_free(s);
  }
  GuardCallback([&] { Self(self)->FocusReported(href); });
}

void OnProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  GuardCallback([&] { Self(self)->ProcessEnded(); });
}

gboolean Refuse(gpointer) { return TRUE; }

gboolean OnFileChooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer) {
  webkit_file_chooser_request_cancel(request);
  return TRUE;
}

gboolean OnColorChooser(WebKitWebView*, WebKitColorChooserRequest* request, gpointer) {
  webkit_color_chooser_request_cancel(request);
  return TRUE;
}

// A site's password dialog, and a server's request for a certificate of the visitor, come in here.
gboolean OnAuthenticate(WebKitWebView*, WebKitAuthenticationRequest* request, gpointer) {
  webkit_authentication_request_cancel(request);
  return TRUE;
}

gboolean OnPermission(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
  webkit_permission_request_deny(request);
  return TRUE;
}

gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer) { return IsInspectorKey(event) ? TRUE : FALSE; }

} // namespace

TWebKitView::TWebKitView(TGtkBackend& backend, TWebBrowser& pane, TWebViewEvents events)
    : backend_(backend), pane_(pane), events_(std::move(events)) {
  TForm* form = pane.ParentForm();
  GtkWidget* container = form && form->Window() ? static_cast<GtkWidget*>(form->Window()->NativeContainer()) : nullptr;
  if (!container || !GTK_IS_FIXED(container)) throw std::logic_error("the web pane needs a form on the GTK backend");

  InstallPaneMenuGuard();
  content_ = webkit_user_content_manager_new();
  WebKitUserContentManager* content = content_;
  g_signal_connect(content, (std::string("script-message-received::") + kPaneScriptChannel).c_str(),
                   G_CALLBACK(OnScriptMessage), this);
  webkit_user_content_manager_register_script_message_handler(content, kPaneScriptChannel);
  WebKitUserScript* script = webkit_user_script_new(kPaneScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
  InstallPaneDragGuard(content);
  field_watch_ = std::make_unique<TFieldFocusWatch>(content, [this](TFieldFocus focus) {
    if (events_.FieldFocus) events_.FieldFocus(focus);
  });

  WebKitSettings* settings = KioskSettings();
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", SharedContext(pane.ReadablePaths()),
                                       "settings", settings, "user-content-manager", content, nullptr));
  g_object_unref(settings);

  g_signal_connect(view_, "load-changed", G_CALLBACK(OnLoadChanged), this);
  g_signal_connect(view_, "load-failed", G_CALLBACK(OnLoadFailed), this);
  g_signal_connect(view_, "load-failed-with-tls-errors", G_CALLBACK(OnTlsFailed), this);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(OnDecidePolicy), this);
  g_signal_connect(view_, "create", G_CALLBACK(OnCreate), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(OnProcessTerminated), this);
  // The engine shows the dialog inside the view; the pane only notes that the page now waits.
  g_signal_connect_swapped(view_, "script-dialog", G_CALLBACK(+[](TWebKitView* self) -> gboolean {
                             self->ScriptDialogShown();
                             return FALSE;
                           }),
                           this);
  watch_ = std::make_unique<TPageProcessWatch>(view_, [this](bool responsive) {
    if (events_.ResponsivenessChanged) events_.ResponsivenessChanged(responsive);
  });
  // The engine's context menu, however asked for: right button, long touch, the menu key.
  g_signal_connect_swapped(view_, "context-menu", G_CALLBACK(Refuse), this);
  g_signal_connect_swapped(view_, "print", G_CALLBACK(Refuse), this);
  // Handled here, a full-screen request fills the view instead of changing the window, which
  // keeps its place on the screen when the page leaves full screen again.
  g_signal_connect_swapped(view_, "enter-fullscreen", G_CALLBACK(Refuse), this);
  g_signal_connect_swapped(view_, "leave-fullscreen", G_CALLBACK(Refuse), this);
  g_signal_connect(view_, "run-file-chooser", G_CALLBACK(OnFileChooser), this);
  g_signal_connect(view_, "run-color-chooser", G_CALLBACK(OnColorChooser), this);
  g_signal_connect(view_, "authenticate", G_CALLBACK(OnAuthenticate), this);
  g_signal_connect(view_, "permission-request", G_CALLBACK(OnPermission), this);
  g_signal_connect(view_, "key-press-event", G_CALLBACK(OnKeyPress), this);
  WebKitWebInspector* inspector = webkit_web_view_get_inspector(view_);
  g_signal_connect_swapped(inspector, "open-window", G_CALLBACK(Refuse), this);
  g_signal_connect_swapped(inspector, "attach", G_CALLBACK(Refuse), this);

  box_ = gtk_event_box_new();
  gtk_container_add(GTK_CONTAINER(box_), GTK_WIDGET(view_));
  gtk_widget_show(GTK_WIDGET(view_));
  gtk_fixed_put(GTK_FIXED(container), box_, 0, 0);
  // The form's window may go first; then the widgets go with it.
  g_object_add_weak_pointer(G_OBJECT(box_), reinterpret_cast<gpointer*>(&box_));
  g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  backend_.FilterNativeInput(GTK_WIDGET(view_));
  g_signal_connect(g_network_monitor_get_default(), "network-changed", G_CALLBACK(OnNetworkChanged), this);
}

TWebKitView::~TWebKitView() {
  g_signal_handlers_disconnect_by_data(g_network_monitor_get_default(), this);
  if (view_) {
    g_signal_handlers_disconnect_by_data(view_, this);
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_inspector(view_), this);
    g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  }
  if (box_) {
    g_object_remove_weak_pointer(G_OBJECT(box_), reinterpret_cast<gpointer*>(&box_));
    gtk_widget_destroy(box_);
  }
  g_signal_handlers_disconnect_by_data(content_, this);
  g_object_unref(content_);
}

// A load of the program's own replaces a local page that is still on its way, which then never
// comes: the next document with that address is the address's own. The address of the local page
// on show is reloaded rather than loaded anew: a new load would add a step to the history each
// time it fails, and 返回 would then lead from the page back to the same address again.
void TWebKitView::Navigate(const std::string& url) {
  error_uri_.clear();
  if (!view_) return;
  const std::string address = EngineAddress(url);
  if (failed_ && address == page_uri_)
    webkit_web_view_reload(view_);
  else
    webkit_web_view_load_uri(view_, address.c_str());
}

void TWebKitView::GoBack() {
  if (!view_ || !webkit_web_view_can_go_back(view_)) return;
  error_uri_.clear();
  webkit_web_view_go_back(view_);
}

void TWebKitView::Refresh() {
  error_uri_.clear();
  if (view_) webkit_web_view_reload(view_);
}

void TWebKitView::ShowLocalPage(const std::string& url, const std::string& html) {
  if (!view_) return;
  error_uri_ = url;
  webkit_web_view_load_alternate_html(view_, html.c_str(), url.c_str(), nullptr);
}

bool TWebKitView::Busy() const { return view_ && webkit_web_view_is_loading(view_); }

void TWebKitView::Stop() {
  if (view_) webkit_web_view_stop_loading(view_);
}

std::string TWebKitView::LocationURL() const {
  const char* uri = view_ ? webkit_web_view_get_uri(view_) : nullptr;
  return uri ? uri : "";
}

bool TWebKitView::HasHtmlDocument() const { return view_ && html_ && !failed_; }

// The page's script reports the focus, and the page can report anything: an address the page could
// not have gone to itself counts as no address.
bool TWebKitView::ActiveElementHref(std::string& href) const {
  if (!view_ || !focus_href_ || !PageMayOpen(page_uri_, *focus_href_)) return false;
  href = *focus_href_;
  return true;
}

void TWebKitView::FocusDocument() {
  if (!view_) return;
  GtkWidget* widget = GTK_WIDGET(view_);
  gtk_widget_grab_focus(widget);
  // Gives the focus to the page's own window as well, so the arrow keys scroll it.
  webkit_web_view_evaluate_javascript(view_, "window.focus()", -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

bool TWebKitView::WindowActive() const {
  GtkWidget* top = view_ ? gtk_widget_get_toplevel(GTK_WIDGET(view_)) : nullptr;
  return top && GTK_IS_WINDOW(top) && gtk_window_is_active(GTK_WINDOW(top));
}

HWND TWebKitView::Handle() const { return box_ ? backend_.HandleForWidget(box_) : 0; }

bool TWebKitView::IsDescendant(HWND window) const { return box_ && window && backend_.IsChild(Handle(), window); }

void TWebKitView::SetBounds(const TRect& formRect) {
  if (!box_) return;
  if (GtkWidget* parent = gtk_widget_get_parent(box_))
    gtk_fixed_move(GTK_FIXED(parent), box_, formRect.Left, formRect.Top);
  gtk_widget_set_size_request(box_, std::max(0, formRect.Width()), std::max(0, formRect.Height()));
}

void TWebKitView::SetVisible(bool visible) {
  if (box_) gtk_widget_set_visible(box_, visible);
}

void TWebKitView::KeepFocusedFieldAbove(int viewY) { TFieldFocusWatch::KeepFieldAbove(view_, viewY); }
void TWebKitView::ClearWebsiteData(std::function<void()> done) {
  if (view_)
    data_clear_.Start(view_, std::move(done));
  else if (done)
    done();
}

void TWebKitView::LoadCommitted() {
  // A new document: nothing in it has the focus yet, and no dialog of the last one waits.
  focus_href_.reset();
  script_dialog_ = false;
  committed_ = true;
  page_uri_ = LocationURL();
  WebKitWebResource* resource = webkit_web_view_get_main_resource(view_);
  WebKitURIResponse* response = resource ? webkit_web_resource_get_response(resource) : nullptr;
  // The blank page has no response, and is an empty HTML document.
  html_ = response ? IsHtmlType(webkit_uri_response_get_mime_type(response))
                   : g_str_has_prefix(LocationURL().c_str(), "about:");
  failed_ = !error_uri_.empty() && LocationURL() == error_uri_;
  error_uri_.clear();
  if (events_.FieldFocus) events_.FieldFocus(TFieldFocus::NewPage);
}

void TWebKitView::LoadFinished() {
  // A load that never showed a document (a refused download, a stopped or failed load before its
  // error page) completes nothing: the page before it is still there. A local page of the
  // program's own is no document of its address.
  if (!committed_) return;
  committed_ = false;
  if (failed_) return;
  if (events_.DocumentComplete) events_.DocumentComplete(LocationURL());
}

void TWebKitView::LoadFailed(const std::string& uri, TLoadError error) {
  if (events_.LoadFailed) events_.LoadFailed(uri, error);
}

void TWebKitView::NetworkBack() {
  if (events_.NetworkAvailable) events_.NetworkAvailable();
}

void TWebKitView::NewWindowRequested(const std::string& url) {
  bool cancel = false;
  // The handler hears of every request, but not of an address the page could not go to itself.
  if (events_.NewWindow) events_.NewWindow(PageMayOpen(page_uri_, url) ? url : std::string(), cancel);
}

void TWebKitView::FocusReported(const std::optional<std::string>& href) { focus_href_ = href; }

void TWebKitView::ProcessEnded() {
  focus_href_.reset();
  script_dialog_ = false;
  page_uri_.clear();
  html_ = committed_ = failed_ = false;
  if (events_.ProcessCrashed) events_.ProcessCrashed();
}

void TWebKitView::ScriptDialogShown() { script_dialog_ = true; }

void TWebKitView::EndPageProcess() {
  if (!view_) return;
  script_dialog_ = false;
  watch_->Forget();
  webkit_web_view_terminate_web_process(view_);
  focus_href_.reset();
  page_uri_.clear();
  html_ = committed_ = failed_ = false;
}

void TWebKitView::Ping(std::function<void()> answered) {
  if (!view_) return;
  watch_->Ping([this, answered = std::move(answered)] {
    script_dialog_ = false;
    answered();
  });
}

TGtkBackend::TWebViewFactory MakeWebKitViewFactory() {
  return [](TGtkBackend& backend, TWebBrowser& pane, TWebViewEvents events) -> std::unique_ptr<IWebView> {
    return std::make_unique<TWebKitView>(backend, pane, std::move(events));
  };
}
