#pragma once

typedef struct _XDisplay Display;

// While it lives, X errors caused by requests on one connection are noted instead of ending the
// process (Xlib's default), so that a look at a window that vanishes under it only fails. Errors
// of every other connection still go to the handler that was installed before, so code under
// test that traps its own errors, or ought to, sees them as it would without the trap. Traps may
// nest; the destructor waits for the server's answers to the requests made meanwhile.
class TXErrorTrap {
public:
  explicit TXErrorTrap(Display* dpy);
  ~TXErrorTrap();
  TXErrorTrap(const TXErrorTrap&) = delete;
  TXErrorTrap& operator=(const TXErrorTrap&) = delete;

  // Whether a request made since the trap was set failed, as far as the server has answered.
  bool Caught() const;

private:
  Display* dpy_;
  int errors_before_;
};
