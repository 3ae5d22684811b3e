#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TTempFolder.h"
#include "platform/backend/headless/THeadlessBackend.h"
#include "platform/sys/fakes/FakeServices.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TApplication.h"
#include "platform/ui/TMessageForm.h"
#include "settings/TForm1.h"

// The settings form on the headless backend, run from a temporary program folder that holds the
// settings file each test writes. Message boxes are answered by steps queued before the action
// that brings them up; every box seen is logged as "text | title".
class SettingsTest : public ::testing::Test {
protected:
  static constexpr int kScreenWidth = 1024, kScreenHeight = 768;

  SettingsTest() : fakes(InstallFakeServices()) {
    fakes.Processes->ExePath = folder.Path("Setuva");
    backend.SetScreenSize(kScreenWidth, kScreenHeight);
    app.SetTitle(TForm1::kCaption);
  }

  // The settings file as the installation ships it, with Windows line ends.
  void Settings(const std::string& lines) { folder.Write("Tovira.dat", "[Common]\r\n" + lines); }
  std::string File() const { return folder.Read("Tovira.dat"); }

  // Creates the form and shows it, as the program does.
  void Start() {
    form = std::make_unique<TForm1>(nullptr);
    app.SetMainForm(form.get());
    form->Show();
    app.ProcessMessages();
  }

  // Runs an operator's action; the steps answer the boxes it brings up, in turn.
  void Act(const std::function<void()>& action, std::vector<std::function<void()>> steps = {}) {
    for (auto& step : steps) backend.OnIdle(std::move(step));
    action();
    app.ProcessMessages();
    EXPECT_EQ(backend.PendingIdleSteps(), 0u) << "a box that was to be answered did not come";
  }

  // A step: the box that is open is logged and answered with the button of this modal result.
  std::function<void()> Answer(int modalResult) {
    return [this, modalResult] {
      auto* box = dynamic_cast<TMessageForm*>(app.ModalForm());
      ASSERT_NE(box, nullptr) << "no message box is open";
      boxes.push_back(box->Text() + " | " + box->Caption());
      backend.Click(*box->ButtonFor(modalResult), 5, 5);
    };
  }

  void Click(TControl& control, int x = 5, int y = 5) { backend.Click(control, x, y); }
  void Type(const std::string& text) { backend.Type(text); }
  void Key(uint16_t vk, TShiftState shift = 0) { backend.Key(vk, shift); }
  // Alt held around a character, as the keyboard sends an accelerator.
  void AltChar(char c) {
    backend.KeyDown(VK_MENU);
    backend.Char(uint32_t(c));
    backend.KeyUp(VK_MENU);
  }
  // The operator touches a setting control, on whichever page it is.
  void Touch(TWinControl& control) {
    for (int i = 0; i < form->PageControl1.PageCount(); ++i) {
      TTabSheet* page = form->PageControl1.Pages(i);
      for (const TControl* c = &control; c; c = c->Parent())
        if (c == page && form->PageControl1.ActivePage() != page) {
          const TRect tab = form->PageControl1.TabRect(i);
          Click(form->PageControl1, (tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2);
          app.ProcessMessages();
        }
    }
    Click(control);
    app.ProcessMessages();
  }

  bool Closed() const { return !form->Visible() && app.Terminated(); }

  TTempFolder folder{"setuva 设置"};
  THeadlessBackend backend;
  TApplication app{backend};
  TFakeServices fakes;
  std::unique_ptr<TForm1> form;
  std::vector<std::string> boxes;
};
