// The settings form as the operator uses it: what it shows from the settings file, what a save
// writes, when closing asks, the time field and the tips.
#include "SettingsFixture.h"

#include <sys/stat.h>

#include <map>
#include <optional>

namespace {

using TShown = std::map<std::string, std::string>;

// The keys in the file's order, with the control that shows each.
TShown Shown(TForm1& f) {
  // Each check box becomes "1" or "0" so it compares with the file's text; being a std::map, the
  // result is compared key by key regardless of order.
  const auto flag = [](const TCheckBox& c) { return std::string(c.Checked() ? "1" : "0"); };
  return {{"Homepage", f.edtHomepage.Text()},          {"ShutdownAuto", flag(f.chkShut)},
          {"ShutdownTime", f.medtShutTime.EditText()}, {"ExitPassword", f.edtPass.Text()},
          {"AutoStart", flag(f.chkAutoStart)},         {"IdleAutoHomepage", flag(f.chkAutoRet)},
          {"IdleMinutes", f.edtIdleMin.Text()},        {"ShowExitButton", flag(f.chkShowExit)},
          {"ShowVendorSite", flag(f.chkShowVnd)},      {"VendorName", f.edtVendor.Text()},
          {"VendorURL", f.edtVendorURL.Text()},        {"SoftSite", f.edtSoftSite.Text()},
          {"SoftSiteURL", f.edtSiteURL.Text()},        {"AutoKeyboard", flag(f.chkAutoKeyboard)},
          {"IdleClearData", flag(f.chkIdleClear)}};
}

// What the form shows with no settings to read, with some values replaced.
TShown Initial(const TShown& changes = {}) {
  // With no settings to read, the time field shows its empty mask, "__:__", and the idle minutes
  // show 10.
  TShown shown = {{"Homepage", TForm1::DefaultHomepage()},
                  {"ShutdownAuto", "0"},
                  {"ShutdownTime", "__:__"},
                  {"ExitPassword", ""},
                  {"AutoStart", "0"},
                  {"IdleAutoHomepage", "0"},
                  {"IdleMinutes", "10"},
                  {"ShowExitButton", "0"},
                  {"ShowVendorSite", "0"},
                  {"VendorName", ""},
                  {"VendorURL", ""},
                  {"SoftSite", ""},
                  {"SoftSiteURL", ""},
                  {"AutoKeyboard", "0"},
                  {"IdleClearData", "0"}};
  // Changes overwrite defaults by key; a key not among the defaults would be added, and the
  // comparison would then fail on it.
  for (const auto& [key, value] : changes) shown[key] = value;
  return shown;
}

// Both are a box's text and caption joined by " | ", as the fixture logs them: the first is the
// question asked on closing with unsaved edits, the second the box after a successful save.
constexpr const char* kAsk = "相关设置已被更改过,是否要保存? | Quillo触摸浏览器助手";
constexpr const char* kSaved = "相关设置已保存成功! | Quillo触摸浏览器助手";

// Every key, not in the order the form writes them, among lines the form does not know.
constexpr const char* kFullFile = "; written by hand\r\n"
                                  "[Common]\r\n"
                                  "VendorName=技术支持\r\n"
                                  "Homepage=http://kiosk.example/start?a=1\r\n"
                                  "ShutdownAuto=1\r\n"
                                  "ShutdownTime= 8:30\r\n"
                                  "ExitPassword=密码 pass\r\n"
                                  "AutoStart=0\r\n"
                                  "Theme=blue\r\n"
                                  "IdleAutoHomepage=1\r\n"
                                  "IdleMinutes=abc\r\n"
                                  "ShowExitButton=1\r\n"
                                  "ShowVendorSite=0\r\n"
                                  "VendorURL=http://vendor.example/\r\n"
                                  "SoftSite=使用帮助\r\n"
                                  "SoftSiteURL=http://help.example/\r\n"
                                  "IdleClearData=0\r\n"
                                  "AutoKeyboard=1\r\n"
                                  "[Other]\r\n"
                                  "Homepage=elsewhere\r\n";

} // namespace

