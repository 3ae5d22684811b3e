// Kelpad, the on-screen keyboard. It runs only beside the kiosk browser, once, and ends with
// exit code 0 on every path.
#include <malloc.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>

#include "artwork/MessageIcons.h"
#include "keyboard/TfrmKey.h"
#include "platform/backend/x11/TX11Backend.h"
#include "platform/sys/Sys.h"
#include "platform/sys/TLockFileMutex.h"
#include "platform/sys/TPosixProcesses.h"
#include "platform/sys/TX11Windowing.h"
#include "platform/sys/TXTestKeyInput.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TApplication.h"

namespace {

// Only the services the keyboard uses, so it starts in a few milliseconds.
void InstallKeyboardServices() {
  TSysServices& s = Sys();
  s.Mutex = std::make_unique<TLockFileMutex>();
  s.KeyInput = std::make_unique<TXTestKeyInput>();
  s.Windowing = std::make_unique<TX11Windowing>();
}

int Run() {
  InstallKeyboardServices();
  bool alreadyExists = false;
  // Both handles are kept until the process ends: the keyboard's name tells a second start to
  // go, and holding the browser's keeps its name while the keyboard is on screen.
  Sys().Mutex->CreateMutex("MutexKelpad", alreadyExists);
  if (alreadyExists) return 0;
  if (!Sys().Mutex->OpenMutex("MutexTovira")) return 0;

  std::setlocale(LC_ALL, "");
  std::unique_ptr<TX11Backend> backend;
  try {
    backend = std::make_unique<TX11Backend>();
  } catch (const std::exception& e) {
    // Without a display there is nowhere to show even an error box.
    std::fprintf(stderr, "Kelpad: %s\n", e.what());
    return 0;
  }

  TApplication app(*backend);
  app.SetTitle(TfrmKey::kCaption);
  Artwork::UseForMessageBoxes();
  std::unique_ptr<TfrmKey> frmKey;
  try {
    frmKey = std::make_unique<TfrmKey>(nullptr);
  } catch (const std::exception& e) {
    app.HandleException(e);
    return 0;
  }
  app.SetMainForm(frmKey.get());
  // The browser asks the keyboard to go when the visitor is done with a field: it goes as its own
  // 关闭键盘 makes it go, keys released, between two strokes and never in the middle of one.
  backend->WatchSignals({SIGTERM, SIGINT, SIGHUP}, [&](int) {
    try {
      if (!app.Terminated()) frmKey->btnCloseClick(frmKey.get());
    } catch (const std::exception& e) {
      app.HandleException(e);
    }
  });
  // Building the keys decodes every key picture through two temporary copies; freed, they would
  // stay resident between the pictures kept for good for as long as the keyboard runs.
  malloc_trim(0);
  app.Run();
  return 0;
}

} // namespace

int main() {
  try {
    return Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Kelpad: %s\n", e.what());
  } catch (...) {}
  return 0;
}
