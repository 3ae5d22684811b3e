// Tovira, the kiosk browser. It runs once per user session: a second start ends at once.
#include <clocale>
#include <cstdio>
#include <exception>
#include <memory>

#include <glib-unix.h>
#include <glib.h>
#include <csignal>

#include "artwork/MessageIcons.h"
#include "browser/TfrmMain.h"
#include "platform/backend/gtk/TGtkBackend.h"
#include "platform/backend/gtk/webkit/TWebKitView.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TApplication.h"

namespace {

// The pane draws in software (its engine's hardware acceleration is off), yet the engine still
// sets up GL buffer sharing between its processes unless told not to: memory and start-up time
// that a kiosk page never shows. The engine reads the variable before its first page; a value the
// operator set explicitly is kept.
void PreferSoftwareDrawing() { g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE); }

constexpr int kCloseSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t closeRequested = 0;

// Until the loop runs, a close request from the system is only noted: by default it would end the
// program by the signal, which the kiosk session counts as a crash and answers with a new start.
void NoteCloseRequests() {
  struct sigaction action = {};
  action.sa_handler = [](int) { closeRequested = 1; };
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : kCloseSignals) sigaction(signal, &action, nullptr);
}

gboolean PostClose(gpointer data) {
  auto* main = static_cast<TForm*>(data);
  if (Application && main->Handle()) Application->PostMessage(TMsg{main->Handle(), WM_CLOSE, 0, 0, 0, {}});
  return G_SOURCE_CONTINUE;
}

// A close request from the system (the session ending, the service stopped, Ctrl+C) closes the
// main window the normal way, from the loop: the pane stops and the keyboard ends with it. One
// that came while the program was starting is answered as soon as the loop runs.
void CloseOnSystemRequests(TForm& form) {
  for (int signal : kCloseSignals) g_unix_signal_add(signal, PostClose, &form);
  if (closeRequested)
    g_idle_add_full(
        G_PRIORITY_HIGH,
        +[](gpointer data) -> gboolean {
          PostClose(data);
          return G_SOURCE_REMOVE;
        },
        &form, nullptr);
}

} // namespace

int main() {
  NoteCloseRequests();
  InstallRealServices();
  bool alreadyExists = false;
  // The handle is kept until the process ends: the name is what tells a second start to go.
  Sys().Mutex->CreateMutex("MutexTovira", alreadyExists);
  if (alreadyExists) return 0;

  std::setlocale(LC_ALL, "");
  PreferSoftwareDrawing();

  std::unique_ptr<TGtkBackend> backend;
  try {
    backend = std::make_unique<TGtkBackend>(MakeWebKitViewFactory());
  } catch (const std::exception& e) {
    // Without a display there is nowhere to show even an error box.
    std::fprintf(stderr, "Tovira: %s\n", e.what());
    return 1;
  }

  TApplication app(*backend);
  app.SetTitle(TfrmMain::kCaption);
  Artwork::UseForMessageBoxes();

  std::unique_ptr<TfrmMain> frmMain;
  try {
    frmMain = std::make_unique<TfrmMain>(nullptr);
  } catch (const std::exception& e) {
    // Asked to close while starting: the error box would wait for a visitor who is not coming.
    if (!closeRequested) app.HandleException(e);
    return 0;
  }
  app.SetMainForm(frmMain.get());
  CloseOnSystemRequests(*frmMain);
  app.Run();
  return 0;
}
