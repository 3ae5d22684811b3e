// A visitor never leaves the page for another window, a menu, a native dialog, a local file or
// another program, whatever the page asks for.
#include "KioskFixture.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace {

// The pane starts 10 pixels in from the top and left edges of the screen.
TPoint InPage(int x, int y) { return {10 + x, 10 + y}; }

// The text with every byte but letters, digits and those in "keep" written as %XX.
std::string Escaped(const std::string& text, const std::string& keep) {
  static const char* const hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text)
    if (std::isalnum(c) || keep.find(char(c)) != std::string::npos)
      out += char(c);
    else
      out += {'%', hex[c >> 4], hex[c & 15]};
  return out;
}

} // namespace

class EscapeTest : public KioskTest {
protected:
  // A local file that tells the page server when it is shown.
  std::string LocalFile() {
    const std::string path = InstallDir() + "/local.html";
    std::ofstream(path) << "<!DOCTYPE html><img src=\"" << Page("report?loaded=local") << "\">";
    return "file://" + Escaped(path, "/-._~");
  }

  bool SawReport(const std::string& report) {
    const std::vector<std::string> lines = ServerLines();
    return std::find(lines.begin(), lines.end(), "report " + report) != lines.end();
  }

  void Home(const std::string& page) {
    Touch(BarPoint(16 + 40, 4 + 25)); // 首页
    ASSERT_TRUE(WaitForReport("loaded=" + page));
  }
};

TEST_F(EscapeTest, AWebPageNeverGetsTheKioskToALocalFileAScriptOrAnotherProgram) {
  const std::string local = LocalFile();
  Settings({"Homepage=" + Page("escape.html?file=" + Escaped(local, ""))});
  ASSERT_NE(StartKiosk(), 0u);
  ASSERT_TRUE(WaitForReport("loaded=escape"));

  // The page asks for a window of its own address, then for one of a local file, whose address
  // would win if the pane went to it.
  Touch(InPage(40 + 100, 40 + 30));
  EXPECT_TRUE(WaitForReport("target=after")) << "the pane did not stay with the page's own address";

  // The focused link leads where the page could not go: the page's own request opens instead.
  const struct {
    const char* name;
    int top;
  } links[] = {{"js", 120}, {"filelink", 200}, {"mailto", 280}};
  for (const auto& link : links) {
    Home("escape");
    Touch(InPage(40 + 100, link.top + 30));
    EXPECT_TRUE(WaitForReport(std::string("target=") + link.name)) << link.name << ": the request did not open";
  }
  EXPECT_FALSE(SawReport("ran=js")) << "the focused link's script ran";
  EXPECT_FALSE(SawReport("loaded=local")) << "the pane showed the local file";
}

// The rule is the page's own: a local home page may open a local file beside it.
TEST_F(EscapeTest, ALocalHomePageOpensALocalFileBesideIt) {
  LocalFile();
  std::ofstream(InstallDir() + "/opener.html")
      << "<!DOCTYPE html><body style=\"margin:0\"><button style=\"position:absolute;left:40px;top:40px;width:300px;"
         "height:60px\" onclick=\"window.open('local.html', '_blank')\">open</button>"
         "<img src=\""
      << Page("report?loaded=opener") << "\"></body>";
  Settings({"Homepage=" + InstallDir() + "/opener.html"});
  ASSERT_NE(StartKiosk(), 0u);
  ASSERT_TRUE(WaitForReport("loaded=opener"));
  Touch(InPage(40 + 100, 40 + 30));
  EXPECT_TRUE(WaitForReport("loaded=local")) << "the local page could not open the local file beside it";
}

// The pane's script dialogs are the engine's own widgets inside the view; their text field has
// GTK's menu (Cut, Copy, Paste, Insert Emoji), which would open as a window of its own.
TEST_F(EscapeTest, TheScriptDialogsOfThePageOpenNoMenu) {
  Settings({"Homepage=" + Page("dialog.html")});
  ASSERT_NE(StartKiosk(), 0u);
  ASSERT_TRUE(WaitForReport("loaded=dialog"));
  const std::vector<XWindow> before = RootChildren();

  // The dialog stands in the middle of the pane, its text field a little below the middle.
  const TPoint middle = InPage((x_.Width() - 20) / 2, (x_.Height() - 10 - kBarHeight) / 2);
  const TPoint field = {middle.X, middle.Y + 25};
  Touch(InPage(40 + 100, 40 + 30));
  ASSERT_TRUE(WaitForReport("dialog=open"));
  ASSERT_TRUE(WaitUntil([&] { return (x_.PixelAt(field.X, field.Y) & 0xFFFFFF) == 0xFFFFFF; }, 10000))
      << "the prompt did not show";
  // The field takes keys once it shows the focus, a blue frame; the keys before go to the page.
  ASSERT_TRUE(WaitUntil(
      [&] {
        for (int y = field.Y - 30; y <= field.Y + 30; ++y) {
          const uint32_t p = x_.PixelAt(field.X, y);
          const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
          if (b > r + 80 && b > g + 30) return true;
        }
        return false;
      },
      10000))
      << "the prompt's field has no focus";

  // The right button on the dialog's title, its text and its field, then the menu key in the
  // field. The answer typed after them reaches the field only if no menu took the keys.
  for (const TPoint p : {TPoint{middle.X, middle.Y - 95}, TPoint{middle.X, middle.Y - 50}, field})
    x_.Click(p.X, p.Y, 3);
  ASSERT_TRUE(x_.Key(XK_Menu));
  ASSERT_TRUE(x_.Type("abc"));
  ASSERT_TRUE(x_.Key(XK_Return));
  EXPECT_TRUE(WaitForReport("answer=abc")) << "the answer did not reach the dialog";
  EXPECT_EQ(RootChildren(), before) << "a menu opened";
}

