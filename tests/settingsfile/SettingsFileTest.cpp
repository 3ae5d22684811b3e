// The settings file between the two programs that share it: what the settings tool saves is what
// the kiosk browser reads, and the sample file an installation ships holds every key.
#include "tests/browser/MainWindowFixture.h"

#include <fstream>
#include <functional>
#include <sstream>

#include "platform/ui/TMessageForm.h"
#include "settings/TForm1.h"
#include "settingsfile/SettingsKeys.h"

namespace {

// The settings file as an installation ships it, before the placeholders are replaced.
std::string SampleFile() {
  std::string file = "[Common]\r\n";
  for (const TSettingKey& key : kSettingKeys) file += std::string(key.Name) + "=" + std::string(key.Sample) + "\r\n";
  return file;
}

// The kiosk browser's fixture, with the settings tool installed beside it in the same folder.
class SettingsFileTest : public MainWindowTest {
protected:
  // The settings tool loads the file, the operator's values go into its controls, and Save writes
  // them; its confirmation is answered.
  void SaveWithSetuva(const std::function<void(TForm1&)>& enter) {
    fakes.Processes->ExePath = folder.Path() + "Setuva";
    {
      TForm1 setuva(nullptr);
      enter(setuva);
      backend.OnIdle([this] {
        auto* box = dynamic_cast<TMessageForm*>(app.ModalForm());
        ASSERT_NE(box, nullptr) << "the save did not confirm";
        backend.Click(*box->ButtonFor(mrOk), 5, 5);
      });
      EXPECT_TRUE(setuva.SaveSettings());
    }
    fakes.Processes->ExePath = folder.Path() + "Tovira";
  }
};

} // namespace

// The operator changes every setting of the file as installed: each flag the other way, so none
// reads right by chance, the time and the idle minutes as typed.
TEST_F(SettingsFileTest, WhatTheSettingsToolSavesTheBrowserReads) {
  folder.Write("Tovira.dat", SampleFile());
  SaveWithSetuva([](TForm1& f) {
    f.edtHomepage.SetText("http://kiosk.example/start?a=1&b=首页");
    f.chkShut.SetChecked(true);
    f.medtShutTime.SetText("8:30");
    f.edtPass.SetText("密码 = pass");
    f.chkAutoStart.SetChecked(true);
    f.chkAutoRet.SetChecked(false);
    f.edtIdleMin.SetText("0x1E");
    f.chkShowExit.SetChecked(false);
    f.chkShowVnd.SetChecked(false);
    f.edtVendor.SetText("开发商");
    f.edtVendorURL.SetText("http://vendor.example/");
    f.edtSoftSite.SetText("产品网站");
    f.edtSiteURL.SetText("http://help.example/");
  });

  Start();
  EXPECT_EQ(form->Homepage, "http://kiosk.example/start?a=1&b=首页");
  EXPECT_TRUE(form->ShutdownAuto);
  EXPECT_EQ(form->ShutdownTime, "8:30") << "the blank the time field puts first is trimmed";
  EXPECT_EQ(form->ExitPassword, "密码 = pass");
  EXPECT_TRUE(form->AutoStart);
  EXPECT_FALSE(form->IdleAutoHomepage);
  EXPECT_EQ(form->IdleMinutes, 30);
  EXPECT_FALSE(form->ShowExitButton);
  EXPECT_FALSE(form->ShowVendorSite);
  EXPECT_EQ(form->VendorName, "开发商");
  EXPECT_EQ(form->VendorURL, "http://vendor.example/");
  EXPECT_EQ(form->SoftSite, "产品网站");
  EXPECT_EQ(form->SoftSiteURL, "http://help.example/");
}

// Each flag alone is saved on: the browser reads that one on and every other off, so no two flags
// are crossed on either side.
TEST_F(SettingsFileTest, EachFlagArrivesAsItself) {
  const struct {
    const char* key;
    TCheckBox TForm1::*control;
    bool TfrmMain::*member;
  } flags[] = {
      {"ShutdownAuto", &TForm1::chkShut, &TfrmMain::ShutdownAuto},
      {"AutoStart", &TForm1::chkAutoStart, &TfrmMain::AutoStart},
      {"IdleAutoHomepage", &TForm1::chkAutoRet, &TfrmMain::IdleAutoHomepage},
      {"ShowExitButton", &TForm1::chkShowExit, &TfrmMain::ShowExitButton},
      {"ShowVendorSite", &TForm1::chkShowVnd, &TfrmMain::ShowVendorSite},
  };
  for (const auto& on : flags) {
    folder.Write("Tovira.dat", SampleFile());
    SaveWithSetuva([&](TForm1& f) {
      for (const auto& flag : flags) (f.*flag.control).SetChecked(&flag == &on);
    });
    TfrmMain tovira(nullptr);
    for (const auto& flag : flags)
      EXPECT_EQ(tovira.*flag.member, &flag == &on) << flag.key << " with " << on.key << " on";
  }
}

// The install writes the sample file with its placeholders replaced; it lists the keys as the
// table does, so a key added to the table is shipped too.
TEST(SampleSettingsFile, HoldsEveryKeyOfTheTableInItsOrderWithItsSampleValue) {
  std::ifstream in(TOVIRA_SAMPLE_SETTINGS, std::ios::binary);
  ASSERT_TRUE(in) << TOVIRA_SAMPLE_SETTINGS;
  std::stringstream file;
  file << in.rdbuf();
  EXPECT_EQ(file.str(), SampleFile());
}
