#pragma once
#include <cstddef>
#include <vector>

typedef struct _XDisplay Display;

// Keycodes that the server's keyboard map leaves empty, lent to keysyms the map lacks so that they
// can still be typed. A keysym keeps its keycode while it is lent, and the keycode lent longest
// ago is the one taken back for a new keysym: a client still reading an earlier stroke must
// find the map it was sent under.
class TXSpareKeycodes {
public:
  // The keycode that types keysym (with its US shifted partner on the second level), lending one
  // now if needed; 0 when the map has no empty keycode.
  unsigned KeycodeFor(Display* display, unsigned long keysym);
  // Every keycode lent so far.
  std::vector<unsigned> Lent() const;

private:
  struct TLoan {
    unsigned keycode;
    unsigned long keysym;
  };
  static constexpr size_t kMaxLoans = 8;
  std::vector<TLoan> loans_; // the keycodes found empty, each with its keysym, or 0 while free
  size_t next_ = 0;          // the loan to take back next
  bool searched_ = false;
};
