// Shows the backend tests' form with the plain X backend on $DISPLAY and reports on standard
// output, one line per event, what the form's handlers saw. The caption strip moves the window
// with the backend's own drag move. Options:
//   --on-top     stay on top, put on top again every 50 ms, as the keyboard's window is
//   --timeout S  ends the program with exit code 3 after S seconds (default 60)
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backend/x11/TX11Backend.h"
#include "platform/ui/TApplication.h"
#include "platform/ui/TTimer.h"
#include "tests/gtk/TestForm.h"

namespace {

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
  bool onTop = false;
  int timeout = 60;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--on-top"))
      onTop = true;
    else if (!std::strcmp(argv[i], "--timeout") && i + 1 < argc)
      timeout = std::atoi(argv[++i]);
  }

  TX11Backend backend;
  TApplication app(backend);
  app.SetTitle(TestLayout::kMainCaption);
  app.OnException = [](TObject*, const std::exception& e) { Say(std::string("exception ") + e.what()); };
  TTestForm form(nullptr, Say);
  app.SetMainForm(&form);
  form.SetBorderStyle(bsNone);
  form.caption.OnMouseMove = nullptr;
  form.caption.OnMouseUp = nullptr;
  form.caption.OnMouseDown = [&form](TObject*, TMouseButton, TShiftState, int, int) {
    form.DragMove();
    // The window reports its new place through the queue.
    Application->ProcessMessages();
    Say("moved " + std::to_string(form.Left()) + " " + std::to_string(form.Top()));
  };

  TTimer guard(&form);
  guard.SetInterval(50);
  guard.SetEnabled(onTop);
  guard.OnTimer = [&form](TObject*) { form.RaiseWindow(); };
  if (onTop) form.SetFormStyle(fsStayOnTop);

  TTimer deadline(&form);
  deadline.SetInterval(unsigned(timeout) * 1000);
  static bool timedOut = false;
  deadline.OnTimer = [](TObject*) {
    timedOut = true;
    Say("timeout");
    Application->Terminate();
  };

  form.Show();
  Say("shown " + std::to_string(form.Handle()));
  app.Run();
  Say("exit");
  return timedOut ? 3 : 0;
}
