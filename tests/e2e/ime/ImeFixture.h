#pragma once
#include "KelpadFixture.h"

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

// The installed kiosk session (its script, fcitx5 with the shipped configuration, Tovira) on a
// private X server, on a page with three fields: "field" at the top, "secret" (a password) below
// it and "low" just above the on-screen keyboard. The session starts its own bus, as it does where
// the display manager gave none; the test reaches the input method over it.
class ImeTest : public KelpadTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the session and waits until the kiosk shows the page; the kiosk's window, or 0.
  XWindow StartSession(const std::vector<std::string>& extraEnv = {});
  TChildProcess& Session() { return *session_; }

  // The session's fcitx5 on this display; 0 when none runs.
  pid_t InputMethod() const;
  // Every fcitx5 process on this display.
  std::vector<pid_t> InputMethods() const;
  // One variable of a process's environment; nothing when the process does not have it.
  static std::optional<std::string> EnvironmentOf(pid_t pid, const std::string& name);
  // Whether the input context with the focus is in pinyin (true) or English (false), as the input
  // method's own controller says; nothing when it cannot tell (no focused text field).
  std::optional<bool> PinyinOn() const;
  bool WaitForPinyin(bool on, int timeoutMs = 10000) const;
  // Whether the input context with the focus has told the input method it is a password field.
  bool FocusedFieldIsPassword() const;

  // The latest value the page reported for a field ("value" for the top field, "secret", "low").
  std::string Reported(const std::string& name);
  bool Shows(const std::string& name, const std::string& value, int timeoutMs = 10000);

  // The input method's viewable windows (the candidate list), bottom to top.
  std::vector<XWindow> InputMethodWindows() const;
  // Waits for the candidate list; 0 when none shows.
  XWindow WaitForCandidates(int timeoutMs = 10000) const;
  // Every viewable window straight below the root, bottom to top.
  std::vector<XWindow> Stacking() const;

  // Touches a field of the page and waits for its focus.
  void TouchPageField(const std::string& id);
  // Starts the session, touches the page's field and opens the keyboard over it, as a visitor
  // begins; the keyboard's window, or 0 when a step failed.
  XWindow KeyboardOnField(const std::string& id);
  // Presses the keys in order and lets them go in reverse, as a hand plays a chord on a keyboard.
  void Chord(std::initializer_list<unsigned long> keysyms);
  // The session's Tovira; 0 when none runs.
  pid_t KioskPid() const;
  // The processes whose parent is this one.
  static std::vector<pid_t> ChildrenOf(pid_t pid);

private:
  std::unique_ptr<TChildProcess> session_;
};
