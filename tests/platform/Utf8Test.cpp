// The UTF-8 helper: how text, well-formed or not, falls into units, and the encoder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Utf8.h"

namespace {

// What Decode reports for one unit, in a form that can be compared with == and printed.
struct TUnitSeen {
  uint32_t codePoint;
  int length;
  bool valid;
  bool operator==(const TUnitSeen&) const = default;
};

void PrintTo(const TUnitSeen& u, std::ostream* os) {
  *os << std::hex << "U+" << u.codePoint << std::dec << "/" << u.length << (u.valid ? "" : " malformed");
}

// validWhenCut is the expected result of IsValid with its second argument true. Only the case of a
// character cut off by the end differs from valid, so true accepts an unfinished sequence at the
// end of the text.
struct TCase {
  const char* what;
  std::string text;
  std::vector<TUnitSeen> units;
  bool valid, validWhenCut;
};

// Short names keep each table row on a single line.
constexpr bool V = true, X = false;

// Every malformed byte forms its own unit of length 1 whose code point is the byte's value. For
// example, the overlong C0 80 yields two units, 0xC0 and 0x80, instead of one U+0000.
const TCase kCases[] = {
    {"nothing", "", {}, V, V},
    {"ASCII", "a&", {{'a', 1, V}, {'&', 1, V}}, V, V},
    {"two, three and four bytes",
     "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80",
     {{0xE9, 2, V}, {0x4E2D, 3, V}, {0x1F600, 4, V}},
     V,
     V},
    {"the last code point", "\xF4\x8F\xBF\xBF", {{0x10FFFF, 4, V}}, V, V},
    {"a stray continuation byte",
     "a\x80"
     "b",
     {{'a', 1, V}, {0x80, 1, X}, {'b', 1, V}},
     X,
     X},
    {"a continuation byte too many", "\xC3\xA9\xA9", {{0xE9, 2, V}, {0xA9, 1, X}}, X, X},
    {"a lead byte without its continuation",
     "\xE4"
     "a",
     {{0xE4, 1, X}, {'a', 1, V}},
     X,
     X},
    {"a character cut off by the end", "a\xE4\xB8", {{'a', 1, V}, {0xE4, 1, X}, {0xB8, 1, X}}, X, V},
    {"an overlong form", "\xC0\x80", {{0xC0, 1, X}, {0x80, 1, X}}, X, X},
    {"a surrogate", "\xED\xA0\x80", {{0xED, 1, X}, {0xA0, 1, X}, {0x80, 1, X}}, X, X},
    {"above the last code point", "\xF4\x90\x80\x80", {{0xF4, 1, X}, {0x90, 1, X}, {0x80, 1, X}, {0x80, 1, X}}, X, X},
    {"bytes that start nothing", "\xF8\xFF", {{0xF8, 1, X}, {0xFF, 1, X}}, X, X},
    // 广州 in GBK: the first byte reads as a continuation, the last as a cut-off lead.
    {"GBK text", "\xB9\xE3\xD6\xDD", {{0xB9, 1, X}, {0xE3, 1, X}, {0xD6, 1, X}, {0xDD, 1, X}}, X, X},
};

} // namespace

// Next and Decode walk the units forward, Prev the same boundaries backward, and Count counts them.
TEST(Utf8Test, TextFallsIntoWellFormedCharactersAndSingleMalformedBytes) {
  for (const TCase& c : kCases) {
    std::vector<TUnitSeen> seen;
    std::vector<int> starts;
    // Next must advance past each unit, a malformed byte included, or this loop would never end.
    for (int pos = 0; pos < int(c.text.size()); pos = utf8::Next(c.text, pos)) {
      const utf8::TUnit unit = utf8::Decode(c.text, size_t(pos));
      seen.push_back({unit.CodePoint, unit.Length, unit.Valid});
      starts.push_back(pos);
    }
    EXPECT_EQ(seen, c.units) << c.what;

    std::vector<int> backward;
    // Prev from the end, with each result put at the front, must meet the same starts. For
    // "a\xE4\xB8" both walks give 0, 1, 2.
    for (int pos = int(c.text.size()); pos > 0;) backward.insert(backward.begin(), pos = utf8::Prev(c.text, pos));
    EXPECT_EQ(backward, starts) << c.what;

    EXPECT_EQ(utf8::Count(c.text), int(c.units.size())) << c.what;
    EXPECT_EQ(utf8::IsValid(c.text), c.valid) << c.what;
    EXPECT_EQ(utf8::IsValid(c.text, true), c.validWhenCut) << c.what;
  }
}

TEST(Utf8Test, StepsStopAtTheEndsAndCountStopsWhereAsked) {
  const std::string text = "\xC3\xA9\xE4\xB8\xAD"; // é中
  // At or past the end, Next returns the text's size, here 5.
  EXPECT_EQ(utf8::Next(text, 5), 5);
  EXPECT_EQ(utf8::Next(text, 9), 5);
  EXPECT_EQ(utf8::Prev(text, 0), 0);
  EXPECT_EQ(utf8::Prev(text, 9), 2) << "an offset past the end steps back from the end";
  // The second argument is a byte limit. Only the unit starting before byte 2 (é) is counted, and
  // a limit past the end counts the whole text.
  EXPECT_EQ(utf8::Count(text, 2), 1);
  EXPECT_EQ(utf8::Count(text, 0), 0);
  EXPECT_EQ(utf8::Count(text, 99), 2);
}

// Each case is encoded, and then the bytes are decoded back to check the round trip.
TEST(Utf8Test, EncodesEachLengthAndNothingAboveTheLastCodePoint) {
  const struct {
    uint32_t codePoint;
    std::string bytes;
  } cases[] = {
      {'A', "A"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x4E2D, "\xE4\xB8\xAD"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x1F600, "\xF0\x9F\x98\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0x110000, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8::Encode(c.codePoint), c.bytes) << std::hex << c.codePoint;
    // A code point above U+10FFFF encodes to no bytes, so there is nothing to decode.
    if (c.bytes.empty()) continue;
    const utf8::TUnit unit = utf8::Decode(c.bytes, 0);
    EXPECT_EQ(unit.CodePoint, c.codePoint);
    EXPECT_EQ(unit.Length, int(c.bytes.size()));
  }
}