TEST_F(SettingsTest, EveryKeyIsShownAndASaveWithoutEditsWritesTheSameBytes) {
  // Written whole and not through Settings, because this file starts with a comment line before
  // its section and holds a second section.
  folder.Write("Tovira.dat", kFullFile);
  Start();
  // A stored " 8:30" is shown with its blank as the mask's "_", and "abc" in IdleMinutes is shown
  // as read.
  EXPECT_EQ(Shown(*form), Initial({{"VendorName", "技术支持"},
                                   {"Homepage", "http://kiosk.example/start?a=1"},
                                   {"ShutdownAuto", "1"},
                                   {"ShutdownTime", "_8:30"},
                                   {"ExitPassword", "密码 pass"},
                                   {"IdleAutoHomepage", "1"},
                                   {"IdleMinutes", "abc"},
                                   {"ShowExitButton", "1"},
                                   {"VendorURL", "http://vendor.example/"},
                                   {"SoftSite", "使用帮助"},
                                   {"SoftSiteURL", "http://help.example/"},
                                   {"AutoKeyboard", "1"}}));
  Act([&] { AltChar('s'); }, {Answer(mrOk)});
  EXPECT_EQ(boxes, std::vector<std::string>{kSaved});
  // Byte for byte: the comment line, the unknown Theme key, the key order and the [Other] section
  // all survive a save with no edits.
  EXPECT_EQ(File(), kFullFile);
}

TEST_F(SettingsTest, WhatTheFormShowsForFilesWithoutSomeKeys) {
  const std::string home = TForm1::DefaultHomepage();
  ASSERT_EQ(home.rfind("file://", 0), 0u) << home;
  EXPECT_NE(home.find("/welcome/index.html"), std::string::npos) << home;
  struct TCase {
    const char* what;
    std::optional<std::string> file;
    TShown shown;
  } cases[] = {
      {"no file", std::nullopt, Initial()},
      {"a Common section without keys", "[Common]\r\n\r\n[Other]\r\nIdleMinutes=3\r\n", Initial()},
      {"another section only", "[Other]\r\nIdleMinutes=3\r\n", Initial()},
      {"without IdleMinutes and Homepage", "[Common]\r\nVendorName=x\r\n",
       Initial({{"VendorName", "x"}, {"IdleMinutes", "0"}})},
      {"flags as numbers and words", "[Common]\r\nShutdownAuto=5\r\nAutoStart=true\r\nShowExitButton=0x1\r\n",
       Initial({{"ShutdownAuto", "1"}, {"IdleMinutes", "0"}, {"ShowExitButton", "1"}})},
      {"the visitor's flags", "[Common]\r\nAutoKeyboard=2\r\nIdleClearData=1\r\n",
       Initial({{"AutoKeyboard", "1"}, {"IdleClearData", "1"}, {"IdleMinutes", "0"}})},
      {"a blank time, trimmed to its colon", "[Common]\r\nShutdownTime=  :  \r\n", Initial({{"IdleMinutes", "0"}})},
      {"letters for a time", "[Common]\r\nShutdownTime=ab:cd\r\n", Initial({{"IdleMinutes", "0"}})},
      {"a time without its leading blank", "[Common]\r\nShutdownTime=8:30\r\n",
       Initial({{"IdleMinutes", "0"}, {"ShutdownTime", "_8:30"}})},
  };
  // IdleMinutes shows 10 when the Common section is absent or has no keys, but 0 once it holds
  // some other key. Flags 5, 0x1 and 2 show ticked while true does not; a blank or lettered time
  // shows the empty mask, and 8:30 shows as "_8:30".
  for (const TCase& c : cases) {
    // Removed before each case so the cases without a file really have none; the form below is
    // built without being shown, so what it shows comes from construction alone.
    std::remove(folder.Path("Tovira.dat").c_str());
    if (c.file) folder.Write("Tovira.dat", *c.file);
    TForm1 f(nullptr);
    EXPECT_EQ(Shown(f), c.shown) << c.what;
  }
}

