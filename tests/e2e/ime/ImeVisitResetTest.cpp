// A new visitor types in English: with IdleClearData on, the idle return ends the last visitor's
// composition and puts the input method back to English; with it off, the page's field keeps the
// input method it had, as it always did.
#include "FakeTime.h"
#include "ImeFixture.h"

#include <filesystem>
#include <fstream>

namespace {

// The page's top field, 40 pixels into the page and the page 10 pixels into the screen.
constexpr TPoint kField{10 + 40 + 100, 10 + 40 + 24};

} // namespace

class ImeVisitResetTest : public ImeTest {
protected:
  void SetUp() override {
    fake_time_ = FakeTimeLibrary();
    if (fake_time_.empty()) GTEST_SKIP() << "the time-faking library is not installed";
    ASSERT_NO_FATAL_FAILURE(ImeTest::SetUp());
  }

  // A visitor switches the page's field to pinyin, types half a syllable and walks away; the
  // kiosk goes home after an idle minute. The keyboard the visitor used, or 0 when a step failed.
  XWindow LeaveAHalfTypedComposition(const char* idleClearData) {
    Settings({"Homepage=" + Page("ime.html"), "IdleAutoHomepage=1", "IdleMinutes=1", idleClearData});
    RunKioskOnFakeTime();
    if (!StartSession()) return 0;
    TouchPageField("field");
    const XWindow keyboard = HasFatalFailure() ? 0 : OpenKeyboard();
    if (!keyboard) return 0;
    TouchKeys(keyboard, {"切换"});
    if (!WaitForPinyin(true)) {
      ADD_FAILURE() << "切换输入法 did not switch to pinyin";
      return 0;
    }
    TouchKeys(keyboard, {"n", "i"});
    if (!WaitForCandidates()) {
      ADD_FAILURE() << "nothing is being composed";
      return 0;
    }
    if (!WaitForReport("loaded=ime", 60000)) {
      ADD_FAILURE() << "no idle return";
      return 0;
    }
    return keyboard;
  }

private:
  // The session starts the program of its folder: a script in its place starts the kiosk with the
  // library. (The library's own way of faking only one program's time breaks the clocks of all
  // the others.)
  void RunKioskOnFakeTime() const {
    const std::string kiosk = InstallDir() + "/Tovira", timed = InstallDir() + "/Tovira.timed";
    std::filesystem::rename(kiosk, timed);
    std::ofstream(kiosk) << "#!/bin/sh\nLD_PRELOAD=" << fake_time_ << " FAKETIME='+0 x10' exec " << timed << "\n";
    std::filesystem::permissions(kiosk, std::filesystem::perms::owner_all);
  }

  // The kiosk's clocks run ten times as fast under the time-faking library, so an idle minute is
  // six seconds. Only the kiosk's: the input method and the session keep real time.
  std::string fake_time_;
};

TEST_P(ImeVisitResetTest, TheIdleReturnPutsTheInputMethodBackToEnglish) {
  ASSERT_NE(LeaveAHalfTypedComposition("IdleClearData=1"), 0u);
  EXPECT_TRUE(WaitUntil([&] { return InputMethodWindows().empty(); })) << "the composition is still shown";

  // The next visitor touches the field (a focus the page reports again: the earlier one is passed)
  // and types on a physical keyboard: letters, nothing of the last visitor's syllable.
  Touch(kField);
  ASSERT_TRUE(WaitForReport("focus=field")) << "the field did not get the focus";
  EXPECT_TRUE(WaitForPinyin(false)) << "the field is still in pinyin";
  x_.Type("abc");
  EXPECT_TRUE(Shows("value", "abc")) << "the field shows \"" << Reported("value") << "\"";
  EXPECT_TRUE(InputMethodWindows().empty()) << "the letters were composed";
}

TEST_P(ImeVisitResetTest, WithoutIdleClearDataTheFieldKeepsPinyin) {
  ASSERT_NE(LeaveAHalfTypedComposition("IdleClearData=0"), 0u);
  Touch(kField);
  ASSERT_TRUE(WaitForReport("focus=field")) << "the field did not get the focus";
  EXPECT_TRUE(WaitForPinyin(true)) << "the field went back to English";
}

INSTANTIATE_TEST_SUITE_P(, ImeVisitResetTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Openbox" : "NoWindowManager"; });
