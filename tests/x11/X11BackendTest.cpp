// The plain X backend end to end: the test form in its own process on a private X server,
// touched with XTest while a GTK window holds the keyboard focus, with and without
// a window manager.
#include <gtest/gtest.h>
// After the test library: Xlib's headers define macros (None, Bool) that clash with it.
#include <X11/Xlib.h>

#include <iostream>
#include <memory>

#include "TXvfb.h"
#include "WaitUntil.h"
#include "tests/gtk/TestLayout.h"

using namespace TestLayout;

namespace {

constexpr int kWait = 10000;

class X11BackendTest : public ::testing::TestWithParam<bool> {
protected:
  void SetUp() override {
    x_ = std::make_unique<TXvfb>(1024, 768);
    if (GetParam()) {
      ASSERT_TRUE(x_->StartWindowManager());
    }
  }

  void TearDown() override {
    for (TChildProcess* p : {app_.get(), holder_.get()}) {
      if (!HasFailure() || !p) continue;
      p->Drain();
      std::string all;
      for (const std::string& l : p->Lines()) all += "  " + l + "\n";
      std::cerr << "a program said:\n" << all;
    }
  }

  // The GTK backend's test form, which takes the keyboard focus as the kiosk's window does.
  void StartFocusHolder(const std::vector<std::string>& options = {}) {
    std::vector<std::string> argv{GTK_TEST_FORM_APP, "--timeout", "60"};
    argv.insert(argv.end(), options.begin(), options.end());
    holder_ = std::make_unique<TChildProcess>(argv, x_->Environment());
    auto shown = holder_->WaitForPrefix("shown ", kWait);
    ASSERT_TRUE(shown) << "the focus holder did not show its form";
    holder_win_ = std::stoul(shown->substr(6));
    ASSERT_TRUE(WaitUntil([&] { return x_->FocusIsIn(holder_win_); }, kWait)) << "the holder has no focus";
  }

  // Starts the form program and waits until its window shows its face.
  void Start(const std::vector<std::string>& options = {}) {
    std::vector<std::string> argv{X11_TEST_APP, "--timeout", "60"};
    argv.insert(argv.end(), options.begin(), options.end());
    app_ = std::make_unique<TChildProcess>(argv, x_->Environment());
    auto shown = app_->WaitForPrefix("shown ", kWait);
    ASSERT_TRUE(shown) << "the program did not show its form";
    win_ = std::stoul(shown->substr(6));
    ASSERT_TRUE(WaitUntil([&] { return x_->PixelAt(Center(kBtnA).X, Center(kBtnA).Y) == kBtnA.rgb; }, kWait))
        << "the form was not painted";
  }

  TPoint Center(const TPart& part) const {
    const TRect g = x_->WindowGeometry(win_);
    return {g.Left + (part.rect.Left + part.rect.Right) / 2, g.Top + (part.rect.Top + part.rect.Bottom) / 2};
  }

  void Click(const TPart& part) {
    const TPoint p = Center(part);
    x_->Click(p.X, p.Y);
  }

  std::unique_ptr<TXvfb> x_;
  std::unique_ptr<TChildProcess> app_, holder_;
  XWindow win_ = 0, holder_win_ = 0;
};

// The holder's form lies right under this one, so a touch that went through would show there.
TEST_P(X11BackendTest, TouchesReachTheFormWhileTheFocusStaysWhereItWas) {
  ASSERT_NO_FATAL_FAILURE(StartFocusHolder());
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(x_->WindowGeometry(win_), kNormalBounds);
  EXPECT_EQ(x_->WindowName(win_), kMainCaption);
  for (const TPart& part : {kBtnA, kBtnB, kCaption, kBtnQuit}) {
    const TPoint p = Center(part);
    EXPECT_EQ(x_->PixelAt(p.X, p.Y), part.rgb) << part.name;
  }
  Click(kBtnA);
  EXPECT_TRUE(app_->WaitForLine("clicked btnA", kWait));
  Click(kBtnB);
  EXPECT_TRUE(app_->WaitForLine("clicked btnB", kWait));
  EXPECT_TRUE(x_->FocusIsIn(holder_win_)) << "touching the window took the focus";
  holder_->Drain();
  for (const std::string& line : holder_->Lines()) EXPECT_EQ(line.find("clicked"), std::string::npos) << line;

  Click(kBtnQuit);
  EXPECT_TRUE(app_->WaitForLine("close", kWait));
  EXPECT_EQ(app_->Wait(kWait), 0);
}

TEST_P(X11BackendTest, DraggingMovesTheWindowByTheDragDistanceAndTouchesStillArrive) {
  ASSERT_NO_FATAL_FAILURE(StartFocusHolder());
  ASSERT_NO_FATAL_FAILURE(Start());
  const TPoint from = Center(kCaption);
  x_->Drag(from.X, from.Y, from.X + 60, from.Y + 40);
  EXPECT_TRUE(app_->WaitForLine("moved 160 120", kWait));
  EXPECT_TRUE(WaitUntil([&] { return x_->WindowGeometry(win_) == kNormalBounds.Offset(60, 40); }, kWait));
  // A drag with the right button moves it as well.
  const TPoint again = Center(kCaption);
  x_->Drag(again.X, again.Y, again.X - 30, again.Y - 20, 3);
  EXPECT_TRUE(app_->WaitForLine("moved 130 100", kWait));
  Click(kBtnA);
  EXPECT_TRUE(app_->WaitForLine("clicked btnA", kWait));
  EXPECT_TRUE(x_->FocusIsIn(holder_win_));
}

// A focused full-screen window (the kiosk's) may be kept above "above" windows by a window
// manager; this one stays over it, also after the kiosk is touched and raised.
TEST_P(X11BackendTest, StaysAboveAFocusedFullScreenWindow) {
  ASSERT_NO_FATAL_FAILURE(StartFocusHolder({"--kiosk"}));
  ASSERT_TRUE(WaitUntil([&] { return x_->PixelAt(1019, 763) == kFace; }, kWait)) << "no full-screen window";
  ASSERT_NO_FATAL_FAILURE(Start({"--on-top"}));
  const TPoint ours = Center(kBtnA);
  EXPECT_EQ(x_->PixelAt(ours.X, ours.Y), kBtnA.rgb);
  // The kiosk's own btnB lies outside this window; touching it raises the kiosk.
  x_->Click((kBtnB.rect.Left + kBtnB.rect.Right) / 2, (kBtnB.rect.Top + kBtnB.rect.Bottom) / 2);
  EXPECT_TRUE(holder_->WaitForLine("clicked btnB", kWait));
  EXPECT_TRUE(WaitUntil([&] { return x_->PixelAt(ours.X, ours.Y) == kBtnA.rgb; }, kWait));
  Click(kBtnA);
  EXPECT_TRUE(app_->WaitForLine("clicked btnA", kWait));
  EXPECT_TRUE(x_->FocusIsIn(holder_win_));
}

INSTANTIATE_TEST_SUITE_P(, X11BackendTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Openbox" : "NoWindowManager"; });

} // namespace
