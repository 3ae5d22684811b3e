#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/VirtualKeyCodes.h"

// What a key does when touched. One click handler serves each kind.
enum class TKeyKind : uint8_t {
  Letter,      // Shift added while Caps Lock or Shift is on
  Symbol,      // digits and punctuation: Shift added while Shift is on
  Plain,       // editing and moving keys: never with Shift
  InputMethod, // Control, always inside Shift: the system's switch to the next input method
  Toggle,      // Caps Lock and Shift: send nothing, only show or hide their dot
};

// One key of the keyboard window: the control btn<Number>, its place in the window, the virtual
// key it sends (0 for the toggles; letters and digits are their capital ASCII code) and the
// legend its picture shows. A letter or symbol key shows Upper at its upper left and Lower at its
// lower right; a named key shows Upper over Lower.
struct TKeyDef {
  int Number;
  int Left, Top, Width, Height;
  uint8_t Vk;
  TKeyKind Kind;
  std::string_view Upper, Lower;

  constexpr int Right() const { return Left + Width; }
  constexpr int Bottom() const { return Top + Height; }
};

// The two buttons that stand in the bottom row without sending anything.
struct TControlKeyDef {
  std::string_view Name;
  int Left, Top, Width, Height;
  std::string_view Legend;
};

inline constexpr int kKeyboardWidth = 715, kKeyboardHeight = 238;
inline constexpr int kKeyHeight = 45;

namespace KeyTableDetail {
using K = TKeyKind;
constexpr int H = kKeyHeight;
} // namespace KeyTableDetail

// The 61 keys row by row, left to right.
inline constexpr std::array<TKeyDef, 61> kKeys = [] {
  using namespace KeyTableDetail;
  return std::array<TKeyDef, 61>{{
      {1, 0, 0, 45, H, VK_OEM_3, K::Symbol, "~", "`"},
      {2, 48, 0, 45, H, '1', K::Symbol, "!", "1"},
      {3, 96, 0, 45, H, '2', K::Symbol, "@", "2"},
      {4, 144, 0, 45, H, '3', K::Symbol, "#", "3"},
      {5, 192, 0, 45, H, '4', K::Symbol, "$", "4"},
      {6, 240, 0, 45, H, '5', K::Symbol, "%", "5"},
      {7, 288, 0, 45, H, '6', K::Symbol, "^", "6"},
      {8, 337, 0, 45, H, '7', K::Symbol, "&", "7"},
      {9, 385, 0, 45, H, '8', K::Symbol, "*", "8"},
      {10, 433, 0, 45, H, '9', K::Symbol, "(", "9"},
      {11, 481, 0, 45, H, '0', K::Symbol, ")", "0"},
      {12, 529, 0, 45, H, VK_OEM_MINUS, K::Symbol, "_", "-"},
      {13, 577, 0, 45, H, VK_OEM_PLUS, K::Symbol, "+", "="},
      {14, 624, 0, 90, H, VK_BACK, K::Plain, "Backspace", "退格"},

      {15, 0, 48, 68, H, VK_TAB, K::Plain, "Tab", "制表"},
      {20, 73, 48, 45, H, 'Q', K::Letter, "Q", "q"},
      {21, 121, 48, 45, H, 'W', K::Letter, "W", "w"},
      {22, 170, 48, 45, H, 'E', K::Letter, "E", "e"},
      {23, 218, 48, 45, H, 'R', K::Letter, "R", "r"},
      {24, 266, 48, 45, H, 'T', K::Letter, "T", "t"},
      {25, 314, 48, 45, H, 'Y', K::Letter, "Y", "y"},
      {26, 363, 48, 45, H, 'U', K::Letter, "U", "u"},
      {27, 411, 48, 45, H, 'I', K::Letter, "I", "i"},
      {28, 459, 48, 45, H, 'O', K::Letter, "O", "o"},
      {29, 507, 48, 45, H, 'P', K::Letter, "P", "p"},
      {30, 556, 48, 45, H, VK_OEM_4, K::Symbol, "{", "["},
      {31, 604, 48, 45, H, VK_OEM_6, K::Symbol, "}", "]"},
      {32, 650, 48, 64, H, VK_OEM_5, K::Symbol, "|", "\\"},

      {16, 0, 96, 87, H, 0, K::Toggle, "Caps Lock", "大写锁定"},
      {33, 91, 96, 45, H, 'A', K::Letter, "A", "a"},
      {34, 140, 96, 45, H, 'S', K::Letter, "S", "s"},
      {35, 188, 96, 45, H, 'D', K::Letter, "D", "d"},
      {36, 236, 96, 45, H, 'F', K::Letter, "F", "f"},
      {37, 284, 96, 45, H, 'G', K::Letter, "G", "g"},
      {38, 333, 96, 45, H, 'H', K::Letter, "H", "h"},
      {39, 381, 96, 45, H, 'J', K::Letter, "J", "j"},
      {40, 429, 96, 45, H, 'K', K::Letter, "K", "k"},
      {41, 477, 96, 45, H, 'L', K::Letter, "L", "l"},
      {42, 526, 96, 45, H, VK_OEM_1, K::Symbol, ":", ";"},
      {43, 574, 96, 45, H, VK_OEM_7, K::Symbol, "\"", "'"},
      {44, 619, 96, 95, H, VK_RETURN, K::Plain, "Enter", "回车"},

      {17, 0, 144, 70, H, 0, K::Toggle, "Shift", "上档"},
      {45, 73, 143, 45, H, 'Z', K::Letter, "Z", "z"},
      {46, 121, 143, 45, H, 'X', K::Letter, "X", "x"},
      {47, 170, 143, 45, H, 'C', K::Letter, "C", "c"},
      {48, 218, 143, 45, H, 'V', K::Letter, "V", "v"},
      {49, 266, 143, 45, H, 'B', K::Letter, "B", "b"},
      {50, 314, 143, 45, H, 'N', K::Letter, "N", "n"},
      {51, 363, 143, 45, H, 'M', K::Letter, "M", "m"},
      {52, 411, 143, 45, H, VK_OEM_COMMA, K::Symbol, "<", ","},
      {53, 459, 143, 45, H, VK_OEM_PERIOD, K::Symbol, ">", "."},
      {54, 507, 143, 45, H, VK_OEM_2, K::Symbol, "?", "/"},
      {56, 561, 143, 45, H, VK_UP, K::Plain, "↑", ""},
      {59, 659, 143, 55, H, VK_PRIOR, K::Plain, "PageUp", "上页"},

      {18, 0, 192, 55, H, VK_CONTROL, K::InputMethod, "切换", "输入法"},
      {61, 64, 192, 55, H, VK_DELETE, K::Plain, "Delete", "删除"},
      {62, 150, 192, 145, H, VK_SPACE, K::Plain, "空格", ""},
      {58, 514, 192, 45, H, VK_LEFT, K::Plain, "←", ""},
      {57, 561, 192, 45, H, VK_DOWN, K::Plain, "↓", ""},
      {55, 608, 192, 45, H, VK_RIGHT, K::Plain, "→", ""},
      {60, 659, 192, 55, H, VK_NEXT, K::Plain, "PageDn", "下页"},
  }};
}();