// A visitor's swipe carries nothing out of its place: a link, a framed link or selected words
// dragged onto a field neither reach it nor take the page anywhere, and the next touch is the
// visitor's again.
TEST_F(EscapeTest, NothingIsDraggedOutOfThePage) {
  const struct {
    const char* what;
    const char* page;
    TPoint from;
  } cases[] = {
      {"a link", "drag.html", InPage(40 + 100, 40 + 20)},
      {"a framed link", "drag.html", InPage(40 + 100, 200 + 20)},
      {"selected words", "drag.html?select=1", InPage(40 + 60, 120 + 20)},
  };
  const TPoint field = InPage(500 + 150, 40 + 20);
  for (const auto& c : cases) {
    Settings({"Homepage=" + Page(c.page)});
    ASSERT_NE(StartKiosk(), 0u) << c.what;
    ASSERT_TRUE(WaitForReport("loaded=drag")) << c.what;
    const size_t mark = ServerLines().size();
    x_.Drag(c.from.X, c.from.Y, field.X, field.Y, 1, 20);
    Touch(InPage(500 + 100, 200 + 30));
    std::optional<std::string> checked;
    ASSERT_TRUE(WaitUntil(
        [&] {
          const std::vector<std::string> lines = ServerLines();
          for (size_t i = mark; i < lines.size(); ++i)
            if (lines[i].starts_with("report field=")) checked = lines[i];
          return checked.has_value();
        },
        10000))
        << c.what << ": the touch after the drag did not reach the page";
    EXPECT_EQ(*checked, "report field=&started=0") << c.what;
    EXPECT_FALSE(SawReport("followed=link") || SawReport("followed=framelink")) << c.what;
    x_.SendCloseRequest(x_.FindWindowByName(kCaption));
    ASSERT_EQ(Kiosk().Wait(15000), std::optional<int>(0)) << c.what;
  }
}

// The colour chooser and the print dialog would be windows of their own; the drop-down list of
// a <select> is the page's own and keeps working.
TEST_F(EscapeTest, TheColourChooserAndPrintingOpenNoWindowButTheDropDownListWorks) {
  Settings({"Homepage=" + Page("dialog.html")});
  ASSERT_NE(StartKiosk(), 0u);
  ASSERT_TRUE(WaitForReport("loaded=dialog"));
  const std::vector<XWindow> before = RootChildren();

  Touch(InPage(40 + 100, 120 + 30)); // <input type=color>
  ASSERT_TRUE(WaitForReport("color=click"));
  Touch(InPage(40 + 100, 280 + 30)); // window.print()
  ASSERT_TRUE(WaitForReport("printed=1"));

  // The list opens as a menu of its own; a choice closes it again. The toolkit takes the keys for
  // the menu before it shows it, with a window of its own off the screen.
  Touch(InPage(40 + 100, 200 + 30));
  const TRect screen{0, 0, x_.Width(), x_.Height()};
  ASSERT_TRUE(WaitUntil(
      [&] {
        for (XWindow w : RootChildren())
          if (std::find(before.begin(), before.end(), w) == before.end() &&
              !x_.WindowGeometry(w).Intersect(screen).IsEmpty())
            return true;
        return false;
      },
      10000))
      << "the list did not open";
  ASSERT_TRUE(x_.Key(XK_Down));
  ASSERT_TRUE(x_.Key(XK_Return));
  const std::optional<std::string> choice = WaitForReport("choice=");
  ASSERT_TRUE(choice) << "the list's choice did not reach the page";
  EXPECT_NE(*choice, "choice=one");
  EXPECT_TRUE(WaitUntil([&] { return RootChildren() == before; }, 10000)) << "a window stayed open";
}

// A page that asks for the camera starts the engine's media framework, whose plug-in cache would
// stay in the visitor's home. The kiosk keeps its caches in a folder of its own, gone at exit.
TEST_F(EscapeTest, TheMediaFrameworkLeavesNothingBehind) {
  namespace fs = std::filesystem;
  const fs::path runtime = x_.TempDir() + "/runtime";
  auto leftovers = [&](bool inRuntime) {
    std::vector<std::string> found;
    std::vector<fs::path> dirs = {fs::path(x_.TempDir()) / "home", fs::path(x_.TempDir()) / "cache"};
    if (inRuntime) dirs.push_back(runtime);
    for (const fs::path& dir : dirs) {
      std::error_code error;
      for (fs::recursive_directory_iterator it(dir, error), end; !error && it != end; it.increment(error))
        if (it->path().filename().string().find("gstreamer") != std::string::npos) found.push_back(it->path());
    }
    return found;
  };
  Settings({"Homepage=" + Page("camera.html")});
  const XWindow window = StartKiosk();
  ASSERT_NE(window, 0u);
  const std::optional<std::string> camera = WaitForReport("camera=", 20000);
  ASSERT_TRUE(camera) << "the page got no answer";
  EXPECT_NE(*camera, "camera=granted");
  EXPECT_EQ(leftovers(false), std::vector<std::string>{}) << "the media framework's cache is in the visitor's folders";

  x_.SendCloseRequest(window);
  ASSERT_TRUE(Kiosk().Wait(15000)) << "the kiosk did not end";
  EXPECT_EQ(leftovers(true), std::vector<std::string>{}) << "the cache outlived the kiosk";
}
