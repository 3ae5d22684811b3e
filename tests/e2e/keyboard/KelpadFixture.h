#pragma once
#include "KioskFixture.h"

#include <sys/types.h>

#include <initializer_list>
#include <string_view>

#include "keyboard/KeyTable.h"

// The installed kiosk and its keyboard on a private X server, with openbox when the parameter is
// true and without a window manager otherwise. Tovira shows a page with one text field that
// reports its value on every input; the test touches the bar's 键盘, then the keys at the places
// the key table gives them, and reads what the field reports.
class KelpadTest : public KioskTest, public ::testing::WithParamInterface<bool> {
protected:
  static constexpr const char* kKeyboardCaption = "Quillo软键盘";
  static constexpr TRect kDesignBounds{271, 474, 271 + kKeyboardWidth, 474 + kKeyboardHeight};
  // A key the tests never touch, so its picture on screen is never the hover or pressed one.
  static constexpr int kWitnessKey = 13;

  void SetUp() override;
  void TearDown() override;

  // Starts the kiosk on the field page and waits until the page has loaded.
  XWindow StartKioskWithField();
  // Touches the field and waits until the page says it has the focus.
  void TouchField();
  // Touches 键盘 and waits until the keyboard's window shows its keys; 0 when it does not.
  XWindow OpenKeyboard();
  // Whether the keyboard's window shows this key's picture at its place on the screen.
  bool ShowsKey(XWindow keyboard, int number) const;

  // Where a key is on the screen; the key is named by one of its legends ("h", "1", "Shift", "←").
  TPoint KeyCentre(XWindow keyboard, std::string_view legend) const;
  TPoint ControlKeyCentre(XWindow keyboard, std::string_view name) const;
  void TouchKeys(XWindow keyboard, std::initializer_list<std::string_view> legends);

  // The field's latest value as the page reported it; empty before the first input.
  std::string FieldValue();
  // Waits until the field reports this value; false with the last value seen when it does not.
  bool FieldShows(const std::string& value, int timeoutMs = 10000);
  // Whether the page reported that the field lost the focus.
  bool FieldWasBlurred();

  // A keyboard process as /proc shows it, also once it has ended and waits to be collected.
  struct TKeyboardProcess {
    pid_t Pid = 0;
    bool Ended = false;
    int ExitStatus = -1; // as waitpid reports it; meaningful once ended
  };
  // The keyboards the kiosk started, in pid order.
  std::vector<TKeyboardProcess> KeyboardsOfKiosk();
  // The running processes of the installed keyboard program, whoever started them.
  std::vector<pid_t> RunningKeyboards() const;
  // The viewable keyboard windows on the screen.
  int KeyboardWindows() const;
  std::string KeyboardProgram() const { return InstallDir() + "/Kelpad"; }
};
