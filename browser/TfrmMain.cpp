#include "browser/TfrmMain.h"

#include <algorithm>
#include <array>
#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include <glib.h>

#include "artwork/Artwork.h"
#include "browser/BrowserButtonStyle.h"
#include "browser/TfrmExit.h"
#include "keyboard/KeyboardPlace.h"
#include "platform/TScopeGuard.h"
#include "platform/VirtualKeyCodes.h"
#include "platform/ini/TIniFile.h"
#include "platform/sys/DateUtils.h"
#include "platform/sys/FileUri.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TApplication.h"
#include "settingsfile/SettingsKeys.h"

namespace {

// The member that holds one key of the settings file: a text, an integer or a flag. A text that
// the file lacks is empty unless Missing gives it a value.
struct TSettingMember {
  std::string TfrmMain::*Text = nullptr;
  int32_t TfrmMain::*Integer = nullptr;
  bool TfrmMain::*Flag = nullptr;
  std::string (*Missing)() = nullptr;

  constexpr TSettingMember(std::string TfrmMain::*text, std::string (*missing)() = nullptr)
      : Text(text), Missing(missing) {}
  constexpr TSettingMember(int32_t TfrmMain::*integer) : Integer(integer) {}
  constexpr TSettingMember(bool TfrmMain::*flag) : Flag(flag) {}

