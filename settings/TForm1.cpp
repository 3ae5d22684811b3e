/*
 * Builds the settings form in code. The constructor creates panels, a page control with two
 * sheets, group boxes, labels, edits, check boxes, a tips memo and two buttons, gives each its
 * place and tab order, and ties the settings fields to tips. Only then does it end loading and
 * raise OnCreate, which loads the settings file. Reading and saving walk kSettingKeys and
 * kSettingControls side by side, index for index, an order checked at compile time. Edits count as
 * changes through their Modified flags, gathered at save and on close, where FormCloseQuery offers
 * to save.
 */
#include "settings/TForm1.h"

#include <array>
#include <exception>
#include <functional>
#include <utility>

#include "artwork/Artwork.h"
#include "platform/ini/TIniFile.h"
#include "platform/sys/FileUri.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Dialogs.h"
#include "settingsfile/SettingsKeys.h"

namespace {

// Pale green for the read-only tips memo.
constexpr TColor clMoneyGreen = RGB(192, 220, 192);

constexpr const char* kSaved = "相关设置已保存成功!";
constexpr const char* kAskSave = "相关设置已被更改过,是否要保存?";
constexpr const char* kNothingSaved = "没有找到设置文件，或设置文件中没有设置项，没有保存任何设置：";

// These helpers set what a form file would: name, geometry, tab order and caption.
void Bevelled(TPanel& panel, const char* name, TAlign align, int tabOrder) {
  panel.SetName(name);
  panel.SetBevelOuter(bvRaised);
  panel.SetCaption("");
  panel.SetAlign(align);
  panel.SetTabOrder(tabOrder);
}

void Pages(TPageControl& pages, int height) {
  pages.SetName("PageControl1");
  pages.SetHeight(height);
  pages.SetAlign(alTop);
  pages.SetTabStop(true);
  pages.SetTabOrder(0);
}

void Page(TTabSheet& page, const char* name, const char* caption) {
  page.SetName(name);
  page.SetCaption(caption);
}

void Group(TGroupBox& group, const char* name, const char* caption, int left, int top, int width, int height,
           int tabOrder) {
  group.SetName(name);
  group.SetCaption(caption);
  group.SetBounds(left, top, width, height);
  group.SetTabOrder(tabOrder);
}

void Label(TLabel& label, const char* name, int left, int top, const char* caption) {
  label.SetName(name);
  // A label keeps its size and only moves.
  label.SetBounds(left, top, label.Width(), label.Height());
  label.SetCaption(caption);
}

TEdit& Edit(TEdit& edit, const char* name, int left, int top, int width, int height, int tabOrder) {
  edit.SetName(name);
  edit.SetBounds(left, top, width, height);
  edit.SetTabOrder(tabOrder);
  return edit;
}

void Check(TCheckBox& check, const char* name, int left, int top, int width, int height, int tabOrder,
           const char* caption) {
  check.SetName(name);
  check.SetBounds(left, top, width, height);
  check.SetTabOrder(tabOrder);
  check.SetCaption(caption);
}

void Tips(TMemo& memo, int height, int tabOrder) {
  memo.SetName("mmoTips");
  memo.SetHeight(height);
  memo.SetAlign(alTop);
  memo.SetColor(clMoneyGreen);
  memo.SetReadOnly(true);
  memo.SetTabOrder(tabOrder);
  memo.SetLines({"操作提示信息!", "本软件只是用于提供界面进行参数设置。", "", "Quillo触摸浏览器由 Tovira 项目开发。",
                 "项目主页：随程序安装的欢迎页 welcome/index.html"});
}

// The control that shows one key of the settings file: an edit for a text, or for an integer
// shown as typed, and a check box for a flag. A text that the file lacks is empty unless Missing
// gives it a value; an integer it lacks shows 0.
struct TSettingControl {
  // Each constructor sets one of the three control pointers, and at most Missing besides.
  TEdit TForm1::*Edit = nullptr;
  TMaskEdit TForm1::*MaskEdit = nullptr;
  TCheckBox TForm1::*Check = nullptr;
  std::string (*Missing)() = nullptr;

  constexpr TSettingControl(TEdit TForm1::*edit, std::string (*missing)() = nullptr) : Edit(edit), Missing(missing) {}
  constexpr TSettingControl(TMaskEdit TForm1::*edit) : MaskEdit(edit) {}
  constexpr TSettingControl(TCheckBox TForm1::*check) : Check(check) {}

