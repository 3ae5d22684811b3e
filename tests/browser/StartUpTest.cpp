// The main window's start-up: what the settings file makes of it, its place on the screen and
// the layout stretched to it.
#include "MainWindowFixture.h"

#include "artwork/Artwork.h"

namespace {

const char* const kFullFile = "[Common]\r\n"
                              "Homepage=http://127.0.0.1/home.html\r\n"
                              "ShutdownAuto=1\r\n"
                              "ShutdownTime=18:30\r\n"
                              "ExitPassword= secret \r\n"
                              "AutoStart=1\r\n"
                              "IdleAutoHomepage=1\r\n"
                              "IdleMinutes=0x1E\r\n"
                              "ShowExitButton=2\r\n"
                              "ShowVendorSite=1\r\n"
                              "VendorName=技术支持\r\n"
                              "VendorURL=http://vendor.example/\r\n"
                              "SoftSite=使用帮助\r\n"
                              "SoftSiteURL=http://help.example/\r\n";

} // namespace

// Tovira.dat is written into the fixture's folder before Start, so the window finds it when it
// reads its settings at start-up.
TEST_F(MainWindowTest, ReadsEveryKeyOfAFullSettingsFile) {
  folder.Write("Tovira.dat", kFullFile);
  Start();
  EXPECT_EQ(form->Homepage, "http://127.0.0.1/home.html");
  EXPECT_TRUE(form->ShutdownAuto);
  EXPECT_EQ(form->ShutdownTime, "18:30");
  // The value is written with a blank on each side, and the test expects it back without them.
  EXPECT_EQ(form->ExitPassword, "secret");
  EXPECT_TRUE(form->AutoStart);
  EXPECT_TRUE(form->IdleAutoHomepage);
  // 0x1E is written in hex in kFullFile, and the test expects 30 minutes.
  EXPECT_EQ(form->IdleMinutes, 30);
  EXPECT_TRUE(form->ShowExitButton);
  EXPECT_TRUE(form->ShowVendorSite);
  EXPECT_EQ(form->VendorName, "技术支持");
  EXPECT_EQ(form->VendorURL, "http://vendor.example/");
  EXPECT_EQ(form->SoftSite, "使用帮助");
  EXPECT_EQ(form->SoftSiteURL, "http://help.example/");
}

// Each value probes the parsing: -1 and $10 are numbers other than zero and count as on, 0 is off,
// the word true counts as off, and the word five gives 0 minutes.
TEST_F(MainWindowTest, FlagsAreOnForAnyNumberButZeroAndOffForWords) {
  Settings("ShutdownAuto=-1\r\nAutoStart=true\r\nIdleAutoHomepage=0\r\nIdleMinutes=five\r\nShowExitButton=$10\r\n");
  Start();
  EXPECT_TRUE(form->ShutdownAuto);
  EXPECT_FALSE(form->AutoStart);
  EXPECT_FALSE(form->IdleAutoHomepage);
  EXPECT_EQ(form->IdleMinutes, 0);
  EXPECT_TRUE(form->ShowExitButton);
}

const char* const kWelcome = "(welcome page)";

// Each case gives one settings file, the address it should load first, and what the bar should
// show.
struct TStartCase {
  const char* name;
  const char* file; // nullptr: no settings file at all
  const char* home; // kWelcome: the welcome page beside the program
  bool exitShown, vendorShown;
  const char* vendor;
  const char* softSite;
};

// With this, gtest names a failing case by its name field instead of dumping the struct's bytes.
inline void PrintTo(const TStartCase& c, std::ostream* os) { *os << c.name; }

class StartUpTest : public MainWindowTest, public ::testing::WithParamInterface<TStartCase> {};

TEST_P(StartUpTest, ShowsWhatTheSettingsSayAndOpensTheHomePage) {
  const TStartCase& c = GetParam();
  // With file null, nothing is written, so any Tovira.dat from an earlier test in the folder would
  // change the result.
  if (c.file) folder.Write("Tovira.dat", c.file);
  Start();

  const std::string home = c.home == kWelcome ? "file://" + folder.PathInUri() + "welcome/index.html" : c.home;
  EXPECT_EQ(form->Homepage, home);
  // Start-up makes exactly one navigation. With an empty home, the expected call is "Navigate "
  // with nothing after it.
  EXPECT_EQ(view->calls, std::vector<std::string>{"Navigate " + home});
  EXPECT_EQ(form->btnExit.Visible(), c.exitShown);
  EXPECT_EQ(form->lblVendor.Visible(), c.vendorShown);
  EXPECT_EQ(form->lblSoftSite.Visible(), c.vendorShown);
  EXPECT_EQ(form->lblVendor.Caption(), c.vendor);
  EXPECT_EQ(form->lblSoftSite.Caption(), c.softSite);
  EXPECT_TRUE(form->lblDate.Visible()) << "the exit dialog stays reachable through the date";
}