  constexpr bool Holds(TSettingKind kind) const {
    switch (kind) {
    case TSettingKind::Text: return Text != nullptr;
    case TSettingKind::Integer: return Integer != nullptr;
    case TSettingKind::Flag: return Flag != nullptr;
    }
    return false;
  }
};

// Where each key of the settings file lands, in the order of the key table.
constexpr auto kSettingMembers = std::to_array<TSettingMember>({
    {&TfrmMain::Homepage, &TfrmMain::DefaultHomepage},
    &TfrmMain::ShutdownAuto,
    &TfrmMain::ShutdownTime,
    &TfrmMain::ExitPassword,
    &TfrmMain::AutoStart,
    &TfrmMain::IdleAutoHomepage,
    &TfrmMain::IdleMinutes,
    &TfrmMain::ShowExitButton,
    &TfrmMain::ShowVendorSite,
    &TfrmMain::VendorName,
    &TfrmMain::VendorURL,
    &TfrmMain::SoftSite,
    &TfrmMain::SoftSiteURL,
    &TfrmMain::AutoKeyboard,
    &TfrmMain::IdleClearData,
});

static_assert(MatchesSettingKeys(kSettingMembers),
              "each key of the settings table needs its member here, in the table's order: a "
              "std::string for a text, an int32_t for an integer, a bool for a flag");

void Frame(TImage& image, const char* name, int left, int top, int width, int height, TAlign align) {
  image.SetName(name);
  image.SetBounds(left, top, width, height);
  image.SetAutoSize(true);
  image.SetPicture(Artwork::Get(std::string("frmMain.") + name));
  image.SetAlign(align);
}

void Bar(TPanel& panel, int left, int top, int width, int height) {
  panel.SetName("pnl1");
  panel.SetBounds(left, top, width, height);
  panel.SetBevelOuter(bvRaised);
  panel.SetBevelWidth(1);
  panel.SetTabOrder(0);
  panel.SetAlign(alBottom);
}

void Background(TImage& image, int left, int top, int width, int height) {
  image.SetName("img1");
  image.SetBounds(left, top, width, height);
  image.SetAutoSize(true);
  image.SetPicture(Artwork::Get("frmMain.img1"));
}

TDsFancyButton& BarButton(TDsFancyButton& button, const char* name, int left, int top, int width, int height,
                          TNotifyEvent onClick) {
  button.SetName(name);
  button.SetBounds(left, top, width, height);
  ApplyBrowserButtonStyle(button, std::string("frmMain.") + name);
  button.OnClick = std::move(onClick);
  return button;
}

// The clock labels keep their distance to the bar's right and bottom edges as the bar stretches.
// The date has a black font of its own; the others take the window's.
enum TLabelFont { WindowFont, BlackFont };

TLabel& ClockLabel(TLabel& label, const char* name, int left, int top, TAlignment alignment, TLabelFont font) {
  label.SetName(name);
  if (font == BlackFont) {
    label.SetParentFont(false);
    label.Font().SetName("宋体");
    label.Font().SetHeight(13);
    label.Font().SetColor(clBlack);
  }
  label.SetBounds(left, top, label.Width(), label.Height());
  label.SetAnchors(akRight | akBottom);
  label.SetAlignment(alignment);
  label.SetAutoSize(true);
  label.SetTransparent(true);
  label.SetCaption("");
  return label;
}

void VendorLabel(TLabel& label, const char* name, int left, int top, TNotifyEvent onClick) {
  label.SetName(name);
  label.SetBounds(left, top, label.Width(), label.Height());
  label.SetAnchors(akLeft | akTop);
  label.SetTransparent(true);
  label.SetParentFont(false);
  label.Font().SetName("宋体");
  label.Font().SetHeight(13);
  label.Font().SetColor(clWhite);
  label.SetCursor(crHandPoint);
  label.OnClick = std::move(onClick);
}

void Pane(TWebBrowser& pane, int left, int top, int width, int height) {
  pane.SetName("cpwbrwsr1");
  pane.SetBounds(left, top, width, height);
  pane.SetTabOrder(1);
  pane.SetAlign(alClient);
}

void Timer(TTimer& timer, const char* name, unsigned interval, TNotifyEvent onTimer) {
  timer.SetName(name);
  timer.SetInterval(interval);
  timer.SetEnabled(true);
  timer.OnTimer = std::move(onTimer);
}

// Upper case as the locale has it; a name that is not valid UTF-8 only in its ASCII letters.
std::string UpperCase(const std::string& text) {
  const bool utf8 = g_utf8_validate(text.data(), gssize(text.size()), nullptr);
  gchar* up = utf8 ? g_utf8_strup(text.data(), gssize(text.size())) : g_ascii_strup(text.data(), gssize(text.size()));
  std::string result = up ? up : text;
  g_free(up);
  return result;
}

// Without the blanks and control characters (every byte of 32 or less) at either end.
std::string TrimBlanksAndControls(const std::string& text) {
  const auto keep = [](char c) { return static_cast<unsigned char>(c) > 32; };
  const auto first = std::find_if(text.begin(), text.end(), keep);
  const auto last = std::find_if(text.rbegin(), text.rend(), keep).base();
  return first < last ? std::string(first, last) : std::string();
}

// Whether the pane shows the address itself: a web or file address, and text without a scheme,
// which the pane takes for a web address or a file path as it does for the home page. An empty
// address has nothing to show.
bool PaneShows(const std::string& url) {
  const std::string text = TrimBlanksAndControls(url);
  if (text.empty()) return false;
  size_t colon = 0;
  while (colon < text.size() &&
         (g_ascii_isalnum(text[colon]) || text[colon] == '+' || text[colon] == '-' || text[colon] == '.'))
    ++colon;
  // "host:8080" is a host and its port, not a scheme.
  const bool port = colon + 1 < text.size() && g_ascii_isdigit(text[colon + 1]);
  if (colon == text.size() || text[colon] != ':' || !g_ascii_isalpha(text[0]) || port) return true;
  const std::string scheme = text.substr(0, colon);
  for (const char* shown : {"http", "https", "file"})
    if (g_ascii_strcasecmp(scheme.c_str(), shown) == 0) return true;
  return false;
}

// The pane's page processes are walled in: they read only the folders of the operator's local
// pages, the pages and what lies beside them. The folder that holds the settings file (with the
// exit password) is let in entry by entry, without that file.
std::vector<std::string> LocalPagePaths(const std::vector<std::string>& addresses) {
  namespace fs = std::filesystem;
  std::vector<std::string> paths;
  const auto add = [&paths](const std::string& path) {
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
  };
  for (const std::string& address : addresses) {
    const std::string text = TrimBlanksAndControls(address);
    gchar* file = g_str_has_prefix(text.c_str(), "/") ? g_strdup(text.c_str())
                                                      : g_filename_from_uri(text.c_str(), nullptr, nullptr);
    if (!file) continue;
    const fs::path folder = fs::path(file).parent_path();
    g_free(file);
    std::error_code error;
    bool holdsSettings = false;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
      holdsSettings |= g_ascii_strcasecmp(entry.path().filename().c_str(), TfrmMain::kSettingsFile) == 0;
    if (error) continue;
    if (!holdsSettings) {
      add(folder.string());
      continue;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
      if (g_ascii_strcasecmp(entry.path().filename().c_str(), TfrmMain::kSettingsFile) != 0) add(entry.path().string());
  }
  return paths;
}

} // namespace

TfrmMain::TfrmMain(TComponent* owner)
    : TForm(owner), img2(this), img3(this), img4(this), pnl1(this), img1(&pnl1), btnHome(&pnl1), btnReturn(&pnl1),
      btnRefresh(&pnl1), btnKey(&pnl1), btnDown(&pnl1), btnUp(&pnl1), btnExit(&pnl1), lblDate(&pnl1), lblTime(&pnl1),
      lblWeek(&pnl1), lblVendor(&pnl1), lblSoftSite(&pnl1), cpwbrwsr1(this), tmr1(this), tmr2(this) {
  BeginLoading();
  SetName("frmMain");
  SetBorderStyle(bsNone);
  SetFormStyle(fsStayOnTop);
  SetCaption(kCaption);
  SetColor(clBtnFace);
  Font().SetName("宋体");
  Font().SetHeight(13);
  SetClientWidth(862);
  SetClientHeight(473);

  Frame(img2, "img2", 0, 0, 862, 10, alTop);
  Frame(img3, "img3", 0, 10, 10, 406, alLeft);
  Frame(img4, "img4", 852, 10, 10, 406, alRight);
  Bar(pnl1, 0, 416, 862, 57);
  Background(img1, 1, 1, 1598, 55);
  BarButton(btnHome, "btnHome", 16, 4, 80, 50, std::bind_front(&TfrmMain::btnHomeClick, this));
  BarButton(btnReturn, "btnReturn", 112, 4, 80, 50, std::bind_front(&TfrmMain::btnReturnClick, this));
  BarButton(btnRefresh, "btnRefresh", 208, 4, 80, 50, std::bind_front(&TfrmMain::btnRefreshClick, this));
  BarButton(btnKey, "btnKey", 304, 4, 80, 50, std::bind_front(&TfrmMain::btnKeyClick, this));
  BarButton(btnDown, "btnDown", 440, 4, 80, 50, std::bind_front(&TfrmMain::btnDownClick, this));
  BarButton(btnUp, "btnUp", 536, 4, 81, 50, std::bind_front(&TfrmMain::btnUpClick, this));
  BarButton(btnExit, "btnExit", 664, 4, 80, 50, std::bind_front(&TfrmMain::btnExitClick, this)).Hide();
  ClockLabel(lblDate, "lblDate", 760, 5, taLeftJustify, BlackFont).OnDblClick =
      std::bind_front(&TfrmMain::lblDateDblClick, this);
  ClockLabel(lblTime, "lblTime", 792, 22, taCenter, WindowFont);
  ClockLabel(lblWeek, "lblWeek", 793, 39, taCenter, WindowFont);
  VendorLabel(lblVendor, "lblVendor", 785, 13, std::bind_front(&TfrmMain::lblVendorClick, this));
  VendorLabel(lblSoftSite, "lblSoftSite", 750, 33, std::bind_front(&TfrmMain::lblSoftSiteClick, this));
  Pane(cpwbrwsr1, 10, 10, 842, 406);
  Timer(tmr1, "tmr1", 1000, std::bind_front(&TfrmMain::tmr1Timer, this));
  Timer(tmr2, "tmr2", 60000, std::bind_front(&TfrmMain::tmr2Timer, this));

  cpwbrwsr1.OnNewWindow2 = std::bind_front(&TfrmMain::cpwbrwsr1NewWindow2, this);
  cpwbrwsr1.OnDocumentComplete = std::bind_front(&TfrmMain::cpwbrwsr1DocumentComplete, this);
  cpwbrwsr1.OnProcessCrashed = std::bind_front(&TfrmMain::cpwbrwsr1ProcessCrashed, this);
  cpwbrwsr1.OnLoadFailed = std::bind_front(&TfrmMain::cpwbrwsr1LoadFailed, this);
  cpwbrwsr1.OnNetworkAvailable = std::bind_front(&TfrmMain::cpwbrwsr1NetworkAvailable, this);
  cpwbrwsr1.OnFieldFocus = std::bind_front(&TfrmMain::cpwbrwsr1FieldFocus, this);
  cpwbrwsr1.OnResponsivenessChanged = std::bind_front(&TfrmMain::cpwbrwsr1ResponsivenessChanged, this);
  FHangGuard.OnGaveUp = [this] { FRecovery.ProcessCrashed(Homepage); };
  OnCreate = std::bind_front(&TfrmMain::FormCreate, this);
  OnClose = std::bind_front(&TfrmMain::FormClose, this);
  EndLoading();

  // Maximised without a border: the window covers the whole screen, above every other one.
  SetWindowState(wsMaximized);
  DoCreate();
}

TfrmMain::~TfrmMain() {
  // The filter points at this window; no message may reach it once the window is gone.
  if (Application) Application->OnMessage = nullptr;
}

void TfrmMain::FormCreate(TObject*) {
  Application->OnMessage = std::bind_front(&TfrmMain::AppMessage, this);
  LoadSettings();
  FFieldKeyboard.SetEnabled(AutoKeyboard);
  cpwbrwsr1.SetReadablePaths(LocalPagePaths({DefaultHomepage(), Homepage, VendorURL, SoftSiteURL}));
  lblVendor.SetCaption(VendorName);
  lblSoftSite.SetCaption(SoftSite);
  if (!ShowVendorSite) {
    lblVendor.Hide();
    lblSoftSite.Hide();
  }
  if (AutoStart)
    AddAutoStart();
  else
    RemoveAutoStart();
  btnExit.SetVisible(ShowExitButton);
  Application->BringToFront();
  NavigateHome();
}

void TfrmMain::FormClose(TObject*, TCloseAction&) {
  if (cpwbrwsr1.Busy()) cpwbrwsr1.Stop();
  KillProcessByName(kKeyboardProgram);
}

// Right clicks inside the page never reach the engine, so it shows no context menu there; the
// bar and the pane's own window are not filtered.
void TfrmMain::AppMessage(TMsg& Msg, bool& Handled) {
  Handled = false;
  if ((Msg.message == WM_RBUTTONDOWN || Msg.message == WM_RBUTTONUP) && cpwbrwsr1.IsDescendant(Msg.hwnd))
    Handled = true;
  // The press comes from the pointer itself, ahead of the page that it focuses: a page can move
  // its focus, but only a visitor's touch makes that bring the keyboard.
  if (Msg.message == WM_LBUTTONDOWN && cpwbrwsr1.IsDescendant(Msg.hwnd)) FFieldKeyboard.Touched();
}

// A page whose process stopped answering would never let the pane go anywhere: each way the
// visitor (or the idle return) moves the pane ends such a process first.
void TfrmMain::NavigateHome() {
  FHangGuard.Move([this] { FRecovery.Navigate(Homepage); });
}

void TfrmMain::btnHomeClick(TObject*) { NavigateHome(); }

void TfrmMain::btnReturnClick(TObject*) {
  FHangGuard.Move([this] { cpwbrwsr1.GoBack(); });
}

void TfrmMain::btnRefreshClick(TObject*) {
  FHangGuard.Move([this] { FRecovery.Refresh(); });
}

// The keyboard is a program of its own; a second start while it runs ends itself.
void TfrmMain::btnKeyClick(TObject*) { Sys().Processes->WinExec(kKeyboardProgram); }

void TfrmMain::SendKeyStroke(uint8_t vk) {
  IKeyInput& keys = *Sys().KeyInput;
  const uint8_t scan = uint8_t(keys.MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
  keys.keybd_event(vk, scan, 0, 0);
  keys.keybd_event(vk, scan, KEYEVENTF_KEYUP, 0);
}

void TfrmMain::btnDownClick(TObject*) { SendKeyStroke(VK_DOWN); }

void TfrmMain::btnUpClick(TObject*) { SendKeyStroke(VK_UP); }

// The one way out: the exit dialog, with the keyboard on screen to type the password, until it is
// cancelled or the password is right; then the window closes (and with it the keyboard), and the
// computer shuts down when that was the choice.
void TfrmMain::btnExitClick(TObject*) {
  while (true) {
    auto dialog = std::make_unique<TfrmExit>(this);
    Sys().Processes->WinExec(kKeyboardProgram);
    const int result = dialog->ShowModal();
    const std::string typed = TrimBlanksAndControls(dialog->edtPass.Text());
    dialog.reset();
    // The program ended while the dialog was open (the scheduled shutdown, a close request from
    // the system): nothing was chosen.
    if (Application->Terminated()) return;
    if (result == TfrmExit::resCancel) return;
    if (typed != ExitPassword) {
      MessageBox("密码不对，请重新输入后再试！", Caption(), MB_ICONERROR | MB_OK);
      continue;
    }
    Close();
    if (result == TfrmExit::resShutDown) ShutdownWindows();
    Application->Terminate();
    return;
  }
}

// The operator's way to the exit dialog, also while its button is hidden.
void TfrmMain::lblDateDblClick(TObject*) { btnExitClick(&btnExit); }

void TfrmMain::lblVendorClick(TObject*) { OpenOperatorAddress(VendorURL); }

void TfrmMain::lblSoftSiteClick(TObject*) { OpenOperatorAddress(SoftSiteURL); }

// Handed to the desktop, a web address would start its default browser beside the kiosk, out of
// the kiosk's walls: what the pane can show, it shows, loaded like the home page. Only another
// kind of address (mail, telephone) still goes to the desktop's handler for it.
void TfrmMain::OpenOperatorAddress(const std::string& url) {
  if (!PaneShows(url)) {
    Sys().Shell->ShellOpen(url);
    return;
  }
  FHangGuard.Move([this, url] { FRecovery.Navigate(url); });
}

// A page that asks for a new window gets the link it has the focus on opened in the pane; without
// one, the address it asked for. A request with neither leaves the page as it is rather than
// blanking it. No window opens in any case.
void TfrmMain::cpwbrwsr1NewWindow2(TObject*, const std::string& RequestUrl, bool& Cancel) {
  std::string href;
  if (!cpwbrwsr1.ActiveElementHref(href) || href.empty()) href = RequestUrl;
  if (!href.empty()) FRecovery.Navigate(href);
  Cancel = true;
}

void TfrmMain::cpwbrwsr1DocumentComplete(TObject*, const std::string&) {
  FRecovery.DocumentComplete();
  FocusDocument();
}

void TfrmMain::FocusDocument() {
  if (cpwbrwsr1.HasHtmlDocument()) cpwbrwsr1.FocusDocument();
}

void TfrmMain::ResetInputMethod() {
  if (Window()) Window()->ResetInputMethod();
}

// The engine's process for the page ended (it crashed, was killed or grew past its memory limit):
// the pane would stay empty, so the kiosk starts over at its home page.
void TfrmMain::cpwbrwsr1ProcessCrashed(TObject*) {
  FHangGuard.ProcessEnded();
  FRecovery.ProcessCrashed(Homepage);
}

void TfrmMain::cpwbrwsr1ResponsivenessChanged(TObject*, bool Responsive) { FHangGuard.EngineReported(Responsive); }

void TfrmMain::cpwbrwsr1LoadFailed(TObject*, const std::string& URL, TLoadError Error) {
  FRecovery.LoadFailed(URL, Error);
}

void TfrmMain::cpwbrwsr1NetworkAvailable(TObject*) { FRecovery.NetworkAvailable(); }

void TfrmMain::cpwbrwsr1FieldFocus(TObject*, TFieldFocus Focus) { FFieldKeyboard.FieldFocus(Focus); }

// The keyboard starts as 键盘 starts it, and the page keeps the touched field above the keyboard's
// place, in the pane's own coordinates.
void TfrmMain::OpenFieldKeyboard() {
  btnKeyClick(&btnKey);
  const TRect keyboard = KeyboardPlace(Application->Backend().ScreenRect());
  cpwbrwsr1.KeepFocusedFieldAbove(keyboard.Top - cpwbrwsr1.ClientToScreen({0, 0}).Y);
}

void TfrmMain::CloseFieldKeyboard() {
  cpwbrwsr1.KeepFocusedFieldAbove(-1);
  CloseKeyboard();
}

std::string TfrmMain::DefaultHomepage() { return FileUri(Sys().Processes->ExeFolder() + "welcome/index.html"); }

void TfrmMain::LoadSettings() {
  try {
    TIniFile ini(Sys().Processes->ExeFolder() + kSettingsFile);
    if (!ini.SectionExists(kSettingsSection)) return;
    for (size_t i = 0; i < kSettingKeys.size(); ++i) {
      const char* key = kSettingKeys[i].Name;
      const TSettingMember& member = kSettingMembers[i];
      switch (kSettingKeys[i].Kind) {
      case TSettingKind::Text:
        this->*member.Text = ini.ReadString(kSettingsSection, key, member.Missing ? member.Missing() : "");
        break;
      case TSettingKind::Integer: this->*member.Integer = ini.ReadInteger(kSettingsSection, key, 0); break;
      case TSettingKind::Flag: this->*member.Flag = ini.ReadBool(kSettingsSection, key, false); break;
      }
    }
  } catch (...) {
    // A settings file that cannot be read leaves the settings read so far; start-up goes on.
  }
}

void TfrmMain::tmr1Timer(TObject*) {
  // One reading of the clock for all three labels, so they agree across midnight.
  const TDateTime now = Now();
  lblDate.SetCaption(FormatDateTime("yyyy", now) + "年" + FormatDateTime("mm", now) + "月" + FormatDateTime("dd", now) +
                     "日");
  lblTime.SetCaption(FormatDateTime("hh:nn", now));
  lblWeek.SetCaption(FormatDateTime("ddd", now));
  // The guard's pace is a few seconds: it goes with the clock rather than waking the program on
  // a timer of its own.
  FHangGuard.Tick();
}

void TfrmMain::tmr2Timer(TObject*) {
  if (ShutdownAuto) {
    // The box about a bad time is still open from an earlier tick: this tick ends as that one did.
    if (FReportingShutdownError) return;
    const TDateTime timeOfDay = Time();
    TDateTime at = 0;
    try {
      at = StrToDateTime(ShutdownTime + ":00");
    } catch (const EConvertError& e) {
      FReportingShutdownError = true;
      const TScopeGuard reported([this] { FReportingShutdownError = false; });
      Application->HandleException(e);
      return;
    }
    if (timeOfDay >= at) {
      Close();
      Application->Terminate();
      ShutdownWindows();
      return;
    }
  }
  if (IdleAutoHomepage) {
    const TPoint cursor = Sys().Windowing->GetCursorPos();
    if (cursor.X != FLastCursorX || cursor.Y != FLastCursorY) {
      FLastCursorX = cursor.X;
      FLastCursorY = cursor.Y;
      FIdleCount = 0;
      return;
    }
    // Counting stops at the largest value rather than wrapping round to a negative count.
    if (FIdleCount < INT32_MAX) ++FIdleCount;
    if (FIdleCount >= IdleMinutes) {
      if (IdleClearData)
        EndVisit();
      else
        NavigateHome();
    }
  }
}

void TfrmMain::EndVisit() {
  CloseKeyboard();
  ResetInputMethod();
  // What the visitor copied would otherwise be pasted into the next visitor's field.
  Application->Backend().ClearClipboard();
  // The engine goes with the visit, and with it a page that had stopped answering.
  FHangGuard.ProcessEnded();
  cpwbrwsr1.ResetVisit([this] { NavigateHome(); });
}

void TfrmMain::ShutdownWindows() { Sys().Shutdown->PowerOff(); }

// Ends the first running process of this session whose file name contains the name, letter case
// ignored; any further one is left running. Nothing is reported. A process of another session on
// the machine (another seat, kiosks side by side under test) is not this kiosk's to end.
void TfrmMain::KillProcessByName(const std::string& name) {
  IProcesses& processes = *Sys().Processes;
  if (const std::optional<int> pid = FindProcessByName(name)) processes.TerminateProcess(*pid, 0);
}

// The keyboard is asked to go rather than killed: a kill could come in the middle of a stroke and
// leave Shift or Control held down.
void TfrmMain::CloseKeyboard() {
  if (const std::optional<int> pid = FindProcessByName(kKeyboardProgram)) Sys().Processes->AskToEnd(*pid);
}

std::optional<int> TfrmMain::FindProcessByName(const std::string& name) {
  IProcesses& processes = *Sys().Processes;
  const std::string wanted = UpperCase(name);
  for (const TProcessEntry& p : processes.Snapshot())
    if (UpperCase(p.ExeFile).find(wanted) != std::string::npos && processes.InThisSession(p.Pid)) return p.Pid;
  return std::nullopt;
}

// An entry that exists is left as it is, whatever it starts. Failures are not reported: without
// the rights to the machine's configuration nothing changes and the kiosk starts as usual.
void TfrmMain::AddAutoStart() {
  IAutoStart& entry = *Sys().AutoStart;
  if (entry.ValueExists()) return;
  entry.Write(Sys().Processes->ExeFileName());
}

void TfrmMain::RemoveAutoStart() { Sys().AutoStart->Delete(); }