// A save writes every key; what the form could not show is written back as it was read. (The
// file keeps the blanks after a replaced key's "=".)
TEST_F(SettingsTest, ASaveWritesEachKeyInItsStoredForm) {
  struct TCase {
    const char* line;
    const char* written;
  } cases[] = {
      {"ShowExitButton=5", "ShowExitButton=1"},           {"ShowVendorSite=true", "ShowVendorSite=0"},
      {"ShutdownTime=8:30", "ShutdownTime= 8:30"},        {"ShutdownTime=  :  ", "ShutdownTime=  :"},
      {"ShutdownTime=ab:cd", "ShutdownTime=ab:cd"},       {"IdleMinutes= 07 ", "IdleMinutes= 07"},
      {"VendorName=\"技术支持\"", "VendorName=技术支持"}, {"AutoKeyboard=7", "AutoKeyboard=1"},
      {"IdleClearData=yes", "IdleClearData=0"},
  };
  for (const TCase& c : cases) {
    // Settings prepends the [Common] header and Start builds a new form each round, so every case
    // reads its own one-line file.
    Settings(std::string(c.line) + "\r\n");
    Start();
    Act([&] { AltChar('s'); }, {Answer(mrOk)});
    // The header [Common] with its line end is 10 characters, so searching from position 10 finds
    // the end of the first key line; the substring is the header plus that line, which must hold
    // the case's key in its written form.
    EXPECT_EQ(File().substr(0, File().find("\r\n", 10) + 2), "[Common]\r\n" + std::string(c.written) + "\r\n")
        << c.line;
    // Keys absent from the file are written too; AutoKeyboard is checked only for its presence
    // because one case holds it with its own value.
    EXPECT_NE(File().find("\r\nIdleAutoHomepage=0\r\n"), std::string::npos) << "missing keys are added";
    EXPECT_NE(File().find("\r\nAutoKeyboard="), std::string::npos) << "missing keys are added";
  }
}

TEST_F(SettingsTest, ASaveWithoutTheFileOrItsKeysWritesNothingSaysWhereItLookedAndKeepsTheEdits) {
  struct TCase {
    const char* what;
    std::optional<std::string> file;
  } cases[] = {{"no file", std::nullopt}, {"an empty Common section", "[Common]\r\n"}};
  for (const TCase& c : cases) {
    // The fixture's box log lives across the cases, so it is emptied first.
    boxes.clear();
    std::remove(folder.Path("Tovira.dat").c_str());
    if (c.file) folder.Write("Tovira.dat", *c.file);
    Start();
    Touch(form->edtVendor);
    Type("新的");
    Act([&] { AltChar('s'); }, {Answer(mrOk)});
    ASSERT_EQ(boxes.size(), 1u) << c.what;
    EXPECT_NE(boxes[0].find("没有保存任何设置"), std::string::npos) << boxes[0];
    // The box names where it looked: the folder path with the file name in lower case.
    EXPECT_NE(boxes[0].find(folder.Path("tovira.dat")), std::string::npos) << boxes[0];
    // With no file there must still be none afterwards; with the empty section the file keeps its
    // bytes.
    EXPECT_EQ(folder.Exists("Tovira.dat") ? std::optional(File()) : std::nullopt, c.file) << c.what;
    // The edit stays counted as unsaved, both by the form's flag and by the field's modified mark.
    EXPECT_TRUE(form->FChanged) << c.what;
    EXPECT_TRUE(form->edtVendor.Modified()) << c.what;
  }
}

// ---- Closing ----

struct TCloseCase {
  const char* what;
  // Takes the base fixture so a plain function pointer fits here; the CloseTest statics cast it
  // back.
  void (*edit)(SettingsTest&);
  // Modal results to answer with, in the order the boxes come up.
  std::vector<int> answers;
  std::vector<std::string> boxes;
  const char* written; // a line the file holds afterwards, or null for the file unchanged
  // Whether the form is closed after the close click; a case left open is closed once more
  // afterwards.
  bool closed;
};

// Makes googletest print a case by its description instead of its bytes.
void PrintTo(const TCloseCase& c, std::ostream* os) { *os << c.what; }

