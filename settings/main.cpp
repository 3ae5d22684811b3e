// Setuva, the operator's settings tool: one window that edits the kiosk's settings file beside
// it. A plain GTK program: it shows no web page, so it loads no web engine.
#include <clocale>
#include <cstdio>
#include <exception>
#include <memory>

#include <glib.h>

#include "artwork/MessageIcons.h"
#include "platform/backend/gtk/TGtkBackend.h"
#include "platform/sys/Sys.h"
#include "platform/sys/TPosixProcesses.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TApplication.h"
#include "settings/TForm1.h"

int main() {
  // The settings file is found beside the program; no other service is used.
  Sys().Processes = std::make_unique<TPosixProcesses>();
  std::setlocale(LC_ALL, "");
  // The forms are drawn by cairo in memory: GTK's search for the best OpenGL visual, which the
  // first GTK program on an X server makes at start-up, would only load Mesa for nothing.
  g_setenv("GDK_GL", "disable", FALSE);

  std::unique_ptr<TGtkBackend> backend;
  try {
    backend = std::make_unique<TGtkBackend>();
  } catch (const std::exception& e) {
    // Without a display there is nowhere to show even an error box.
    std::fprintf(stderr, "Setuva: %s\n", e.what());
    return 1;
  }

  TApplication app(*backend);
  app.SetTitle(TForm1::kCaption);
  Artwork::UseForMessageBoxes();

  std::unique_ptr<TForm1> form1;
  try {
    form1 = std::make_unique<TForm1>(nullptr);
  } catch (const std::exception& e) {
    app.HandleException(e);
    return 1;
  }
  app.SetMainForm(form1.get());
  app.Run();
  return 0;
}
