#include <gtest/gtest.h>

// The form library and the key input both see the one set of codes, so a unit that handles key
// messages and sends keys (the on-screen keyboard) includes both headers.
#include "platform/sys/VirtualKeys.h"
#include "platform/ui/Messages.h"

// A key the forms can receive is a key the key input can send: every code has its keysym.
TEST(VirtualKeyCodes, EveryCodeHasItsWindowsValueAndAKeySym) {
  const struct {
    unsigned code;
    unsigned windows;
    const char* name;
  } cases[] = {
#define KEY(name, value) {VK_##name, value, #name}
      KEY(BACK, 0x08),     KEY(TAB, 0x09),      KEY(RETURN, 0x0D),    KEY(SHIFT, 0x10),     KEY(CONTROL, 0x11),
      KEY(MENU, 0x12),     KEY(PAUSE, 0x13),    KEY(CAPITAL, 0x14),   KEY(ESCAPE, 0x1B),    KEY(SPACE, 0x20),
      KEY(PRIOR, 0x21),    KEY(NEXT, 0x22),     KEY(END, 0x23),       KEY(HOME, 0x24),      KEY(LEFT, 0x25),
      KEY(UP, 0x26),       KEY(RIGHT, 0x27),    KEY(DOWN, 0x28),      KEY(SNAPSHOT, 0x2C),  KEY(INSERT, 0x2D),
      KEY(DELETE, 0x2E),   KEY(LWIN, 0x5B),     KEY(RWIN, 0x5C),      KEY(APPS, 0x5D),      KEY(NUMPAD0, 0x60),
      KEY(MULTIPLY, 0x6A), KEY(ADD, 0x6B),      KEY(SUBTRACT, 0x6D),  KEY(DECIMAL, 0x6E),   KEY(DIVIDE, 0x6F),
      KEY(F1, 0x70),       KEY(F10, 0x79),      KEY(F12, 0x7B),       KEY(NUMLOCK, 0x90),   KEY(SCROLL, 0x91),
      KEY(OEM_1, 0xBA),    KEY(OEM_PLUS, 0xBB), KEY(OEM_COMMA, 0xBC), KEY(OEM_MINUS, 0xBD), KEY(OEM_PERIOD, 0xBE),
      KEY(OEM_2, 0xBF),    KEY(OEM_3, 0xC0),    KEY(OEM_4, 0xDB),     KEY(OEM_5, 0xDC),     KEY(OEM_6, 0xDD),
      KEY(OEM_7, 0xDE),    KEY(OEM_102, 0xE2),
#undef KEY
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.code, c.windows) << c.name;
    const TVirtualKey* key = FindVirtualKey(c.code);
    ASSERT_NE(key, nullptr) << c.name;
    EXPECT_NE(key->KeySym, 0u) << c.name;
  }
}
