#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "keyboard/TfrmKey.h"
#include "platform/backend/headless/THeadlessBackend.h"
#include "platform/sys/fakes/FakeServices.h"
#include "platform/ui/TApplication.h"

// The keyboard window on the headless backend with the fake services, created and shown as the
// program does, on a screen of the given size.
class KeyboardTest : public ::testing::Test {
protected:
  explicit KeyboardTest(int screenWidth = 1280, int screenHeight = 800) : fakes(InstallFakeServices()) {
    backend.SetScreenSize(screenWidth, screenHeight);
    app.SetTitle(TfrmKey::kCaption);
  }

  void Start() {
    form = std::make_unique<TfrmKey>(nullptr);
    app.SetMainForm(form.get());
    form->Show();
    app.ProcessMessages();
  }

  // A touch at the middle of the key btn<number>: press and release at once.
  void Tap(int number) {
    const TKeyDef& key = kKeys[size_t(KeyIndex(number))];
    backend.Click(*form, key.Left + key.Width / 2, key.Top + key.Height / 2);
    app.ProcessMessages();
  }

  THeadlessWindow& Window() { return *backend.WindowOf(*form); }
  std::vector<TKeyStroke>& Strokes() { return fakes.KeyInput->Events; }

  THeadlessBackend backend;
  TApplication app{backend};
  TFakeServices fakes;
  std::unique_ptr<TfrmKey> form;
};
