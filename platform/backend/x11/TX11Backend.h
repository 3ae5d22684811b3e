#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/sys/TWindowManagerModel.h"
#include "platform/ui/Backend.h"

typedef struct _XDisplay Display;
typedef union _XEvent XEvent;
class TX11Window;
class TXWindowManagerFeed;

// Runs the program's forms as plain Xlib windows, with no toolkit: the on-screen keyboard's
// backend, which must start in a few tens of milliseconds and never take the input focus. The
// loop waits in poll() on the X connection and a wake-up pipe, with the nearest timer as the
// timeout. A form's window is named by its X window id.
class TX11Backend : public IBackend {
public:
  // Opens the display (DISPLAY); throws std::runtime_error when it cannot.
  TX11Backend();
  ~TX11Backend() override;
  TX11Backend(const TX11Backend&) = delete;
  TX11Backend& operator=(const TX11Backend&) = delete;

  std::unique_ptr<IWindow> CreateWindow(TForm& form) override;
  uint64_t TickCount() override;
  void WaitForEvents(int timeoutMs) override;
  void Wake() override;
  TRect ScreenRect() override;
  TRect WorkArea() override;
  TPoint CursorPos() override;
  void Beep() override;

  Display* Connection() const { return dpy_; }
  bool HasShm() const { return has_shm_; }
  // For the windows: every X event that is not theirs to take at once goes through here.
  void Dispatch(XEvent& event);
  void Register(unsigned long xid, TX11Window* window);
  void Forget(unsigned long xid);

private:
  // Reads every event the connection has; true when there was one.
  bool DrainEvents();
  // Whether a window manager runs. The root is watched from the first question on.
  bool HasWindowManager();

  Display* dpy_ = nullptr;
  int wake_pipe_[2] = {-1, -1};
  bool has_shm_ = false;
  std::unordered_map<unsigned long, TX11Window*> windows_;
  std::unique_ptr<TXWindowManagerFeed> wm_feed_;
  TWindowManagerModel wm_;
};
