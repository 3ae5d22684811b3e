#pragma once
#include <optional>
#include <vector>

#include "platform/gfx/TTypes.h"
#include "platform/sys/TWindowManagerModel.h"

typedef struct _XDisplay Display;
typedef union _XEvent XEvent;

// Between an X connection and its TWindowManagerModel: which of the connection's events concern
// the manager, and the reads the model asks for. The owner selects PropertyChangeMask on the root;
// the reads run under the owner's error trap, as the windows they read may be gone.
class TXWindowManagerFeed {
public:
  explicit TXWindowManagerFeed(Display* display);

  // The model's event for an X event, if it is one that may change an answer.
  std::optional<TWindowManagerModel::TEvent> EventOf(const XEvent& event) const;
  // Reads what the manager announces, and watches the check window the root names from then on,
  // so that nothing it does after the read goes unseen.
  TWindowManagerModel::TAnnouncement ReadAnnouncement() const;
  // The root's _NET_ACTIVE_WINDOW, 0 when there is none.
  unsigned long ReadActiveWindow() const;
  // The work area of the current desktop that a running manager announces, else the screen.
  TRect ReadWorkArea(const TRect& screen) const;

  // The 32-bit items of a window property, empty when it is missing, of another type, or the
  // window is gone.
  static std::vector<long> Property(Display* display, unsigned long window, const char* name, unsigned long type);

private:
  Display* display_;
  unsigned long root_;
  unsigned long check_atom_, supported_atom_, active_atom_;
};
