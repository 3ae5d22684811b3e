/*
 * Implements a one-line text box whose selection is two byte offsets, caret_ and anchor_, into
 * EditBuffer. Each user edit (typing, deleting, cutting, pasting) builds the new string and stores
 * it through UserSetText. UserSetText raises user_edit_ around SetText, so CMTextChanged keeps the
 * caret and the modified flag; text set by the program resets both instead. KeyDown handles
 * navigation and clipboard shortcuts, KeyPress handles printable characters, and mouse press and
 * drag place the caret through OffsetAt. PaintWindow first scrolls so the caret stays in view,
 * then draws the text, the highlighted selection and a one-pixel caret. All positions are measured
 * by OffsetX on DisplayText, so a password mask still lines up with byte offsets.
 */
#include "platform/ui/TEdit.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Utf8.h"
#include "platform/ui/ControlPaint.h"
#include "platform/ui/TApplication.h"
#include "platform/ui/TForm.h"

namespace {
// The sunken edge, then one pixel of air before the text.
constexpr int kBorder = 2;
constexpr int kMargin = 1;
} // namespace

// Defaults: a tab stop with an I-beam cursor and the window colour, sized 121 by 21 pixels until
// bounds are set.
TEdit::TEdit(TWinControl* parent) : TWinControl(parent) {
  SetTabStop(true);
  SetCursor(crIBeam);
  SetColor(clWindow);
  SetBounds(0, 0, 121, 21);
}

void TEdit::SetPasswordChar(char c) {
  if (password_char_ == c) return;
  password_char_ = c;
  // InputPurpose is derived from password_char_, so a focused box tells its form to pass the
  // Password or Text purpose on to the window.
  if (Focused()) ParentForm()->InputPurposeChanged();
  Invalidate();
}

void TEdit::SetSelStart(int v) {
  // Clamped to the buffer and collapsing the selection; with a 3-byte buffer, SetSelStart(10) puts
  // both ends at 3.
  v = std::clamp(v, 0, int(EditBuffer().size()));
  caret_ = anchor_ = v;
  Invalidate();
}

void TEdit::SetSelLength(int v) {
  // The anchor stays at the current start and the caret moves by v, so a negative v selects
  // leftward: start 4 and v -2 give caret 2, SelStart 2, SelLength 2.
  int start = SelStart();
  anchor_ = start;
  caret_ = std::clamp(start + v, 0, int(EditBuffer().size()));
  Invalidate();
}

void TEdit::SelectAll() {
  // HomePos and EndPos rather than 0 and size, so a derived box that narrows the editable range
  // selects only that range.
  anchor_ = HomePos();
  caret_ = EndPos();
  Invalidate();
}

void TEdit::Beep() {
  if (Application) Application->Backend().Beep();
}

void TEdit::CopyToClipboard() {
  // Nothing is copied from a password box, from an empty selection, or without an application.
  if (password_char_ || SelLength() == 0 || !Application) return;
  Application->Backend().SetClipboardText(SelText());
}

void TEdit::CutToClipboard() {
  // DeleteForward removes the whole selection when there is one, so after the copy the cut text
  // leaves the buffer; an empty selection deletes nothing here.
  if (password_char_ || read_only_) return;
  CopyToClipboard();
  if (SelLength() > 0) DeleteForward();
}

void TEdit::PasteFromClipboard() {
  if (!Application) return;
  std::string text = Application->Backend().ClipboardText();
  // A one-line box takes only the first line.
  text = text.substr(0, text.find_first_of("\r\n"));
  if (!text.empty()) TypeText(text);
}

std::string TEdit::DisplayText() const {
  if (!password_char_) return EditBuffer();
  // One mask character for each character utf8::Count finds, not for each byte, so the mask length
  // follows what the user typed rather than its encoding.
  return std::string(utf8::Count(EditBuffer()), password_char_);
}

// Masked text has one single-byte mask character per character, so a byte offset maps to the
// number of characters before it; unmasked, the offsets are the same.
int TEdit::DisplayOffset(int offset) const { return password_char_ ? utf8::Count(EditBuffer(), offset) : offset; }

int TEdit::NextPos(int pos) const { return utf8::Next(EditBuffer(), pos); }
int TEdit::PrevPos(int pos) const { return utf8::Prev(EditBuffer(), pos); }

void TEdit::SetCaret(int pos, bool extend) {
  // Without extend the anchor follows the caret and the selection collapses; with it the anchor
  // stays put and the selection grows or shrinks.
  caret_ = std::clamp(pos, 0, int(EditBuffer().size()));
  if (!extend) anchor_ = caret_;
  Invalidate();
}

void TEdit::UserSetText(const std::string& text, int caret) {
  // The caret is placed first so that an OnChange handler sees where the edit left it.
  caret_ = anchor_ = caret;
  // user_edit_ marks the SetText as the user's, so CMTextChanged keeps the caret and the modified
  // flag instead of resetting them as it does for program text.
  modified_ = true;
  user_edit_ = true;
  SetText(text);
  user_edit_ = false;
  Invalidate();
}

