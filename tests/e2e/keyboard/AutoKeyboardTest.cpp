// The keyboard that comes to the visitor: with AutoKeyboard, touching a text entry of the page
// brings the keyboard, typing reaches the entry, and the keyboard goes when the visitor touches
// the page elsewhere or the page changes. Focus that a page sets by itself brings nothing.
#include "KelpadFixture.h"

#include <signal.h>

#include <algorithm>

namespace {

// The fields page lies 10 pixels into the screen; its fields' centres on the screen.
constexpr TPoint kFieldA{200, 70};
constexpr TPoint kFieldB{560, 70};
constexpr TPoint kFrameField{210, 190};
constexpr TPoint kLink{150, 330};
constexpr TPoint kLowField{200, 630};
constexpr TPoint kBackground{800, 400};
constexpr TPoint kTextArea{660, 550};
constexpr TPoint kHomeButton{16 + 40, 4 + 25};

// A keyboard window that goes away, heard from the X server.
class TUnmapWatch {
public:
  TUnmapWatch(Display* dpy, XWindow window) : dpy_(dpy), window_(window) {
    XSelectInput(dpy_, window_, StructureNotifyMask);
    XSync(dpy_, False);
  }
  bool Unmapped() {
    XSync(dpy_, False);
    XEvent e;
    while (XCheckTypedWindowEvent(dpy_, window_, UnmapNotify, &e) ||
           XCheckTypedWindowEvent(dpy_, window_, DestroyNotify, &e))
      unmapped_ = true;
    return unmapped_;
  }

private:
  Display* dpy_;
  XWindow window_;
  bool unmapped_ = false;
};

} // namespace

class AutoKeyboardTest : public KelpadTest {
protected:
  XWindow StartKioskOn(const std::string& page, const std::string& autoKeyboard = "AutoKeyboard=1") {
    std::vector<std::string> lines{"Homepage=" + Page(page)};
    if (!autoKeyboard.empty()) lines.push_back(autoKeyboard);
    Settings(lines);
    mark_ = ServerLines().size();
    const XWindow kiosk = StartKiosk();
    if (kiosk && !ReportedNow("loaded=fields", 15000)) ADD_FAILURE() << "the fields page did not load";
    return kiosk;
  }
  // Whether the pages made exactly this report since the kiosk started, or do within the timeout.
  bool ReportedNow(const std::string& report, int timeoutMs = 10000) {
    return WaitUntil(
        [&] {
          const std::vector<std::string> lines = LinesNow("report " + report);
          return std::find(lines.begin(), lines.end(), "report " + report) != lines.end();
        },
        timeoutMs, 20);
  }
  // The server's lines since the kiosk started that begin with this text.
  std::vector<std::string> LinesNow(const std::string& prefix) {
    const std::vector<std::string> lines = ServerLines();
    std::vector<std::string> found;
    for (size_t i = mark_; i < lines.size(); ++i)
      if (lines[i].starts_with(prefix)) found.push_back(lines[i]);
    return found;
  }
  // Touches a field and waits until the page says it has the focus.
  void TouchField(TPoint at, const std::string& id) {
    Touch(at);
    ASSERT_TRUE(ReportedNow("focus=" + id)) << id << " did not get the focus";
  }
  // The keyboard's window once it shows its keys; 0 when none comes.
  XWindow KeyboardShown() {
    const XWindow keyboard = x_.FindWindowByName(kKeyboardCaption, 10000);
    if (!keyboard) return 0;
    return WaitUntil([&] { return x_.WindowViewable(keyboard) && ShowsKey(keyboard, kWitnessKey); }, 10000) ? keyboard
                                                                                                            : 0;
  }
  // The kiosk on the fields page, and the keyboard that a touch on this field brought; 0 when a
  // step failed.
  XWindow KeyboardForField(TPoint at, const std::string& id) {
    if (!StartKioskOn("fields.html")) return 0;
    TouchField(at, id);
    if (HasFatalFailure()) return 0;
    const XWindow keyboard = KeyboardShown();
    if (!keyboard) ADD_FAILURE() << "no keyboard came for " << id;
    return keyboard;
  }
  // Whether the page reported this value of a field ("a.hi").
  ::testing::AssertionResult Shows(const std::string& value) {
    if (ReportedNow("value=" + value)) return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure() << "the page reported";
    for (const std::string& line : LinesNow("report ")) failure << " [" << line.substr(7) << "]";
    return failure;
  }
  // The keyboard the kiosk started that runs (a second start ends at once); 0 when none runs.
  pid_t RunningKeyboard() {
    for (const TKeyboardProcess& k : KeyboardsOfKiosk())
      if (!k.Ended) return k.Pid;
    return 0;
  }
  // Waits until the keyboard has ended by its own way out.
  ::testing::AssertionResult KeyboardEnded(pid_t pid, int timeoutMs) {
    std::optional<TKeyboardProcess> seen;
    const auto ended = [&] {
      seen.reset();
      for (const TKeyboardProcess& k : KeyboardsOfKiosk())
        if (k.Pid == pid) seen = k;
      return !seen || seen->Ended;
    };
    if (!WaitUntil(ended, timeoutMs, 10)) return ::testing::AssertionFailure() << "it still runs";
    if (seen && seen->ExitStatus != 0) return ::testing::AssertionFailure() << "exit status " << seen->ExitStatus;
    return ::testing::AssertionSuccess();
  }

private:
  size_t mark_ = 0;
};