  // A mask edit is handled through its TEdit base, so both kinds are read and written alike; a
  // check box gives nullptr.
  TEdit* EditIn(TForm1& form) const { return Edit ? &(form.*Edit) : MaskEdit ? &(form.*MaskEdit) : nullptr; }
  std::string MissingText(TSettingKind kind) const {
    // An integer the file lacks reads as 0; a text reads as Missing's value (the default homepage
    // for the first entry) or as empty.
    return kind == TSettingKind::Integer ? "0" : Missing ? Missing() : "";
  }
  // True when a check box stands for a flag, or an edit for a text or an integer.
  constexpr bool Holds(TSettingKind kind) const { return (Check != nullptr) == (kind == TSettingKind::Flag); }
};

// Where each key of the settings file is shown, in the order of the key table.
constexpr auto kSettingControls = std::to_array<TSettingControl>({
    {&TForm1::edtHomepage, &TForm1::DefaultHomepage},
    &TForm1::chkShut,
    &TForm1::medtShutTime,
    &TForm1::edtPass,
    &TForm1::chkAutoStart,
    &TForm1::chkAutoRet,
    &TForm1::edtIdleMin,
    &TForm1::chkShowExit,
    &TForm1::chkShowVnd,
    &TForm1::edtVendor,
    &TForm1::edtVendorURL,
    &TForm1::edtSoftSite,
    &TForm1::edtSiteURL,
});

static_assert(MatchesSettingKeys(kSettingControls),
              "each key of the settings table needs its control here, in the table's order: an "
              "edit for a text or an integer, a check box for a flag");

TBitBtn& Button(TBitBtn& button, const char* name, int left, int top, int width, int height, int tabOrder,
                const char* caption, TNotifyEvent onClick) {
  button.SetName(name);
  button.SetBounds(left, top, width, height);
  button.SetTabOrder(tabOrder);
  button.SetCaption(caption);
  // The glyph is looked up by the form's and the button's name, for example "Form1.cbSave".
  button.SetGlyph(Artwork::Get(std::string("Form1.") + name));
  button.OnClick = std::move(onClick);
  return button;
}

} // namespace

