#pragma once
#include <set>
#include <string>

#include "platform/ui/Backend.h"
#include "platform/ui/Messages.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkIMContext GtkIMContext;
typedef struct _GdkWindow GdkWindow;
typedef union _GdkEvent GdkEvent;
class TGtkBackend;
class TGtkWindow;

// The input of one form's window: pointer events of its drawing area, keys and focus of the
// top level, and the input method's committed text, turned into the form library's messages and
// posted through the window.
class TGtkWindowInput {
public:
  TGtkWindowInput(TGtkWindow& owner, TGtkBackend& backend, GtkWidget* window, GtkWidget* area);
  ~TGtkWindowInput();
  TGtkWindowInput(const TGtkWindowInput&) = delete;
  TGtkWindowInput& operator=(const TGtkWindowInput&) = delete;

  // The drawing area's own window, once realized, is where the input method places itself.
  void SetClientWindow(GdkWindow* window);
  // The input method serves only a focused text field: it places its window below the field
  // (client coordinates) and lets a password's keys through as typed.
  void SetPurpose(TInputPurpose purpose, const TRect& field);
  // Drops a composition in progress and asks the input method to go back to English.
  void ResetInputMethod();

  bool OnButton(GdkEvent* event);
  bool OnMotion(GdkEvent* event);
  bool OnLeave(GdkEvent* event);
  bool OnScroll(GdkEvent* event);
  bool OnKey(GdkEvent* event);
  void OnCommit(const char* text);
  bool OnFocus(GdkEvent* event);

private:
  TGtkWindow& owner_;
  TGtkBackend& backend_;
  GtkWidget* window_;
  GtkWidget* area_;
  GtkIMContext* im_ = nullptr;
  bool window_focused_ = false;
  bool text_field_ = false; // the form's focused control takes text
  // Keys held down, so a repeated press is marked as such.
  std::set<unsigned> keys_down_;
  // While a key press is being filtered, committed text is collected here rather than posted,
  // so its WM_CHAR messages follow the key's WM_KEYDOWN.
  bool filtering_ = false;
  std::u32string committed_;
};