TEST_P(AutoKeyboardTest, TouchedFieldsBringOneKeyboardUntilTheBackgroundIsTouched) {
  ASSERT_NE(StartKioskOn("fields.html"), 0u);
  ASSERT_TRUE(ReportedNow("loaded=fieldframe")) << "the frame did not load";
  ASSERT_NO_FATAL_FAILURE(TouchField(kFieldA, "a"));
  const XWindow keyboard = KeyboardShown();
  ASSERT_NE(keyboard, 0u) << "no keyboard came for the touched field";
  const pid_t first = RunningKeyboard();
  ASSERT_NE(first, 0);
  TUnmapWatch watch(x_.Connection(), keyboard);
  TouchKeys(keyboard, {"h", "i"});
  EXPECT_TRUE(Shows("a.hi"));

  struct TStep {
    const char* what;
    TPoint at;
    const char* id;
    const char* typed;
  } steps[] = {
      {"a second field", kFieldB, "b", "b.ok"},
      {"a field in a frame of another origin", kFrameField, "f", "f.ok"},
  };
  for (const TStep& step : steps) {
    Touch(step.at);
    EXPECT_TRUE(ReportedNow(std::string("focus=") + step.id)) << step.what;
    TouchKeys(keyboard, {"o", "k"});
    EXPECT_TRUE(Shows(step.typed)) << step.what;
    EXPECT_FALSE(watch.Unmapped()) << step.what << ": the keyboard went away in between";
    EXPECT_EQ(RunningKeyboard(), first) << step.what;
  }

  Touch(kBackground);
  // A second on a quiet machine; a loaded one gets as much again.
  EXPECT_TRUE(KeyboardEnded(first, 2000)) << "the keyboard did not close within a second";
  EXPECT_TRUE(watch.Unmapped());
}

// The keyboard goes when the page changes, whichever way it changes.
TEST_P(AutoKeyboardTest, APageChangeClosesIt) {
  const struct {
    const char* what;
    TPoint at;
    bool onBar;
  } cases[] = {{"首页", kHomeButton, true}, {"a link", kLink, false}};
  for (const auto& c : cases) {
    ASSERT_NE(KeyboardForField(kFieldA, "a"), 0u) << c.what;
    const pid_t keyboard = RunningKeyboard();
    Touch(c.onBar ? BarPoint(c.at.X, c.at.Y) : c.at);
    EXPECT_TRUE(KeyboardEnded(keyboard, 5000)) << c.what;
    x_.SendCloseRequest(x_.FindWindowByName(kCaption));
    ASSERT_EQ(Kiosk().Wait(15000), std::optional<int>(0)) << c.what;
    for (pid_t pid : RunningKeyboards()) kill(pid, SIGKILL);
    ASSERT_TRUE(WaitUntil([&] { return RunningKeyboards().empty(); }, 5000));
  }
}