void TEdit::TypeText(const std::string& text) {
  if (read_only_) return;
  const std::string& buf = EditBuffer();
  std::string insert = text;
  int start = SelStart(), length = SelLength();
  if (max_length_ > 0) {
    // room is the byte budget left once the selection is gone. Example: limit 5, buffer 4 bytes
    // with 1 selected gives room 2. Inserting "é" followed by "x" (3 bytes) is cut at 2, leaving
    // just "é". Program text may already exceed the limit, making room zero or negative, so the
    // insert becomes empty and only beeps.
    int room = max_length_ - (int(buf.size()) - length);
    if (int(insert.size()) > room) {
      // Cut at a code point boundary so no half character enters the text.
      int cut = 0;
      while (cut < int(insert.size()) && utf8::Next(insert, cut) <= room) cut = utf8::Next(insert, cut);
      insert.resize(cut);
    }
    if (insert.empty()) {
      Beep();
      return;
    }
  }
  // The caret ends just after the inserted bytes, and the selection is replaced.
  UserSetText(buf.substr(0, start) + insert + buf.substr(start + length), start + int(insert.size()));
}

void TEdit::DeleteBack() {
  if (read_only_) return;
  const std::string& buf = EditBuffer();
  // With a selection, the selection is removed. Without one, the code point before the caret is
  // removed through PrevPos, and nothing happens at offset 0.
  int start = SelStart(), end = start + SelLength();
  if (start == end) {
    if (start == 0) return;
    start = PrevPos(start);
  }
  UserSetText(buf.substr(0, start) + buf.substr(end), start);
}

void TEdit::DeleteForward() {
  if (read_only_) return;
  const std::string& buf = EditBuffer();
  int start = SelStart(), end = start + SelLength();
  // Mirrors DeleteBack: the selection, or else the code point after the caret through NextPos;
  // nothing happens at the end of the buffer.
  if (start == end) {
    if (end >= int(buf.size())) return;
    end = NextPos(end);
  }
  UserSetText(buf.substr(0, start) + buf.substr(end), start);
}

void TEdit::CMTextChanged() {
  if (!user_edit_) {
    // Text set by the program is not an edit, and starts with the caret in front, as a fresh box.
    modified_ = false;
    caret_ = anchor_ = 0;
    scroll_ = 0;
  }
  // Both ends are clamped to the new buffer whichever path set them; then Change raises OnChange.
  int size = int(EditBuffer().size());
  caret_ = std::min(caret_, size);
  anchor_ = std::min(anchor_, size);
  Invalidate();
  Change();
}

void TEdit::DoEnter() {
  // With AutoSelect, entering selects everything so that typing replaces it.
  if (auto_select_) SelectAll();
  Invalidate();
  TWinControl::DoEnter();
}

void TEdit::DoExit() {
  // Ends any drag selection, so a later mouse move cannot keep extending it once the box has lost
  // focus.
  selecting_ = false;
  Invalidate();
  TWinControl::DoExit();
}

bool TEdit::WantsKey(uint16_t key) const {
  return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN || key == VK_HOME || key == VK_END;
}

// Focusing comes before the caret is placed, so a select-all done by AutoSelect on entry is
// replaced by the clicked position; Shift keeps the anchor and extends.
void TEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == TMouseButton::mbLeft) {
    if (CanFocus() && !Focused()) SetFocus();
    SetCaret(OffsetAt(x), (shift & ssShift) != 0);
    selecting_ = true;
  }
  TWinControl::MouseDown(button, shift, x, y);
}

void TEdit::MouseMove(TShiftState shift, int x, int y) {
  // Only a drag that began with a left press here moves the caret, and only while the left button
  // is still held.
  if (selecting_ && (shift & ssLeft)) SetCaret(OffsetAt(x), true);
  TWinControl::MouseMove(shift, x, y);
}

void TEdit::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == TMouseButton::mbLeft) selecting_ = false;
  TWinControl::MouseUp(button, shift, x, y);
}

void TEdit::KeyDown(uint16_t& key, TShiftState shift) {
  TWinControl::KeyDown(key, shift);
  bool extend = (shift & ssShift) != 0, ctrl = (shift & ssCtrl) != 0;
  bool selection = SelLength() > 0;
  switch (key) {
  // With a selection and no Shift, Left and Right collapse to the selection's start or end instead
  // of stepping: a selection of 2..5 and Right leave the caret at 5.
  case VK_LEFT: SetCaret(selection && !extend ? SelStart() : PrevPos(caret_), extend); break;
  case VK_RIGHT: SetCaret(selection && !extend ? SelStart() + SelLength() : NextPos(caret_), extend); break;
  case VK_HOME: SetCaret(HomePos(), extend); break;
  case VK_END: SetCaret(EndPos(), extend); break;
  case VK_BACK: DeleteBack(); break;
  case VK_DELETE:
    // Shift+Delete cuts, Ctrl+Insert copies and Shift+Insert pastes, next to the Ctrl+X, Ctrl+C
    // and Ctrl+V cases below.
    if (extend)
      CutToClipboard();
    else
      DeleteForward();
    break;
  case VK_INSERT:
    if (ctrl)
      CopyToClipboard();
    else if (extend)
      PasteFromClipboard();
    break;
  case 'A':
    if (ctrl) SelectAll();
    break;
  case 'C':
    if (ctrl) CopyToClipboard();
    break;
  case 'X':
    if (ctrl) CutToClipboard();
    break;
  case 'V':
    if (ctrl) PasteFromClipboard();
    break;
  default: break;
  }
}

