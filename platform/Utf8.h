#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

// UTF-8, the encoding of every text of the programs: decoding, stepping over characters by byte
// offsets, encoding. Text is read as a row of units: a well-formed sequence (no overlong form, no
// surrogate, nothing above U+10FFFF), or else a single byte standing for itself, so that text
// that is not UTF-8 (GBK bytes, a value cut short) still steps, one byte at a time.
namespace utf8 {

inline bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The unit at pos (pos inside the text).
struct TUnit {
  uint32_t CodePoint; // the character, or the byte itself when the unit is not well-formed
  int Length;         // its bytes: 1 to 4
  bool Valid;         // a well-formed sequence
  bool CutOff;        // a byte that starts a sequence the end of the text breaks off
};

inline TUnit Decode(std::string_view s, size_t pos) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) return {lead, 1, true, false};
  int length;
  uint32_t code, least;
  if ((lead & 0xE0) == 0xC0)
    length = 2, code = lead & 0x1F, least = 0x80;
  else if ((lead & 0xF0) == 0xE0)
    length = 3, code = lead & 0x0F, least = 0x800;
  else if ((lead & 0xF8) == 0xF0)
    length = 4, code = lead & 0x07, least = 0x10000;
  else
    return {lead, 1, false, false};
  for (int i = 1; i < length; ++i) {
    if (pos + i >= s.size()) return {lead, 1, false, true};
    if (!IsContinuation(byte(pos + i))) return {lead, 1, false, false};
    code = code << 6 | (byte(pos + i) & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {lead, 1, false, false};
  return {code, length, true, false};
}

// Whether the text is well-formed UTF-8; with cut, the text may end inside a sequence.
inline bool IsValid(std::string_view s, bool cut = false) {
  for (size_t i = 0; i < s.size();) {
    const TUnit unit = Decode(s, i);
    if (unit.CutOff) return cut;
    if (!unit.Valid) return false;
    i += unit.Length;
  }
  return true;
}

// The offset of the unit after the one at pos; the end stays the end.
inline int Next(std::string_view s, int pos) {
  const int n = int(s.size());
  if (pos >= n) return n;
  return pos + Decode(s, size_t(pos)).Length;
}

// The offset of the unit before pos; the start stays the start.
inline int Prev(std::string_view s, int pos) {
  if (pos <= 0) return 0;
  pos = std::min(pos, int(s.size()));
  // A well-formed sequence that ends at pos begins at most three continuation bytes before it.
  for (int start = pos - 1; start >= 0 && start >= pos - 4; --start) {
    if (!IsContinuation(static_cast<unsigned char>(s[size_t(start)]))) {
      const TUnit unit = Decode(s, size_t(start));
      return unit.Valid && start + unit.Length == pos ? start : pos - 1;
    }
  }
  return pos - 1;
}

// The units from the start up to end (the whole text when end is negative or past it).
inline int Count(std::string_view s, int end = -1) {
  const int n = end < 0 || end > int(s.size()) ? int(s.size()) : end;
  int count = 0;
  for (int i = 0; i < n; i = Next(s, i)) ++count;
  return count;
}

// The bytes of a code point; nothing above U+10FFFF.
inline std::string Encode(uint32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x110000) {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
  return out;
}

} // namespace utf8