// A field low on the page, under the keyboard's place, is scrolled above the keyboard, and typing
// reaches it there.
TEST_P(AutoKeyboardTest, AFieldUnderTheKeyboardIsScrolledAboveIt) {
  const XWindow keyboard = KeyboardForField(kLowField, "low");
  ASSERT_NE(keyboard, 0u);
  const int keyboardTop = x_.WindowGeometry(keyboard).Top;
  // The field's bottom in the page's view, which lies 10 pixels below the screen's top.
  int bottom = 0;
  EXPECT_TRUE(WaitUntil(
      [&] {
        const std::vector<std::string> scrolled = LinesNow("report low=");
        if (scrolled.empty()) return false;
        bottom = std::stoi(scrolled.back().substr(11));
        return bottom + 10 <= keyboardTop;
      },
      10000, 20))
      << "the field's bottom is at " << bottom + 10 << ", the keyboard's top at " << keyboardTop;
  EXPECT_GT(bottom, 0);
  TouchKeys(keyboard, {"l", "o", "w"});
  EXPECT_TRUE(Shows("low.low"));
}

// A text area that grows as the visitor types keeps its last line, where the typing goes, above
// the keyboard.
TEST_P(AutoKeyboardTest, AGrowingTextAreaStaysAboveTheKeyboard) {
  const XWindow keyboard = KeyboardForField(kTextArea, "ta");
  ASSERT_NE(keyboard, 0u);
  const int keyboardTop = x_.WindowGeometry(keyboard).Top;
  TouchKeys(keyboard, {"a", "Enter", "b", "Enter", "c", "Enter", "d", "Enter", "e"});
  // The page reports its lines and its bottom in the view, which lies 10 pixels into the screen.
  std::string last;
  int bottom = 0;
  EXPECT_TRUE(WaitUntil(
      [&] {
        for (const std::string& line : LinesNow("report ta=5.")) {
          last = line;
          bottom = std::stoi(line.substr(line.find('.') + 1));
          if (bottom + 10 <= keyboardTop) return true;
        }
        return false;
      },
      10000, 20))
      << "the text area's five lines did not come above the keyboard: " << last;
  EXPECT_GT(bottom, 5 * 28) << last;
}

// Nothing comes for focus that the page gives a field itself, nor without the setting before the
// visitor touches 键盘. Once the field has the focus, the page goes on to another page by itself,
// or the visitor touches a link: the kiosk is asked about that navigation after it heard of the
// focus, so no keyboard by then means none.
TEST_P(AutoKeyboardTest, NoKeyboardWithoutATouchOrWithoutTheSetting) {
  const struct {
    const char* what;
    const char* page;
    const char* setting;
    bool touch;
  } cases[] = {
      {"autofocus", "fields.html?focus=load&next=field.html", "AutoKeyboard=1", false},
      {"a script's timer", "fields.html?focus=timer&next=field.html", "AutoKeyboard=1", false},
      {"AutoKeyboard=0", "fields.html", "AutoKeyboard=0", true},
      {"no AutoKeyboard", "fields.html", "", true},
  };
  for (const auto& c : cases) {
    ASSERT_NE(StartKioskOn(c.page, c.setting), 0u) << c.what;
    if (c.touch) {
      ASSERT_NO_FATAL_FAILURE(TouchField(kFieldA, "a")) << c.what;
      Touch(kLink);
    }
    EXPECT_TRUE(ReportedNow("focus=a")) << c.what;
    EXPECT_TRUE(ReportedNow("loaded=field")) << c.what << ": the next page did not come";
    EXPECT_TRUE(KeyboardsOfKiosk().empty()) << c.what;
    // Today's way still works.
    if (c.touch) {
      EXPECT_NE(OpenKeyboard(), 0u) << c.what;
    }
    x_.SendCloseRequest(x_.FindWindowByName(kCaption));
    ASSERT_EQ(Kiosk().Wait(15000), std::optional<int>(0)) << c.what;
    // A keyboard left over would hold the kiosk's name for the next case.
    for (pid_t pid : RunningKeyboards()) kill(pid, SIGKILL);
    ASSERT_TRUE(WaitUntil([&] { return RunningKeyboards().empty(); }, 5000));
  }
}

INSTANTIATE_TEST_SUITE_P(, AutoKeyboardTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WithOpenbox" : "Bare"; });