class CloseTest : public SettingsTest, public ::testing::WithParamInterface<TCloseCase> {
public:
  // Settings adds the [Common] header; the unchanged-file check compares against that header plus
  // these lines.
  static constexpr const char* kFile = "Homepage=http://kiosk.example/\r\nShutdownTime=18:00\r\nIdleMinutes=5\r\n";
  // The operator's edits, each as the operator makes them.
  static void Nothing(SettingsTest&) {}
  // The cast is valid because each of these is called with *this of a running CloseTest.
  static void ToggleChecks(SettingsTest& t) { static_cast<CloseTest&>(t).DoToggleChecks(); }
  static void TypeHome(SettingsTest& t) { static_cast<CloseTest&>(t).TypeInto(Form(t).edtHomepage, "x"); }
  static void TypeVendor(SettingsTest& t) { static_cast<CloseTest&>(t).TypeInto(Form(t).edtVendor, "技术"); }
  static void TypeAndDelete(SettingsTest& t) { static_cast<CloseTest&>(t).DoTypeAndDelete(); }
  static void TypeTime(SettingsTest& t) { static_cast<CloseTest&>(t).DoTypeTime(); }
  static void EditAndSave(SettingsTest& t) { static_cast<CloseTest&>(t).DoEditAndSave(); }
  static void ReadOnlyFile(SettingsTest& t) { static_cast<CloseTest&>(t).DoReadOnly(); }

private:
  static TForm1& Form(SettingsTest& t) { return *static_cast<CloseTest&>(t).form; }
  // End puts the typed text after what the field already holds, so the typed text is appended.
  void TypeInto(TWinControl& field, const std::string& text) {
    Touch(field);
    Key(VK_END);
    Type(text);
    app.ProcessMessages();
  }
  // Touch clicks each box on its own page; the space bar then toggles chkShowVnd once more, so the
  // edits are to check boxes alone.
  void DoToggleChecks() {
    Touch(form->chkShut);
    Touch(form->chkShowVnd);
    Key(VK_SPACE);
    app.ProcessMessages();
  }
  // Tab goes from chkShut into the time field, which the keyboard selects whole, so 1930 replaces
  // it and saves as 19:30.
  void DoTypeTime() {
    Touch(form->chkShut);
    Key(VK_TAB);
    Type("1930");
    app.ProcessMessages();
  }
  // The typed z is deleted again, leaving the password as it was, yet the case still expects the
  // question.
  void DoTypeAndDelete() {
    TypeInto(form->edtPass, "z");
    Key(VK_BACK);
    app.ProcessMessages();
  }
  // IdleMinutes 5 with 0 appended saves as 50; the saved box is logged here, so the later close
  // asks nothing and the log holds only that box.
  void DoEditAndSave() {
    TypeInto(form->edtIdleMin, "0");
    Act([&] { AltChar('s'); }, {Answer(mrOk)});
  }
  // The edit comes before the file is made read-only, so the save answered Yes on closing cannot
  // write: only the question is logged, the file keeps its bytes and the form stays open.
  void DoReadOnly() {
    TypeInto(form->edtIdleMin, "0");
    chmod(folder.Path("Tovira.dat").c_str(), 0444);
  }
};

TEST_P(CloseTest, ClosingAsksOnlyAboutEditsOfTextFields) {
  const TCloseCase& c = GetParam();
  Settings(kFile);
  Start();
  c.edit(*this);
  std::vector<std::function<void()>> steps;
  for (int answer : c.answers) steps.push_back(Answer(answer));
  Act([&] { Click(form->CloseImage); }, steps);
  EXPECT_EQ(boxes, c.boxes);
  if (c.written) {
    // Line ends on both sides keep a longer line from matching.
    EXPECT_NE(File().find(std::string("\r\n") + c.written + "\r\n"), std::string::npos) << File();
  } else {
    EXPECT_EQ(File(), std::string("[Common]\r\n") + kFile);
  }
  EXPECT_EQ(Closed(), c.closed);
  if (c.closed) return;

  // Still open after a failed save: the next close asks again.
  boxes.clear();
  // Write permission is restored so the second attempt, through the cbClose button this time, can
  // save; the edit is still pending, so it asks again.
  chmod(folder.Path("Tovira.dat").c_str(), 0644);
  Act([&] { Click(form->cbClose); }, {Answer(mrYes), Answer(mrOk)});
  EXPECT_EQ(boxes, (std::vector<std::string>{kAsk, kSaved}));
  EXPECT_TRUE(Closed());
}