// Each control is given its parent here; Panel1 hangs on the form itself.
TForm1::TForm1(TComponent* owner)
    : TNeoForm(owner), Panel1(this), Panel3(&Panel1), PageControl1(&Panel3), tsCommon(&PageControl1),
      GroupBox1(&tsCommon), Label12(&GroupBox1), Label11(&GroupBox1), lbl8(&GroupBox1), lbl1(&GroupBox1),
      edtHomepage(&GroupBox1), edtPass(&GroupBox1), chkAutoStart(&GroupBox1), chkShowExit(&GroupBox1),
      GroupBox4(&tsCommon), Label8(&GroupBox4), Label4(&GroupBox4), chkAutoRet(&GroupBox4), edtIdleMin(&GroupBox4),
      grp1(&tsCommon), lbl11(&grp1), lbl2(&grp1), chkShut(&grp1), medtShutTime(&grp1), tsCustom(&PageControl1),
      grp2(&tsCustom), lbl3(&grp2), lbl4(&grp2), lbl5(&grp2), lbl9(&grp2), lbl10(&grp2), chkShowVnd(&grp2),
      edtVendor(&grp2), edtVendorURL(&grp2), edtSoftSite(&grp2), edtSiteURL(&grp2), mmoTips(&Panel3), cbSave(&Panel3),
      cbClose(&Panel3) {
  SetName("Form1");
  SetCaption(kCaption);
  SetBorderIcons(biSystemMenu | biMinimize);
  SetPosition(poDesktopCenter);
  Font().SetName("宋体");
  Font().SetHeight(13);
  SetClientWidth(602);
  SetClientHeight(444);

  Bevelled(Panel1, "Panel1", alClient, 0);
  Bevelled(Panel3, "Panel3", alClient, 0);
  // The page control and the tips memo below it are both top-aligned on Panel3; because it is
  // created first, the page control comes first and sits above.
  Pages(PageControl1, 270);
  Page(tsCommon, "tsCommon", "常规设置");
  Group(GroupBox1, "GroupBox1", "基本设置", 8, 4, 533, 122, 0);
  Label(Label12, "Label12", 24, 19, "首页网址:");
  Label(Label11, "Label11", 24, 45, "关闭浏览器密码:");
  Label(lbl8, "lbl8", 24, 72, "随系统自动启动:");
  Label(lbl1, "lbl1", 24, 97, "是否显示退出按钮:");
  // The default homepage shows until LoadSettings finds the settings section.
  Edit(edtHomepage, "edtHomepage", 152, 16, 364, 21, 0).SetText(DefaultHomepage());
  Edit(edtPass, "edtPass", 152, 41, 364, 21, 1).SetPasswordChar('*');
  Check(chkAutoStart, "chkAutoStart", 152, 70, 97, 17, 3, "自动启动");
  Check(chkShowExit, "chkShowExit", 152, 95, 97, 17, 2, "显示退出按钮");
  Group(GroupBox4, "GroupBox4", "空闲返回首页设置", 8, 134, 533, 43, 1);
  Label(Label8, "Label8", 24, 19, "空闲是否自动返回:");
  Label(Label4, "Label4", 279, 19, "空闲等待时间(分钟):");
  Check(chkAutoRet, "chkAutoRet", 152, 17, 97, 17, 0, "自动返回首页");
  // A starting value; LoadSettings replaces it whenever the file has the settings section.
  Edit(edtIdleMin, "edtIdleMin", 410, 16, 106, 21, 1).SetText("10");
  Group(grp1, "grp1", "定时关机设置", 8, 192, 533, 41, 2);
  Label(lbl11, "lbl11", 24, 19, "是否定时关机");
  Label(lbl2, "lbl2", 279, 19, "定时关机时间(时:分):");
  Check(chkShut, "chkShut", 152, 16, 97, 17, 0, "定时关机");
  Edit(medtShutTime, "medtShutTime", 410, 14, 105, 22, 1);
  Page(tsCustom, "tsCustom", "个性设置");
  Group(grp2, "grp2", "开发商与产品网站", 8, 6, 533, 147, 0);
  Label(lbl3, "lbl3", 24, 19, "是否显示名称与网站:");
  Label(lbl4, "lbl4", 24, 44, "开发商名称:");
  Label(lbl5, "lbl5", 24, 70, "开发商点击打开URL:");
  Label(lbl9, "lbl9", 24, 96, "软件产品网站:");
  Label(lbl10, "lbl10", 24, 122, "网站点击打开URL:");
  Check(chkShowVnd, "chkShowVnd", 152, 20, 246, 17, 4, "显示开发商名称与产品网站");
  Edit(edtVendor, "edtVendor", 152, 40, 364, 21, 0);
  Edit(edtVendorURL, "edtVendorURL", 152, 66, 364, 21, 1);
  Edit(edtSoftSite, "edtSoftSite", 152, 92, 364, 21, 2);
  Edit(edtSiteURL, "edtSiteURL", 152, 118, 364, 21, 3);
  Tips(mmoTips, 65, 3);
  Button(cbSave, "cbSave", 299, 347, 81, 26, 1, "保存(&S)", std::bind_front(&TForm1::cbSaveClick, this))
      .SetDefault(true);
  Button(cbClose, "cbClose", 447, 347, 81, 26, 2, "关闭", std::bind_front(&TForm1::cbCloseClick, this));
  // Five characters: the HH:MM that the tip asks for.
  medtShutTime.SetEditMask("!90:00;1;_");
  medtShutTime.SetMaxLength(5);

  const std::pair<TWinControl*, const char*> tips[] = {
      {&edtHomepage, "触摸浏览器的首页网址"},
      {&edtPass, "关闭浏览器的密码"},
      {&chkAutoStart, "选择后随系统自动启动"},
      {&chkShowExit, "选择后显示退出按钮"},
      {&chkAutoRet, "选择后空闲等待时间到了后，自动返回到首页网址"},
      {&edtIdleMin, "空闲等待时间，以分钟为单位"},
      {&chkShut, "选择后会在指定的时间进行关机，不需要人工关机"},
      {&medtShutTime, "定时关机时间，格式：HH：MM，如：18：00"},
      {&chkShowVnd, "选择后在浏览器的按钮栏显示开发商名称与软件产品网站"},
      {&edtVendor, "开发商名称，可以填写您自己的公司名称"},
      {&edtVendorURL, "点击开发商名称时打开的网址，可以填写您自己的网址"},
      {&edtSoftSite, "软件产品网站的显示文字，可以填写您自己的内容"},
      {&edtSiteURL, "点击软件产品网站时打开的网址，可以填写您自己的网址"},
  };
  // Entering a control puts its tip in the memo; leaving restores the text FormCreate saved.
  for (const auto& [control, tip] : tips) ShowTip(*control, tip);

  OnCreate = std::bind_front(&TForm1::FormCreate, this);
  OnCloseQuery = std::bind_front(&TForm1::FormCloseQuery, this);
  // Layout runs once loading ends; DoCreate then calls FormCreate, so the handlers are assigned
  // first.
  EndLoading();
  DoCreate();
}

