/*
 * Checks that bwrap and xdg-dbus-proxy are on the path and that bwrap can create its namespaces,
 * by running a trivial program in them. Only then is the engine's sandbox enabled on the context,
 * with each readable path that exists added read-only; otherwise the reason is printed to standard
 * error.
 */
#include "platform/backend/gtk/webkit/EngineSandbox.h"

#include <webkit2/webkit2.h>

#include <cstdio>

namespace {

// Empty when the name is not on the path; the glib string is freed after being copied.
std::string FindProgram(const char* name) {
  gchar* path = g_find_program_in_path(name);
  std::string result = path ? path : "";
  g_free(path);
  return result;
}

} // namespace

bool SandboxCanStart(std::string& why) {
  const std::string bwrap = FindProgram("bwrap");
  if (bwrap.empty()) {
    why = "bubblewrap (bwrap) is not installed";
    return false;
  }
  if (FindProgram("xdg-dbus-proxy").empty()) {
    why = "xdg-dbus-proxy is not installed";
    return false;
  }
  // The namespaces the engine asks for, around a program that does nothing.
  const gchar* argv[] = {
      bwrap.c_str(), "--unshare-all", "--die-with-parent", "--ro-bind", "/", "/", "--proc", "/proc", "--dev", "/dev",
      "true",        nullptr};
  gchar* errors = nullptr;
  gint status = 0;
  GError* error = nullptr;
  const bool ran = g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_STDOUT_TO_DEV_NULL, nullptr,
                                nullptr, nullptr, &errors, &status, &error);
  // The spawn must succeed and the child must exit normally with status zero.
  bool ok = ran && g_spawn_check_wait_status(status, nullptr);
  if (!ok) {
    // The reason comes from the spawn error first, then from bwrap's trimmed standard error, then
    // from a fixed text.
    why = error ? error->message : (errors && *errors ? g_strchomp(errors) : "bwrap failed");
    why = "bubblewrap cannot make its namespaces here (" + why + ")";
  }
  g_clear_error(&error);
  g_free(errors);
  return ok;
}

void UseSandbox(WebKitWebContext* context, const std::vector<std::string>& readable) {
  std::string why;
  if (!SandboxCanStart(why)) {
    std::fprintf(stderr, "Tovira: the pages run without the engine's sandbox: %s\n", why.c_str());
    return;
  }
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  for (const std::string& path : readable)
    if (g_file_test(path.c_str(), G_FILE_TEST_EXISTS))
      webkit_web_context_add_path_to_sandbox(context, path.c_str(), TRUE);
}
