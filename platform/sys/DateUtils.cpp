/*
 * Converts TDateTime values, whose whole part counts days from 1899-12-30 and whose fraction is
 * the time of day, to and from calendar fields and text. Encoding and decoding go through day
 * counts from 1970-01-01, shifted by kUnixEpochDay, and Split rounds every decoded value to the
 * millisecond first. FormatDateTime expands a pattern of letter runs into numbers and locale
 * names. StrToDateTime runs TScanner over a date, a time or both, and takes the date order and
 * separators from the locale's nl_langinfo formats.
 */
#include "platform/sys/DateUtils.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <langinfo.h>

namespace {

constexpr long long kMsPerDay = 86400000;
constexpr long long kUnixEpochDay = 25569; // 1970-01-01

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar.
long long DaysFromCivil(int y, int m, int d) {
  // Counts years from March, so January and February belong to the year before and a leap day
  // falls at the end of that year. For 1970-01-01: y=1969, era=4, yoe=369, doy=306, doe=135080,
  // and 4*146097+135080-719468 = 0.
  y -= m <= 2;
  long long era = (y >= 0 ? y : y - 399) / 400;
  long long yoe = y - era * 400;
  long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  // The subtraction makes the division floor for negative day counts, so days before year 0 land
  // in the right 400-year era.
  long long era = (z >= 0 ? z : z - 146096) / 146097;
  long long doe = z - era * 146097;
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long long mp = (5 * doy + 2) / 153;
  d = int(doy - (153 * mp + 2) / 5 + 1);
  m = int(mp < 10 ? mp + 3 : mp - 9);
  y = int(yoe + era * 400 + (m <= 2));
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

bool ValidDate(int y, int m, int d) {
  return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m);
}

// Whole days and milliseconds of the day, rounded to the millisecond as the form library does,
// with a rounding up to midnight carried into the next day.
void Split(TDateTime value, long long& day, long long& ms) {
  // A negative value keeps its whole day, and its fraction is read as a positive time: -1.25 gives
  // day -1 and 21600000 ms (06:00). A fraction such as 0.9999999999 rounds up to a full day and
  // becomes day 1 at 00:00.
  double whole = std::trunc(value);
  ms = std::llround(std::fabs(value - whole) * double(kMsPerDay));
  day = (long long)whole;
  if (ms >= kMsPerDay) {
    ms -= kMsPerDay;
    day += value < 0 ? -1 : 1;
  }
}

// Skips each % conversion together with its flags, width and E/O modifiers, then returns the first
// printable ASCII mark that is neither a letter nor a digit. "%H:%M:%S" gives ':', "%d.%m.%Y"
// gives '.', and a format made only of conversions gives fallback.
char SeparatorFrom(const char* format, char fallback) {
  for (const char* p = format; p && *p; ++p) {
    if (*p == '%') {
      ++p;
      while (*p == 'E' || *p == 'O' || *p == '-' || *p == '_' || *p == '0' || *p == '^' || *p == '#' ||
             (*p >= '1' && *p <= '9'))
        ++p;
      if (!*p) break;
      continue;
    }
    unsigned char c = static_cast<unsigned char>(*p);
    if (c > 0x20 && c < 0x7F && !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
      return char(c);
  }
  return fallback;
}

std::string Strftime(const char* conversion, TDateTime value) {
  int y, m, d;
  DecodeDate(value, y, m, d);
  // Only the date fields and the weekday are set, which is enough for %a, %A, %b and %B. tm_wday
  // counts Sunday as 0, while DayOfWeek counts it as 1.
  tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = m - 1;
  t.tm_mday = d;
  t.tm_wday = DayOfWeek(value) - 1;
  char buf[128];
  // strftime returns 0 when the text does not fit in buf, so the result is then empty.
  size_t n = strftime(buf, sizeof buf, conversion, &t);
  return std::string(buf, n);
}

std::string Number(int value, int digits) {
  char buf[16];
  // Pads with zeros to the given width and never cuts longer numbers: Number(7, 2) is "07",
  // Number(123, 1) is "123".
  snprintf(buf, sizeof buf, "%0*d", digits, value);
  return buf;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// The order of day, month and year in the locale's date format, as a text such as "mdy".
std::string DateOrder() {
  // Records d, m and y in the order of their first conversions: "%d.%m.%Y" gives "dmy". A format
  // that lacks any of the three gives "mdy".
  std::string order;
  for (const char* p = nl_langinfo(D_FMT); p && *p; ++p) {
    if (*p != '%' || !p[1]) continue;
    char c = *++p;
    if ((c == 'd' || c == 'e') && order.find('d') == std::string::npos) order += 'd';
    if ((c == 'm' || c == 'b' || c == 'h') && order.find('m') == std::string::npos) order += 'm';
    if ((c == 'y' || c == 'Y') && order.find('y') == std::string::npos) order += 'y';
  }
  return order.size() == 3 ? order : "mdy";
}

class TScanner {
public:
  explicit TScanner(const std::string& text) : text_(text) {}

  void SkipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }
  bool AtEnd() {
    SkipBlanks();
    return pos_ == text_.size();
  }
  // Up to four digits; the count is returned in digits.
  bool Number(int& value, int& digits) {
    SkipBlanks();
    value = 0;
    digits = 0;
    // The limit of four digits stops "20240" at 2024 and leaves the "0" for the next step.
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9' && digits < 4) {
      value = value * 10 + (text_[pos_++] - '0');
      ++digits;
    }
    return digits > 0;
  }
  bool Char(char c) {
    SkipBlanks();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  size_t Pos() const { return pos_; }
  void Reset(size_t pos) { pos_ = pos; }

private:
  const std::string& text_;
  size_t pos_ = 0;
};

bool ScanDateSeparator(TScanner& s, char& used) {
  // The first separator found fixes the one the second must match, so "1/2-3" fails.
  if (used) return s.Char(used);
  for (char c : {DateSeparator(), '/', '-'})
    if (s.Char(c)) {
      used = c;
      return true;
    }
  return false;
}

bool ScanDate(TScanner& s, TDateTime& date) {
  int n[3], digits[3];
  char separator = 0;
  if (!s.Number(n[0], digits[0]) || !ScanDateSeparator(s, separator) || !s.Number(n[1], digits[1]) ||
      !ScanDateSeparator(s, separator) || !s.Number(n[2], digits[2]))
    return false;
  // A four-digit first number means year-month-day whatever the locale says: "2024-03-05" is read
  // as ymd.
  std::string order = digits[0] == 4 ? std::string("ymd") : DateOrder();
  int y = 0, m = 0, d = 0, yearDigits = 0;
  for (int i = 0; i < 3; ++i) {
    if (order[i] == 'y') {
      y = n[i];
      yearDigits = digits[i];
    } else if (order[i] == 'm') {
      m = n[i];
    } else {
      d = n[i];
    }
  }
  // One- or two-digit years move into 1950–2049: 49 becomes 2049 and 50 becomes 1950. A
  // three-digit year such as 123 stays as it is.
  if (yearDigits <= 2) y += y < 50 ? 2000 : 1900;
  if (!ValidDate(y, m, d)) return false;
  date = EncodeDate(y, m, d);
  return true;
}

bool ScanTimeSeparator(TScanner& s) { return s.Char(TimeSeparator()) || s.Char(':'); }

bool ScanTime(TScanner& s, TDateTime& time) {
  int h = 0, n = 0, sec = 0, ms = 0, digits = 0;
  // Seconds are optional, and milliseconds may follow only seconds. Milliseconds are taken as a
  // number, not a fraction: "12:30:15.5" gives 5 ms.
  if (!s.Number(h, digits) || !ScanTimeSeparator(s) || !s.Number(n, digits)) return false;
  if (ScanTimeSeparator(s)) {
    if (!s.Number(sec, digits)) return false;
    if (s.Char('.') && !s.Number(ms, digits)) return false;
  }
  if (h > 23 || n > 59 || sec > 59 || ms > 999) return false;
  time = EncodeTime(h, n, sec, ms);
  return true;
}

} // namespace

TDateTime EncodeDate(int year, int month, int day) {
  if (!ValidDate(year, month, day)) throw EConvertError("Invalid argument to date encode");
  // 1970-01-01 gives 0 + 25569. Invalid fields throw before any value is made.
  return double(DaysFromCivil(year, month, day) + kUnixEpochDay);
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
  // No range check is made here, so 25:00 gives 1.0416…; 12:00 gives 0.5.
  return double(((hour * 60LL + minute) * 60 + second) * 1000 + msec) / double(kMsPerDay);
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
  long long d, ms;
  Split(value, d, ms);
  CivilFromDays(d - kUnixEpochDay, year, month, day);
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec) {
  long long d, ms;
  Split(value, d, ms);
  msec = int(ms % 1000);
  second = int(ms / 1000 % 60);
  minute = int(ms / 60000 % 60);
  hour = int(ms / 3600000);
}

int DayOfWeek(TDateTime value) {
  long long d, ms;
  // The double modulo keeps negative day numbers within 0..6; the result runs from 1 for Sunday to
  // 7 for Saturday.
  Split(value, d, ms);
  // Day 0, 1899-12-30, was a Saturday.
  return int(((d + 6) % 7 + 7) % 7) + 1;
}

double Frac(TDateTime value) { return value - std::trunc(value); }

TDateTime DateOf(TDateTime value) { return std::trunc(value); }

char TimeSeparatorFrom(const char* timeFormat) { return SeparatorFrom(timeFormat, ':'); }
char TimeSeparator() { return TimeSeparatorFrom(nl_langinfo(T_FMT)); }
char DateSeparator() { return SeparatorFrom(nl_langinfo(D_FMT), '/'); }

std::string FormatDateTime(const std::string& pattern, TDateTime value) {
  int y, mo, d, h, mi, s, ms;
  DecodeDate(value, y, mo, d);
  DecodeTime(value, h, mi, s, ms);
  std::string out;
  char lastSpecifier = 0;
  for (size_t i = 0; i < pattern.size();) {
    char c = Lower(pattern[i]);
    // Quoted text is copied without its quotes, and a quote that never closes takes the rest of
    // the pattern.
    if (pattern[i] == '"' || pattern[i] == '\'') {
      size_t close = pattern.find(pattern[i], i + 1);
      if (close == std::string::npos) close = pattern.size();
      out += pattern.substr(i + 1, close - i - 1);
      i = close + 1;
      continue;
    }
    if (c == ':') {
      out += TimeSeparator();
      ++i;
      continue;
    }
    if (c == '/') {
      out += DateSeparator();
      ++i;
      continue;
    }
    if (std::string("ymdhnsz").find(c) == std::string::npos) {
      out += pattern[i++];
      continue;
    }
    // A run of one letter in any case is read as a single specifier, and the length of the run
    // picks its width or form.
    size_t count = 1;
    while (i + count < pattern.size() && Lower(pattern[i + count]) == c) ++count;
    i += count;
    switch (c) {
    // Counts of one or two give the last two digits, so a single 'y' still gives two digits.
    case 'y': out += count <= 2 ? Number(y % 100, 2) : Number(y, 4); break;
    case 'm':
      // An 'm' run right after an 'h' specifier means minutes, even across literals: "hh:mm" shows
      // minutes, while "mm" alone shows the month.
      if (lastSpecifier == 'h' && count <= 2)
        out += Number(mi, int(count));
      else if (count <= 2)
        out += Number(mo, int(count));
      else
        out += Strftime(count == 3 ? "%b" : "%B", value);
      break;
    case 'd':
      if (count <= 2)
        out += Number(d, int(count));
      else
        out += Strftime(count == 3 ? "%a" : "%A", value);
      break;
    case 'h': out += Number(h, count >= 2 ? 2 : 1); break;
    case 'n': out += Number(mi, count >= 2 ? 2 : 1); break;
    case 's': out += Number(s, count >= 2 ? 2 : 1); break;
    case 'z': out += Number(ms, count >= 3 ? 3 : 1); break;
    }
    lastSpecifier = c;
  }
  return out;
}

TDateTime StrToDateTime(const std::string& text) {
  TScanner s(text);
  TDateTime date = 0, time = 0;
  bool ok = false;
  // A date may stand alone or be followed by a time. If no date is found, scanning restarts at the
  // start and looks for a time alone. A time alone gives day 0 plus its fraction.
  if (ScanDate(s, date)) {
    ok = s.AtEnd() || (ScanTime(s, time) && s.AtEnd());
  } else {
    s.Reset(0);
    date = 0;
    ok = ScanTime(s, time) && s.AtEnd();
  }
  if (!ok) throw EConvertError("'" + text + "' is not a valid date and time");
  return date + time;
}