void TEdit::KeyPress(uint32_t& key) {
  TWinControl::KeyPress(key);
  // Backspace is taken as a key; the control character that comes along with it is dropped
  // with the others.
  if (key >= 0x20 && key != 0x7F) TypeText(utf8::Encode(key));
}

// The pixel x of a byte offset in control coordinates. It is the border and margin (3 pixels),
// minus the scroll, plus the width of the shown text before the offset; offset 0 with no scroll
// gives 3.
int TEdit::OffsetX(TCanvas& canvas, int offset) const {
  std::string shown = DisplayText();
  int at = std::clamp(DisplayOffset(offset), 0, int(shown.size()));
  return kBorder + kMargin - scroll_ + (at > 0 ? canvas.TextWidth(shown.substr(0, at)) : 0);
}

// Scans every caret position from HomePos to EndPos and keeps the one drawn nearest to x; on a tie
// the earlier position wins. The scan also stops where NextPos cannot advance.
int TEdit::OffsetAt(int x) const {
  TCanvas& canvas = MeasureCanvas(Font());
  int best = HomePos(), bestDistance = -1;
  for (int pos = HomePos();; pos = NextPos(pos)) {
    int distance = std::abs(OffsetX(canvas, pos) - x);
    if (bestDistance < 0 || distance < bestDistance) best = pos, bestDistance = distance;
    if (pos >= EndPos() || NextPos(pos) == pos) break;
  }
  return best;
}

void TEdit::PaintWindow(TCanvas& canvas) {
  TRect inner = ClientRect();
  DrawSunkenEdge(canvas, inner);
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = Enabled() ? Color() : clBtnFace;
  canvas.FillRect(inner);

  canvas.Font = Font();
  int lineHeight = canvas.TextHeight("Wg");
  // The line is centred vertically; a box shorter than the line starts the text at the top.
  int top = inner.Top + std::max(0, (inner.Height() - lineHeight) / 2);
  bool focused = Focused();
  // Keep the caret inside the box: scroll the text by as little as that needs.
  int visible = inner.Width() - 2 * kMargin;
  int caretX = OffsetX(canvas, caret_) + scroll_ - kBorder - kMargin;
  // Example: 100 visible pixels and the caret 130 pixels into the text give scroll 30; moving the
  // caret back to 10 lowers scroll to 10.
  if (caretX - scroll_ > visible) scroll_ = caretX - visible;
  if (caretX < scroll_) scroll_ = caretX;

  TRect oldClip = canvas.ClipRect();
  TPoint o = canvas.Origin();
  // The clip is the box's inner area in device coordinates, cut to the clip already in force; if
  // nothing is left, nothing is drawn.
  TRect clip = inner.Offset(o.X, o.Y).Intersect(oldClip);
  if (clip.IsEmpty()) return;
  canvas.SetClipRect(clip);
  std::string shown = DisplayText();
  unsigned flags = DT_SINGLELINE | DT_NOPREFIX;
  int left = OffsetX(canvas, 0);
  // left is negative once the text is scrolled, and the clip hides what lies outside the box.
  DrawPlainText(canvas, shown, {left, top, inner.Right + 1, top + lineHeight}, flags,
                Enabled() ? Font().Color() : clGrayText);
  if (focused && SelLength() > 0) {
    // The string is indexed in display offsets while the pixel ends come from byte offsets, so the
    // highlighted text covers the same characters under a password mask too.
    int from = DisplayOffset(SelStart()), to = DisplayOffset(SelStart() + SelLength());
    int sx = OffsetX(canvas, SelStart()), ex = OffsetX(canvas, SelStart() + SelLength());
    canvas.Brush.Color = clHighlight;
    canvas.FillRect({sx, top, ex, top + lineHeight});
    DrawPlainText(canvas, shown.substr(from, to - from), {sx, top, ex + 1, top + lineHeight}, flags, clHighlightText);
  }
  if (focused) {
    // The caret is a one-pixel-wide bar the height of a line, drawn only while focused.
    int x = OffsetX(canvas, caret_);
    canvas.Brush.Color = clWindowText;
    canvas.FillRect({x, top, x + 1, top + lineHeight});
  }
  // Restoring the caller's clip lets the rest of the tree paint unclipped by this box.
  canvas.SetClipRect(oldClip);
}