// CommonWithoutKeys puts its keys under [Other], so none of them are read: home stays empty and
// the exit button stays hidden, as in NoFile.
INSTANTIATE_TEST_SUITE_P(
    SettingsFiles, StartUpTest,
    ::testing::Values(
        TStartCase{"FullFile", kFullFile, "http://127.0.0.1/home.html", true, true, "技术支持", "使用帮助"},
        TStartCase{"CommonWithoutKeys",
                   "[Common]\r\n[Other]\r\nHomepage=http://127.0.0.1/home.html\r\nShowExitButton=1\r\n", "", false,
                   false, "", ""},
        TStartCase{"NoFile", nullptr, "", false, false, "", ""},
        // The vendor labels show even with empty texts, and the welcome page is the home page.
        TStartCase{"CommonWithoutHomepage", "[Common]\r\nShowVendorSite=1\r\n", kWelcome, false, true, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The form must reach the platform window: both the window's bounds and the form's own rect span
// the whole screen.
TEST_F(MainWindowTest, CoversTheWholeScreenAboveOtherWindowsWithTheLayoutStretched) {
  Start();
  THeadlessWindow& window = *backend.WindowOf(*form);
  EXPECT_TRUE(window.Visible());
  EXPECT_TRUE(window.FullScreen());
  EXPECT_TRUE(window.StayOnTop());
  EXPECT_FALSE(window.Decorated());
  EXPECT_EQ(window.Caption(), "Quillo触摸浏览器");
  EXPECT_EQ(window.Bounds(), (TRect{0, 0, kScreenWidth, kScreenHeight}));
  EXPECT_EQ(form->BoundsRect(), (TRect{0, 0, kScreenWidth, kScreenHeight}));

  // The strips frame the pane on three sides; the bar keeps its height at the bottom.
  const int barTop = kScreenHeight - 57;
  // The strips are 10 pixels thick. barTop leaves 57 pixels for the bar; on a screen 768 high, for
  // example, the side strips end at 711.
  EXPECT_EQ(form->img2.BoundsRect(), (TRect{0, 0, kScreenWidth, 10}));
  EXPECT_EQ(form->img3.BoundsRect(), (TRect{0, 10, 10, barTop}));
  EXPECT_EQ(form->img4.BoundsRect(), (TRect{kScreenWidth - 10, 10, kScreenWidth, barTop}));
  EXPECT_EQ(form->pnl1.BoundsRect(), (TRect{0, barTop, kScreenWidth, kScreenHeight}));
  EXPECT_EQ(form->cpwbrwsr1.BoundsRect(), (TRect{10, 10, kScreenWidth - 10, barTop}));
  EXPECT_EQ(view->bounds, form->cpwbrwsr1.BoundsRect());
  EXPECT_TRUE(view->visible);

  // The buttons and the vendor labels stay at the left; the clock follows the right edge.
  const int dx = kScreenWidth - 862;
  // These positions do not involve kScreenWidth, so the buttons keep their places whatever the
  // screen's width.
  EXPECT_EQ(form->btnHome.BoundsRect(), (TRect{16, 4, 96, 54}));
  EXPECT_EQ(form->btnUp.BoundsRect(), (TRect{536, 4, 617, 54}));
  EXPECT_EQ(form->lblVendor.Left(), 785);
  EXPECT_EQ(form->lblSoftSite.Left(), 750);
  // dx is the growth over an 862-pixel width. On a screen 1024 wide, dx is 162 and the date label
  // sits at 922.
  EXPECT_EQ(form->lblDate.Left(), 760 + dx);
  EXPECT_EQ(form->lblDate.Top(), 5);
  EXPECT_EQ(form->lblTime.Left(), 792 + dx);
  EXPECT_EQ(form->lblWeek.Left(), 793 + dx);
}

TEST_F(MainWindowTest, TheBarShowsTheRestingPictureOfEachButton) {
  Start();
  const TBitmap& screen = form->Snapshot();
  // Button positions are relative to the bar. Adding the bar's origin in form coordinates turns
  // them into snapshot coordinates.
  const TPoint bar = form->pnl1.ClientToForm({0, 0});
  for (TDsFancyButton* button :
       {&form->btnHome, &form->btnReturn, &form->btnRefresh, &form->btnKey, &form->btnDown, &form->btnUp}) {
    // The same point (x, y) is then read from the button's artwork, so the picture on screen must
    // match the strip at its own origin.
    const TBitmap strip = Artwork::Get("frmMain." + button->Name());
    // The middle of the legend's circle is part of the picture, never the key colour.
    const int x = button->Width() / 2, y = button->Height() / 2;
    EXPECT_EQ(screen.Pixel(bar.X + button->Left() + x, bar.Y + button->Top() + y), strip.Pixel(x, y)) << button->Name();
  }
}
