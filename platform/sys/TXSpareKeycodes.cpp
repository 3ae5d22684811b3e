#include "platform/sys/TXSpareKeycodes.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstring>

namespace {

// The shifted character of each US symbol key. Letters need no partner: X makes the capital of a
// letter keysym alone on its key.
KeySym ShiftedPartner(KeySym keysym) {
  constexpr char kUnshifted[] = "`1234567890-=[]\\;',./";
  constexpr char kShifted[] = "~!@#$%^&*()_+{}|:\"<>?";
  if (keysym > 0x7F) return NoSymbol;
  const char* at = std::strchr(kUnshifted, int(keysym));
  return at && keysym != 0 ? KeySym(kShifted[at - kUnshifted]) : NoSymbol;
}

// Up to count keycodes without any keysym, highest first: the low ones belong to the keys of
// real keyboards.
std::vector<unsigned> FindEmptyKeycodes(Display* display, size_t count) {
  std::vector<unsigned> found;
  int minKeycode = 0, maxKeycode = 0;
  XDisplayKeycodes(display, &minKeycode, &maxKeycode);
  int perKeycode = 0;
  KeySym* map = XGetKeyboardMapping(display, KeyCode(minKeycode), maxKeycode - minKeycode + 1, &perKeycode);
  if (!map) return found;
  for (int keycode = maxKeycode; keycode >= minKeycode && found.size() < count; --keycode) {
    const KeySym* syms = map + (keycode - minKeycode) * perKeycode;
    bool empty = true;
    for (int i = 0; i < perKeycode; ++i) empty = empty && syms[i] == NoSymbol;
    if (empty) found.push_back(unsigned(keycode));
  }
  XFree(map);
  return found;
}

} // namespace

unsigned TXSpareKeycodes::KeycodeFor(Display* display, unsigned long keysym) {
  for (const TLoan& loan : loans_)
    if (loan.keysym == keysym) return loan.keycode;
  if (!searched_) {
    searched_ = true;
    for (unsigned keycode : FindEmptyKeycodes(display, kMaxLoans)) loans_.push_back({keycode, 0});
  }
  if (loans_.empty()) return 0;
  TLoan& loan = loans_[next_];
  next_ = (next_ + 1) % loans_.size();
  KeySym syms[2] = {keysym, ShiftedPartner(keysym)};
  XChangeKeyboardMapping(display, int(loan.keycode), 2, syms, 1);
  loan.keysym = keysym;
  return loan.keycode;
}

std::vector<unsigned> TXSpareKeycodes::Lent() const {
  std::vector<unsigned> lent;
  for (const TLoan& loan : loans_)
    if (loan.keysym != 0) lent.push_back(loan.keycode);
  return lent;
}
