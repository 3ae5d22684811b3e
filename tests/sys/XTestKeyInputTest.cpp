/*
 * Checks TXTestKeyInput against the suite's private X server. Strokes sent through keybd_event
 * must reach a focused window as the key events that NextKey reads, with Shift applied to the keys
 * pressed while it is held. MapVirtualKeyA must turn each virtual key of VirtualKeys() into its X
 * keycode less 8 and back again. The first test maps and focuses a window before sending anything,
 * because the keys must land somewhere this fixture's connection listens. The second test needs no
 * window, since it only compares mappings with XKeysymToKeycode on the same display.
 */
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <unistd.h>

#include "XServerTest.h"
#include "platform/sys/TXTestKeyInput.h"
#include "platform/sys/VirtualKeys.h"

namespace {

// An empty subclass gives these tests a suite of their own, so SetUpTestSuite starts one server
// for them.
class XTestKeyInput : public XServerTest {};

} // namespace

TEST_F(XTestKeyInput, StrokesReachTheFocusedWindowWithShiftApplied) {
  FocusedWindow();
  TXTestKeyInput keys;
  // Sends a press and then a release for vk with the scan code that MapVirtualKeyA gives it; the
  // caller passes the flags because the two senders set them differently.
  auto stroke = [&](uint8_t vk, uint32_t down, uint32_t up) {
    uint8_t scan = uint8_t(keys.MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
    keys.keybd_event(vk, scan, down, 0);
    keys.keybd_event(vk, scan, up, 0);
  };
  // As the on-screen keyboard sends them, with the extended-key flag on every event.
  keys.keybd_event(VK_SHIFT, uint8_t(keys.MapVirtualKeyA(VK_SHIFT, 0)), KEYEVENTF_EXTENDEDKEY, 0);
  // With Shift still down, 'A' arrives as capital A and VK_OEM_1 as ':', as the expected list
  // below shows.
  stroke('A', KEYEVENTF_EXTENDEDKEY, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP);
  stroke(VK_OEM_1, KEYEVENTF_EXTENDEDKEY, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP);
  keys.keybd_event(VK_SHIFT, uint8_t(keys.MapVirtualKeyA(VK_SHIFT, 0)), KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
  // As the browser's scroll buttons send them.
  stroke('1', 0, KEYEVENTF_KEYUP);
  stroke(VK_UP, 0, KEYEVENTF_KEYUP);
  stroke(0xFF, 0, KEYEVENTF_KEYUP); // no such virtual key: nothing is sent

  // Keys that make no text show up under their keysym names, such as Shift_L and Up. The 0xFF
  // stroke adds nothing, so the list ends at -Up.
  for (const char* expected : {"+Shift_L", "+A", "-A", "+:", "-:", "-Shift_L", "+1", "-1", "+Up", "-Up"})
    EXPECT_EQ(NextKey(), expected);
  // A shorter wait shows that no stray event follows, for example one from the 0xFF stroke.
  EXPECT_EQ(NextKey(200), "");
}

TEST_F(XTestKeyInput, ScanCodesMapBackToTheirVirtualKeys) {
  TXTestKeyInput keys;
  for (const TVirtualKey& key : VirtualKeys()) {
    KeyCode keycode = XKeysymToKeycode(FDisplay, key.KeySym);
    uint32_t scan = keys.MapVirtualKeyA(key.Vk, MAPVK_VK_TO_VSC);
    // A keysym the server's keyboard lacks has keycode 0, and the mapping must then give scan code
    // 0 rather than a made-up one.
    if (keycode == 0) {
      EXPECT_EQ(scan, 0u) << std::hex << int(key.Vk);
      continue;
    }
    // Scan codes are X keycodes less 8; for example, keycode 38 must map to scan code 30.
    EXPECT_EQ(scan, keycode - 8u) << std::hex << int(key.Vk);
    // The way back must give the same virtual key, so no two virtual keys may share a scan code.
    EXPECT_EQ(keys.MapVirtualKeyA(scan, MAPVK_VSC_TO_VK), key.Vk) << std::hex << int(key.Vk);
  }
  // Every key the on-screen keyboard and the browser send is on a US keyboard.
  for (uint8_t vk : std::initializer_list<uint8_t>{
           VK_BACK,       VK_TAB,   VK_RETURN, VK_SHIFT, VK_CONTROL,  VK_SPACE,     VK_PRIOR,
           VK_NEXT,       VK_LEFT,  VK_UP,     VK_RIGHT, VK_DOWN,     VK_DELETE,    '0',
           '9',           'A',      'Z',       VK_OEM_1, VK_OEM_PLUS, VK_OEM_COMMA, VK_OEM_MINUS,
           VK_OEM_PERIOD, VK_OEM_2, VK_OEM_3,  VK_OEM_4, VK_OEM_5,    VK_OEM_6,     VK_OEM_7})
    EXPECT_NE(keys.MapVirtualKeyA(vk, MAPVK_VK_TO_VSC), 0u) << std::hex << int(vk);
}
