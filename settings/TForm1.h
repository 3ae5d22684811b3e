#pragma once
#include <array>
#include <string>

#include "platform/ui/TBitBtn.h"
#include "platform/ui/TCheckBox.h"
#include "platform/ui/TEdit.h"
#include "platform/ui/TGroupBox.h"
#include "platform/ui/TLabel.h"
#include "platform/ui/TMaskEdit.h"
#include "platform/ui/TMemo.h"
#include "platform/ui/TPageControl.h"
#include "platform/ui/TPanel.h"
#include "platform/ui/TTabSheet.h"
#include "settings/TNeoForm.h"

// The operator's settings form: the thirteen settings of the kiosk's settings file on two tab
// pages, a tip for the field that has the focus, Save, and a question before unsaved edits are
// lost. The file lies beside the program; the form never creates it or its section.
class TForm1 : public TNeoForm {
public:
  static constexpr const char* kCaption = "Quillo触摸浏览器助手";
  static constexpr const char* kSettingsFile = "tovira.dat";

  explicit TForm1(TComponent* owner);

  // The controls, in the order they are built.
  TPanel Panel1;
  TPanel Panel3;
  TPageControl PageControl1;
  TTabSheet tsCommon;
  TGroupBox GroupBox1;
  TLabel Label12;
  TLabel Label11;
  TLabel lbl8;
  TLabel lbl1;
  TEdit edtHomepage;
  TEdit edtPass;
  TCheckBox chkAutoStart;
  TCheckBox chkShowExit;
  TGroupBox GroupBox4;
  TLabel Label8;
  TLabel Label4;
  TCheckBox chkAutoRet;
  TEdit edtIdleMin;
  TGroupBox grp1;
  TLabel lbl11;
  TLabel lbl2;
  TCheckBox chkShut;
  TMaskEdit medtShutTime;
  TTabSheet tsCustom;
  TGroupBox grp2;
  TLabel lbl3;
  TLabel lbl4;
  TLabel lbl5;
  TLabel lbl9;
  TLabel lbl10;
  TCheckBox chkShowVnd;
  TEdit edtVendor;
  TEdit edtVendorURL;
  TEdit edtSoftSite;
  TEdit edtSiteURL;
  TMemo mmoTips;
  TBitBtn cbSave;
  TBitBtn cbClose;

  // The tips memo's first text, and whether a text field was edited since the last save.
  std::string FDefaultTips;
  bool FChanged = false;

  void FormCreate(TObject* Sender);
  void LoadSettings();
  bool SaveSettings();
  void UpdateChanged();
  void cbSaveClick(TObject* Sender);
  void cbCloseClick(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);

  // The home page when the file has a Common section without it: the welcome page installed
  // beside the programs, as the kiosk browser has it.
  static std::string DefaultHomepage();
  // The settings file: tovira.dat in the program's folder, in whatever letter case it is there.
  static std::string SettingsPath();

private:
  // The eight text fields, whose edits count as changes.
  std::array<TEdit*, 8> TextFields();
  // Every setting control shows its tip while it has the focus (the handlers ...Enter and ...Exit).
  void ShowTip(TWinControl& control, const char* tip);
};