// btnClose and btnMove, between the space bar and the left arrow.
inline constexpr std::array<TControlKeyDef, 2> kControlKeys{{
    {"btnClose", 323, 192, 80, kKeyHeight, "关闭键盘"},
    {"btnMove", 419, 192, 80, kKeyHeight, "拖动"},
}};

// The place in kKeys of the key btn<number>, or -1.
constexpr int KeyIndex(int number) {
  for (size_t i = 0; i < kKeys.size(); ++i)
    if (kKeys[i].Number == number) return int(i);
  return -1;
}

namespace KeyTableDetail {

struct TBox {
  int Left, Top, Right, Bottom;
};

constexpr std::array<TBox, kKeys.size() + kControlKeys.size()> AllBoxes() {
  std::array<TBox, kKeys.size() + kControlKeys.size()> boxes{};
  size_t n = 0;
  for (const TKeyDef& k : kKeys) boxes[n++] = {k.Left, k.Top, k.Right(), k.Bottom()};
  for (const TControlKeyDef& k : kControlKeys) boxes[n++] = {k.Left, k.Top, k.Left + k.Width, k.Top + k.Height};
  return boxes;
}

constexpr bool AllInsideWindow() {
  for (const TBox& b : AllBoxes())
    if (b.Left < 0 || b.Top < 0 || b.Right > kKeyboardWidth || b.Bottom > kKeyboardHeight || b.Right <= b.Left ||
        b.Bottom <= b.Top)
      return false;
  return true;
}

constexpr bool NoTwoOverlap() {
  const auto boxes = AllBoxes();
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j)
      if (boxes[i].Left < boxes[j].Right && boxes[j].Left < boxes[i].Right && boxes[i].Top < boxes[j].Bottom &&
          boxes[j].Top < boxes[i].Bottom)
        return false;
  return true;
}

// The controls are btn1 to btn18 and btn20 to btn62, each once.
constexpr bool NumbersAreTheControls() {
  for (int number = 1; number <= 62; ++number) {
    int count = 0;
    for (const TKeyDef& k : kKeys) count += k.Number == number;
    if (count != (number == 19 ? 0 : 1)) return false;
  }
  return true;
}

constexpr int CountOf(TKeyKind kind) {
  int n = 0;
  for (const TKeyDef& k : kKeys) n += k.Kind == kind;
  return n;
}

// Exactly the toggles send nothing.
constexpr bool CodesFitKinds() {
  for (const TKeyDef& k : kKeys)
    if ((k.Vk == 0) != (k.Kind == TKeyKind::Toggle)) return false;
  return true;
}

} // namespace KeyTableDetail

static_assert(kKeys.size() == 61);
static_assert(KeyTableDetail::NumbersAreTheControls(), "every key control exactly once");
static_assert(KeyTableDetail::AllInsideWindow(), "a key lies outside the keyboard window");
static_assert(KeyTableDetail::NoTwoOverlap(), "two keys overlap");
static_assert(KeyTableDetail::CountOf(TKeyKind::Letter) == 26 && KeyTableDetail::CountOf(TKeyKind::Symbol) == 21 &&
              KeyTableDetail::CountOf(TKeyKind::Plain) == 11 && KeyTableDetail::CountOf(TKeyKind::InputMethod) == 1 &&
              KeyTableDetail::CountOf(TKeyKind::Toggle) == 2);
static_assert(KeyTableDetail::CodesFitKinds(), "a toggle with a code, or a key without one");
static_assert(KeyIndex(16) >= 0 && KeyIndex(17) >= 0 && KeyIndex(19) < 0);
