/*
 * Turns an edit mask into a list of positions and keeps an edit buffer with one character per
 * position. Typing, deletion, caret steps and drawing work on that buffer instead of the plain
 * text. An edit is made on a copy of the buffer and written back by Commit, which stores the text
 * form (literals kept or dropped, blanks as spaces) as a user edit. Text from the program goes
 * through CMTextChanged, which parses it into the buffer and rewrites it in stored form when it
 * fits. Escape restores the text saved on entry, and leaving with a modified but incomplete entry
 * throws.
 */
#include "platform/ui/TMaskEdit.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

const char* const TMaskEdit::kInvalidInput = "Invalid input value.  Use escape key to abandon changes";

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
} // namespace

TMaskEdit::TMaskEdit(TWinControl* parent) : TEdit(parent) {}

// The mask is read up to its first ';'. The field after it decides whether literals are kept, and
// the one after the second ';' gives the blank. For "!90:00;1;_" this gives right-aligned
// positions 9, 0, literal ':', 0, 0, with literals kept and '_' as the blank.
void TMaskEdit::SetEditMask(const std::string& mask) {
  if (mask_ == mask) return;
  mask_ = mask;
  positions_.clear();
  right_align_ = false;
  save_literals_ = true;
  blank_ = '_';
  size_t i = 0;
  for (; i < mask.size() && mask[i] != ';'; ++i) {
    char c = mask[i];
    if (c == '!') {
      right_align_ = true;
    } else if (c == '\\' && i + 1 < mask.size()) {
      positions_.push_back({mask[++i], true});
    } else {
      bool data = std::string_view("09#LlAaCc").find(c) != std::string_view::npos;
      positions_.push_back({c, !data});
    }
  }
  // Only a '0' in that field drops the literals; any other character, or no field, keeps them.
  if (i + 1 < mask.size()) save_literals_ = mask[i + 1] != '0';
  size_t second = mask.find(';', i + 1);
  if (i < mask.size() && second != std::string::npos && second + 1 < mask.size()) blank_ = mask[second + 1];
  if (!IsMasked()) {
    buffer_.clear();
    Invalidate();
    return;
  }
  Parse(Text());
  // While normalizing_ is set, CMTextChanged returns at once, so the rewritten text is not parsed
  // again; the one notification is sent afterwards.
  normalizing_ = true;
  SetText(StoredText());
  normalizing_ = false;
  TEdit::CMTextChanged();
}

bool TMaskEdit::IsOptional(int pos) const {
  char k = positions_[pos].kind;
  return k == '9' || k == '#' || k == 'l' || k == 'a' || k == 'c';
}

bool TMaskEdit::Accepts(int pos, char c) const {
  if (pos < 0 || pos >= int(positions_.size()) || positions_[pos].literal) return false;
  // Control characters and the bytes of multi-byte UTF-8 sequences are refused, so each position
  // holds exactly one byte.
  if (static_cast<unsigned char>(c) >= 0x80 || static_cast<unsigned char>(c) < 0x20) return false;
  if (c == ' ') return IsOptional(pos);
  switch (positions_[pos].kind) {
  case '0':
  case '9': return IsDigit(c);
  case '#': return IsDigit(c) || c == '+' || c == '-';
  case 'L':
  case 'l': return IsLetter(c);
  case 'A':
  case 'a': return IsLetter(c) || IsDigit(c);
  default: return true;
  }
}

bool TMaskEdit::IsComplete() const {
  for (size_t i = 0; i < positions_.size(); ++i)
    if (!positions_[i].literal && !IsOptional(int(i)) && buffer_[i] == blank_) return false;
  return true;
}

// With "!90:00" and literals kept, "9:30" is padded to " 9:30". The space passes the optional hour
// digit, and '9', ':', '3', '0' fill the rest, giving buffer "_9:30", which fits.
bool TMaskEdit::Parse(const std::string& text) {
  int n = int(positions_.size());
  buffer_.assign(n, blank_);
  std::string data;
  if (save_literals_) {
    data = text;
  } else {
    // Only the data positions are in the text: spread it over them.
    int slots = 0;
    for (const Position& p : positions_) slots += p.literal ? 0 : 1;
    // Text beyond the data positions is cut off here; with "00/00;0" and "1231", data becomes
    // "12/31".
    std::string t = text.substr(0, slots);
    if (right_align_ && int(t.size()) < slots) t.insert(0, slots - t.size(), ' ');
    for (int i = 0, k = 0; i < n; ++i)
      data += positions_[i].literal ? positions_[i].kind : (k < int(t.size()) ? t[k++] : ' ');
  }
  if (right_align_ && int(data.size()) < n) data.insert(0, n - data.size(), ' ');
  // A character a position refuses, or a literal that does not match, makes the text not fit, and
  // that position is left blank.
  bool fits = int(data.size()) <= n;
  for (int i = 0; i < n; ++i) {
    const char c = i < int(data.size()) ? data[i] : ' ';
    if (positions_[i].literal) {
      buffer_[i] = positions_[i].kind;
      fits = fits && (c == positions_[i].kind || c == ' ');
    } else if (c != ' ' && Accepts(i, c)) {
      buffer_[i] = c;
    } else {
      fits = fits && c == ' ';
    }
  }
  return fits;
}

std::string TMaskEdit::StoredText() const {
  std::string out;
  for (size_t i = 0; i < positions_.size(); ++i) {
    if (positions_[i].literal) {
      if (save_literals_) out += positions_[i].kind;
    } else {
      out += buffer_[i] == blank_ ? ' ' : buffer_[i];
    }
  }
  return out;
}

