#pragma once
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "TXvfb.h"

// Tests against a private X server, one per test suite, which DISPLAY names while the suite runs,
// with a connection of their own for each test. The server's fixture installs no X error handler
// for the process, so the errors that the code under test must trap itself still end the test
// when it does not.
class XServerTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (const char* old = std::getenv("DISPLAY")) FOldDisplay = old;
    FServer = std::make_unique<TXvfb>(800, 600);
    setenv("DISPLAY", FServer->Name().c_str(), 1);
  }
  static void TearDownTestSuite() {
    FServer.reset();
    if (FOldDisplay)
      setenv("DISPLAY", FOldDisplay->c_str(), 1);
    else
      unsetenv("DISPLAY");
    FOldDisplay.reset();
  }
  void SetUp() override {
    ASSERT_TRUE(FServer) << "Xvfb did not start";
    FDisplay = XOpenDisplay(nullptr);
    ASSERT_NE(FDisplay, nullptr);
    FRoot = DefaultRootWindow(FDisplay);
  }
  void TearDown() override {
    if (FDisplay) XCloseDisplay(FDisplay);
  }

  static inline std::unique_ptr<TXvfb> FServer;
  static inline std::optional<std::string> FOldDisplay;
  Display* FDisplay = nullptr;
  Window FRoot = None;
};
