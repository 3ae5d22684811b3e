// Setuva, the operator's settings tool: one window that edits the kiosk's settings file beside
// it. A plain GTK program: it shows no web page, so it loads no web engine.
#include <clocale>
#include <cstdio>
#include <exception>
#include <memory>

#include "artwork/Artwork.h"
#include "platform/backend/gtk/TGtkBackend.h"
#include "platform/sys/Sys.h"
#include "platform/sys/TPosixProcesses.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TApplication.h"
#include "platform/ui/TMessageForm.h"
#include "settings/TForm1.h"

namespace {

// The message boxes show the program's own icons; a kind it has none for keeps the plain one.
void UseArtworkMessageIcons() {
  TMessageForm::SetIcons([](unsigned icon) {
    const char* name = icon == MB_ICONERROR         ? "MsgBox.Error"
                       : icon == MB_ICONINFORMATION ? "MsgBox.Information"
                       : icon == MB_ICONQUESTION    ? "MsgBox.Question"
                                                    : nullptr;
    return name && Artwork::Has(name) ? Artwork::Get(name) : TBitmap();
  });
}

} // namespace

int main() {
  // The settings file is found beside the program; no other service is used.
  Sys().Processes = std::make_unique<TPosixProcesses>();
  std::setlocale(LC_ALL, "");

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
  UseArtworkMessageIcons();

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