std::array<TEdit*, 8> TForm1::TextFields() {
  // The edits whose Modified flag counts as a change; the check boxes are not among them.
  return {&edtHomepage, &edtPass, &edtIdleMin, &medtShutTime, &edtSiteURL, &edtSoftSite, &edtVendor, &edtVendorURL};
}

void TForm1::ShowTip(TWinControl& control, const char* tip) {
  control.OnEnter = [this, tip](TObject*) { mmoTips.SetText(tip); };
  control.OnExit = [this](TObject*) { mmoTips.SetText(FDefaultTips); };
}

std::string TForm1::DefaultHomepage() { return FileUri(Sys().Processes->ExeFolder() + "welcome/index.html"); }

std::string TForm1::SettingsPath() { return Sys().Processes->ExeFolder() + kSettingsFile; }

void TForm1::FormCreate(TObject*) {
  // The memo's own lines are saved here, after the constructor set them, so they can come back
  // when a field loses the focus.
  FDefaultTips = mmoTips.Text();
  LoadSettings();
}

void TForm1::LoadSettings() {
  try {
    TIniFile ini(SettingsPath());
    // Without the section, nothing is read and the fields keep the constructor's values.
    if (!ini.SectionExists(kSettingsSection)) return;
    for (size_t i = 0; i < kSettingKeys.size(); ++i) {
      const TSettingKey& key = kSettingKeys[i];
      const TSettingControl& control = kSettingControls[i];
      // A key the file lacks gets false, or the control's MissingText.
      if (control.Check)
        (this->*control.Check).SetChecked(ini.ReadBool(kSettingsSection, key.Name, false));
      else
        control.EditIn(*this)->SetText(ini.ReadString(kSettingsSection, key.Name, control.MissingText(key.Kind)));
    }
  } catch (...) {
    // A file that cannot be read leaves the fields read so far; the rest keep what they had.
  }
}

// The file is never created, nor its section: a save that finds neither writes nothing and says
// so, and the edits stay unsaved.
bool TForm1::SaveSettings() {
  bool found = false;
  try {
    TIniFile ini(SettingsPath());
    found = ini.SectionExists(kSettingsSection);
    if (found) {
      for (size_t i = 0; i < kSettingKeys.size(); ++i) {
        const char* key = kSettingKeys[i].Name;
        const TSettingControl& control = kSettingControls[i];
        if (control.Check)
          ini.WriteBool(kSettingsSection, key, (this->*control.Check).Checked());
        else
          ini.WriteString(kSettingsSection, key, control.EditIn(*this)->Text());
      }
      // The file is written only after every key is set, and only when the section was there.
      ini.UpdateFile();
    }
  } catch (const std::exception&) {
    // A failure shows no message and keeps the change flags, so a close that asked to save leaves
    // the window open.
    return false;
  }
  if (!found) {
    // The message names the path that was looked for.
    MessageBox(std::string(kNothingSaved) + "\n" + SettingsPath(), CaptionText(), MB_OK | MB_ICONINFORMATION);
    return false;
  }
  MessageBox(kSaved, CaptionText(), MB_OK | MB_ICONINFORMATION);
  // Only a save that wrote clears the change state.
  FChanged = false;
  for (TEdit* edit : TextFields()) edit->SetModified(false);
  return true;
}

void TForm1::UpdateChanged() {
  // Sets the flag but never clears it; only SaveSettings does.
  for (const TEdit* edit : TextFields())
    if (edit->Modified()) FChanged = true;
}

void TForm1::cbSaveClick(TObject*) {
  UpdateChanged();
  // The result is not needed here: a failed save just leaves the changes marked.
  SaveSettings();
}

// Close goes through FormCloseQuery, like every other way of closing.
void TForm1::cbCloseClick(TObject*) { Close(); }

// Every way of closing comes here. The question cannot cancel the close; only a save that fails
// keeps the window open.
void TForm1::FormCloseQuery(TObject*, bool& CanClose) {
  UpdateChanged();
  // Nothing changed: the window closes without a question.
  if (!FChanged) return;
  // Answering No leaves CanClose true, so the window closes with the edits unsaved.
  if (MessageBox(kAskSave, CaptionText(), MB_YESNO | MB_ICONQUESTION) == IDYES) CanClose = SaveSettings();
}