INSTANTIATE_TEST_SUITE_P(
    Edits, CloseTest,
    ::testing::Values(
        TCloseCase{"untouched", CloseTest::Nothing, {}, {}, nullptr, true},
        TCloseCase{"only check boxes toggled", CloseTest::ToggleChecks, {}, {}, nullptr, true},
        TCloseCase{"typed, answered no", CloseTest::TypeHome, {mrNo}, {kAsk}, nullptr, true},
        TCloseCase{"typed on the second page, answered yes",
                   CloseTest::TypeVendor,
                   {mrYes, mrOk},
                   {kAsk, kSaved},
                   "VendorName=技术",
                   true},
        TCloseCase{"typed and deleted again", CloseTest::TypeAndDelete, {mrNo}, {kAsk}, nullptr, true},
        TCloseCase{
            "time typed, answered yes", CloseTest::TypeTime, {mrYes, mrOk}, {kAsk, kSaved}, "ShutdownTime=19:30", true},
        TCloseCase{"saved, then closed", CloseTest::EditAndSave, {}, {kSaved}, "IdleMinutes=50", true},
        TCloseCase{"a read-only file, answered yes", CloseTest::ReadOnlyFile, {mrYes}, {kAsk}, nullptr, false}),
    [](const auto& info) {
      // Only letters and digits are kept for the test's name, so "typed, answered no" becomes
      // typedansweredno; the cast to unsigned char keeps isalnum defined for bytes above 127.
      std::string name;
      for (const char* p = info.param.what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      return name;
    });

// ---- Keys, the time field and the tips ----

TEST_F(SettingsTest, EnterInAFieldAndAltSAnywhereSave) {
  Settings("Homepage=http://a.example/\r\nIdleMinutes=5\r\n");
  Start();
  Touch(form->edtHomepage);
  Key(VK_END);
  Type("b");
  // Enter in the field saves, with the b appended after End.
  Act([&] { Key(VK_RETURN); }, {Answer(mrOk)});
  EXPECT_NE(File().find("\r\nHomepage=http://a.example/b\r\n"), std::string::npos) << File();

  // Alt+S from a check box, and from a field, which takes no "s" from it.
  for (TWinControl* from :
       {static_cast<TWinControl*>(&form->chkAutoRet), static_cast<TWinControl*>(&form->edtVendor)}) {
    Touch(*from);
    Act([&] { AltChar('s'); }, {Answer(mrOk)});
  }
  // Three saved boxes in all: the Enter save and one Alt+S from each control.
  EXPECT_EQ(boxes, (std::vector<std::string>{kSaved, kSaved, kSaved}));
  // Alt+S in the vendor field saved without putting an s into it, so both the field and the
  // written key stay empty.
  EXPECT_EQ(form->edtVendor.Text(), "");
  EXPECT_NE(File().find("\r\nVendorName=\r\n"), std::string::npos) << File();
}

// The visitor's group comes after the vendor group: the operator tabs from the last vendor field
// to its two check boxes, each showing its tip, and ticks them with the space bar.
TEST_F(SettingsTest, TheVisitorFlagsFollowTheVendorGroupAndSave) {
  Settings("AutoKeyboard=0\r\n");
  Start();
  // Each key is followed by message processing so focus and tip changes settle before the next
  // check.
  const auto press = [&](uint16_t vk) {
    Key(vk);
    app.ProcessMessages();
  };
  // Starts from the last vendor field; two Tabs pass chkShowVnd and reach chkAutoKeyboard.
  Touch(form->edtSiteURL);
  press(VK_TAB);
  ASSERT_TRUE(form->chkShowVnd.Focused());
  press(VK_TAB);
  ASSERT_TRUE(form->chkAutoKeyboard.Focused());
  EXPECT_EQ(form->mmoTips.Text(), "选择后，访客触摸网页中的输入框时自动打开屏幕键盘，离开输入框后自动关闭");
  // The file holds AutoKeyboard=0 and no IdleClearData, so the two spaces turn both flags to 1.
  press(VK_SPACE);
  press(VK_TAB);
  ASSERT_TRUE(form->chkIdleClear.Focused());
  EXPECT_EQ(form->mmoTips.Text(), "选择后，空闲返回首页时清除上一位访客的浏览记录、登录信息和缓存");
  press(VK_SPACE);
  Act([&] { AltChar('s'); }, {Answer(mrOk)});
  EXPECT_NE(File().find("\r\nAutoKeyboard=1\r\n"), std::string::npos) << File();
  EXPECT_NE(File().find("\r\nIdleClearData=1\r\n"), std::string::npos) << File();
}

TEST_F(SettingsTest, TheTimeFieldStoresWhatWasEnteredRightAligned) {
  struct TCase {
    const char* typed;
    const char* written;
  } cases[] = {{"1800", "18:00"}, {" 830", " 8:30"}, {"0905", "09:05"}};
  // A typed blank is kept as a blank, giving " 8:30", and a leading zero is kept, giving 09:05.
  for (const TCase& c : cases) {
    // Each round rewrites the file, empties the log and builds a new form.
    Settings("ShutdownTime=23:59\r\n");
    boxes.clear();
    Start();
    // By the keyboard, which selects the whole field.
    Touch(form->chkShut);
    Key(VK_TAB);
    Type(c.typed);
    // Leaving the field with a complete time brings up no box, so no steps are queued.
    Act([&] { Key(VK_TAB); });
    Act([&] { AltChar('s'); }, {Answer(mrOk)});
    EXPECT_NE(File().find(std::string("\r\nShutdownTime=") + c.written + "\r\n"), std::string::npos) << File();
  }
}

TEST_F(SettingsTest, AnIncompleteTimeKeepsTheFocusUntilEscapeRestoresIt) {
  Settings("ShutdownTime=18:00\r\n");
  Start();
  Touch(form->chkShut);
  Key(VK_TAB);
  // One digit leaves the field incomplete; its edit text becomes "1_:__".
  Type("1");
  // Beeps are counted from here, so exactly one must come from leaving the incomplete field.
  const int beeps = backend.Beeps();
  Act([&] { Key(VK_TAB); }, {Answer(mrOk)});
  EXPECT_EQ(boxes, std::vector<std::string>{"Invalid input value.  Use escape key to abandon changes | "
                                            "Quillo触摸浏览器助手"});
  EXPECT_EQ(backend.Beeps() - beeps, 1);
  EXPECT_TRUE(form->medtShutTime.Focused());
  EXPECT_EQ(form->mmoTips.Text(), "定时关机时间，格式：HH：MM，如：18：00") << "the tip stays with the focus";
  EXPECT_EQ(form->medtShutTime.EditText(), "1_:__");

  // Escape brings back the stored 18:00 and clears the modified mark, so the next Tab leaves the
  // field and closing asks no question.
  Key(VK_ESCAPE);
  app.ProcessMessages();
  EXPECT_EQ(form->medtShutTime.Text(), "18:00");
  EXPECT_FALSE(form->medtShutTime.Modified());
  Key(VK_TAB);
  app.ProcessMessages();
  EXPECT_TRUE(form->cbSave.Focused());
  // Nothing was left edited: closing does not ask.
  Act([&] { Click(form->CloseImage); });
  EXPECT_TRUE(Closed());
}

TEST_F(SettingsTest, TheTipsFollowTheFocus) {
  Settings("IdleMinutes=5\r\n");
  Start();
  const std::string initial = form->mmoTips.Text();
  // The first text has five lines, the first of them a heading.
  EXPECT_EQ(form->mmoTips.Lines().size(), 5u);
  EXPECT_EQ(form->mmoTips.Lines()[0], "操作提示信息!");
  struct TCase {
    TWinControl* control;
    const char* tip; // null: a tip of its own, not checked word for word
  } cases[] = {
      {&form->edtHomepage, "触摸浏览器的首页网址"},
      {&form->edtPass, "关闭浏览器的密码"},
      {&form->chkAutoStart, "选择后随系统自动启动"},
      {&form->chkShowExit, "选择后显示退出按钮"},
      {&form->chkAutoRet, "选择后空闲等待时间到了后，自动返回到首页网址"},
      {&form->edtIdleMin, "空闲等待时间，以分钟为单位"},
      {&form->chkShut, "选择后会在指定的时间进行关机，不需要人工关机"},
      {&form->medtShutTime, "定时关机时间，格式：HH：MM，如：18：00"},
      {&form->chkShowVnd, nullptr},
      {&form->edtVendor, nullptr},
      {&form->edtVendorURL, nullptr},
      {&form->edtSoftSite, nullptr},
      {&form->edtSiteURL, nullptr},
      {&form->chkAutoKeyboard, "选择后，访客触摸网页中的输入框时自动打开屏幕键盘，离开输入框后自动关闭"},
      {&form->chkIdleClear, "选择后，空闲返回首页时清除上一位访客的浏览记录、登录信息和缓存"},
  };
  // Each control's tip is collected so that duplicates can be found at the end.
  std::vector<std::string> seen;
  for (const TCase& c : cases) {
    Touch(*c.control);
    if (c.tip) {
      EXPECT_EQ(form->mmoTips.Text(), c.tip) << c.control->Name();
    }
    EXPECT_NE(form->mmoTips.Text(), initial) << c.control->Name();
    seen.push_back(form->mmoTips.Text());
    // The focus on the Save button brings the first text back.
    form->cbSave.SetFocus();
    EXPECT_EQ(form->mmoTips.Text(), initial) << c.control->Name();
  }
  // After sorting, equal tips sit together, so std::unique returns the end only if all fifteen
  // differ.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << "every control has a tip of its own";
}
