#pragma once
#include <array>
#include <cstdint>
#include <string_view>

// How the settings file holds a key's value.
enum class TSettingKind : uint8_t {
  Text,    // the value as it stands
  Integer, // a 32-bit number; text that does not convert reads as 0
  Flag,    // a number, on when it is not 0; written as 1 or 0
};

// One key of the settings file, with the value the sample file of an installation gives it.
struct TSettingKey {
  const char* Name;
  TSettingKind Kind;
  std::string_view Sample;
};

// The settings file's one section.
inline constexpr const char* kSettingsSection = "Common";

// Every key of the section, in the order in which the kiosk browser reads them and the settings
// tool reads and writes them; a save adds the keys a file lacks in this order. A key missing from
// a file means what the programs did before it existed: empty, 0 or off, and for the home page
// the welcome page. In the sample file (browser/Tovira.dat.in) @HOMEPAGE@ and @SITE@ become
// addresses of the welcome page where it is installed.
//
// A new key is one line here, and in each program the place that holds it: the kiosk browser's
// member (TfrmMain.cpp) and the settings tool's control (TForm1.cpp), in the same order.
inline constexpr std::array kSettingKeys = {
    TSettingKey{"Homepage", TSettingKind::Text, "@HOMEPAGE@"},
    TSettingKey{"ShutdownAuto", TSettingKind::Flag, "0"},
    TSettingKey{"ShutdownTime", TSettingKind::Text, "18:30"},
    TSettingKey{"ExitPassword", TSettingKind::Text, "123456"},
    TSettingKey{"AutoStart", TSettingKind::Flag, "0"},
    TSettingKey{"IdleAutoHomepage", TSettingKind::Flag, "1"},
    TSettingKey{"IdleMinutes", TSettingKind::Integer, "5"},
    TSettingKey{"ShowExitButton", TSettingKind::Flag, "1"},
    TSettingKey{"ShowVendorSite", TSettingKind::Flag, "1"},
    TSettingKey{"VendorName", TSettingKind::Text, "技术支持"},
    TSettingKey{"VendorURL", TSettingKind::Text, "@SITE@/services.html"},
    TSettingKey{"SoftSite", TSettingKind::Text, "使用帮助"},
    TSettingKey{"SoftSiteURL", TSettingKind::Text, "@SITE@/hours.html"},
};

namespace SettingsKeysDetail {

constexpr bool IsDecimal(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The profile functions match key names without regard to case, so two names may not differ
// only in case.
constexpr bool SameIgnoringCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

constexpr bool TableIsSound() {
  for (size_t i = 0; i < kSettingKeys.size(); ++i) {
    const TSettingKey& key = kSettingKeys[i];
    if (key.Kind == TSettingKind::Flag && key.Sample != "0" && key.Sample != "1") return false;
    if (key.Kind == TSettingKind::Integer && !IsDecimal(key.Sample)) return false;
    for (size_t j = 0; j < i; ++j)
      if (SameIgnoringCase(key.Name, kSettingKeys[j].Name)) return false;
  }
  return true;
}

} // namespace SettingsKeysDetail

static_assert(SettingsKeysDetail::TableIsSound(),
              "every key needs a name of its own (letter case aside), a flag a sample of 1 or 0, an integer "
              "a decimal sample");

// Whether a program's places for the keys (one per key, in the order of the table) each hold a
// value of their key's kind: places[i].Holds(kind).
template <typename TPlaces>
constexpr bool MatchesSettingKeys(const TPlaces& places) {
  if (places.size() != kSettingKeys.size()) return false;
  for (size_t i = 0; i < kSettingKeys.size(); ++i)
    if (!places[i].Holds(kSettingKeys[i].Kind)) return false;
  return true;
}