int TMaskEdit::NextPos(int pos) const {
  if (!IsMasked()) return TEdit::NextPos(pos);
  int n = int(positions_.size());
  if (pos >= n) return n;
  ++pos;
  while (pos < n && IsLiteral(pos)) ++pos;
  return pos;
}

int TMaskEdit::PrevPos(int pos) const {
  if (!IsMasked()) return TEdit::PrevPos(pos);
  int p = pos - 1;
  while (p >= 0 && IsLiteral(p)) --p;
  // When no data position lies before pos, the result is the first data position but never right
  // of pos; DeleteBack reads an unchanged result as nothing to delete.
  return p < 0 ? std::min(pos, HomePos()) : p;
}

int TMaskEdit::HomePos() const {
  if (!IsMasked()) return TEdit::HomePos();
  int p = 0, n = int(positions_.size());
  while (p < n && IsLiteral(p)) ++p;
  return p;
}

void TMaskEdit::BlankSelection(std::string& buffer, int& caret) const {
  int start = SelStart(), end = start + SelLength();
  for (int i = start; i < end && i < int(buffer.size()); ++i)
    if (!positions_[i].literal) buffer[i] = blank_;
  caret = start;
}

void TMaskEdit::Commit(const std::string& buffer, int caret) {
  buffer_ = buffer;
  UserSetText(StoredText(), caret);
}

void TMaskEdit::TypeText(const std::string& text) {
  if (!IsMasked()) return TEdit::TypeText(text);
  if (ReadOnly() || text.empty()) return;
  std::string buffer = buffer_;
  int pos = Caret();
  if (SelLength() > 0) BlankSelection(buffer, pos);
  int n = int(positions_.size());
  bool typed = false, moved = false;
  for (char c : text) {
    // Typing the literal that the caret stands at, or has just stepped over, is no error.
    if (pos < n && IsLiteral(pos) && c == positions_[pos].kind) {
      pos = NextPos(pos);
      moved = true;
      continue;
    }
    while (pos < n && IsLiteral(pos)) ++pos;
    // With "90:00", after "12" the caret has already stepped past the colon, so a typed ':' is
    // swallowed here instead of beeping.
    if (pos > 0 && IsLiteral(pos - 1) && c == positions_[pos - 1].kind) continue;
    // The first character with no place stops the input with a beep; what was typed before it is
    // kept.
    if (pos >= n || !Accepts(pos, c)) {
      Beep();
      break;
    }
    buffer[pos] = c == ' ' ? blank_ : c;
    pos = NextPos(pos);
    typed = true;
  }
  // Only a changed buffer is written back as a user edit; stepping over literals alone just moves
  // the caret.
  if (typed)
    Commit(buffer, pos);
  else if (moved)
    SetCaret(pos, false);
}

void TMaskEdit::DeleteBack() {
  if (!IsMasked()) return TEdit::DeleteBack();
  if (ReadOnly()) return;
  std::string buffer = buffer_;
  int pos = Caret();
  if (SelLength() > 0) {
    BlankSelection(buffer, pos);
  } else {
    int prev = PrevPos(pos);
    if (prev == pos || IsLiteral(prev)) return;
    buffer[prev] = blank_;
    pos = prev;
  }
  Commit(buffer, pos);
}

void TMaskEdit::DeleteForward() {
  if (!IsMasked()) return TEdit::DeleteForward();
  if (ReadOnly()) return;
  std::string buffer = buffer_;
  int pos = Caret();
  if (SelLength() > 0) {
    BlankSelection(buffer, pos);
  } else {
    while (pos < int(buffer.size()) && IsLiteral(pos)) ++pos;
    if (pos >= int(buffer.size())) return;
    buffer[pos] = blank_;
  }
  Commit(buffer, pos);
}

void TMaskEdit::CMTextChanged() {
  // Skips the base notification too, since SetEditMask sends it itself after the rewrite.
  if (normalizing_) return;
  if (IsMasked() && !InUserEdit()) {
    // Text the mask can show reads back in the stored form, whatever form it was given in. Text
    // it cannot show (a letter, a misplaced literal) shows as blank positions and stays as it
    // was given until the user edits it, so it is not lost by merely being shown.
    if (Parse(Text())) {
      normalizing_ = true;
      SetText(StoredText());
      normalizing_ = false;
    } else {
      // Text that does not fit blanks every data position, even those Parse could fill, while Text
      // keeps what was given.
      for (size_t i = 0; i < positions_.size(); ++i)
        if (!positions_[i].literal) buffer_[i] = blank_;
    }
  }
  TEdit::CMTextChanged();
}

bool TMaskEdit::WantsKey(uint16_t key) const {
  return TEdit::WantsKey(key) || (key == VK_ESCAPE && IsMasked() && Modified());
}

void TMaskEdit::KeyDown(uint16_t& key, TShiftState shift) {
  if (key == VK_ESCAPE && IsMasked() && Modified()) {
    // The base handling runs first; if it changes the key, the text is not restored.
    TWinControl::KeyDown(key, shift);
    if (key != VK_ESCAPE) return;
    key = 0;
    SetText(entry_text_);
    SetModified(false);
    SelectAll();
    return;
  }
  TEdit::KeyDown(key, shift);
}

void TMaskEdit::DoEnter() {
  entry_text_ = Text();
  TEdit::DoEnter();
}

void TMaskEdit::DoExit() {
  // A box that cannot take the focus is let go without checking.
  if (CanFocus() && !ValidateEdit()) {
    // The box keeps the focus (the form leaves it here when the exit throws) until the entry is
    // complete or abandoned with Escape; the error goes to the application's exception display.
    Beep();
    throw std::runtime_error(kInvalidInput);
  }
  TEdit::DoExit();
}
