/*
 * Turns a path into a file URI through GLib, empty when conversion fails.
 */
#include "platform/sys/FileUri.h"

#include <glib.h>

std::string FileUri(const std::string& path) {
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  std::string result = uri ? uri : "";
  g_free(uri);
  return result;
}
