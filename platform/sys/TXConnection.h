#pragma once
#include <functional>

typedef struct _XDisplay Display;
typedef union _XEvent XEvent;

// A connection of the system services to the X server, opened at first use so that programs and
// tests that never need it run without a display. Separate from any toolkit's connection.
class TXConnection {
public:
  TXConnection() = default;
  // A connection that hands every event it takes in to onEvent, for an owner that asks for some.
  explicit TXConnection(std::function<void(const XEvent&)> onEvent);
  TXConnection(const TXConnection&) = delete;
  TXConnection& operator=(const TXConnection&) = delete;
  ~TXConnection();

  // The display of $DISPLAY, or null when there is none; the events that have come in since the
  // last call (keyboard-map changes among them) are taken in first, without a round trip.
  Display* Get();
  // Runs work with the X errors it causes caught instead of ending the program, and waits for the
  // server to have done it. False when the display is missing or an error came back.
  bool Trapped(const std::function<void(Display*)>& work);

private:
  Display* display_ = nullptr;
  std::function<void(const XEvent&)> on_event_;
};
