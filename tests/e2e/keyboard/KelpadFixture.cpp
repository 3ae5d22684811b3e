/*
 * Implements the keyboard fixture: each test first installs the Kelpad component, optionally
 * starts openbox, and points the kiosk at the field page. Key legends become screen points by
 * adding the key table's offsets to the keyboard window's geometry, and ShowsKey proves the keys
 * are drawn by comparing screen pixels with the key artwork. Field state is read back from the
 * report lines the test server collected. Keyboard processes are found by scanning /proc, either
 * by process name and parent or by the executable's path.
 */
#include "KelpadFixture.h"
#include "TestText.h"

#include <cairo.h>
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <sstream>

namespace {

// The bar's 键盘 button, in design coordinates within the bar.
constexpr TPoint kKeyButton{304 + 40, 4 + 25};
// The field lies 40 pixels into the page, and the page 10 pixels into the screen.
constexpr TPoint kFieldCentre{10 + 40 + 250, 10 + 40 + 24};

// A file that cannot be opened, such as the stat of a process that has just gone, yields an empty
// string.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The first key in table order whose upper or lower legend matches wins; nullptr when no key has
// the legend.
const TKeyDef* FindKey(std::string_view legend) {
  for (const TKeyDef& key : kKeys)
    if (key.Upper == legend || key.Lower == legend) return &key;
  return nullptr;
}

} // namespace

void KelpadTest::SetUp() {
  ASSERT_NO_FATAL_FAILURE(KioskTest::SetUp());
  std::string output;
  // The keyboard program must sit in InstallDir before any test starts it, since KeyboardProgram
  // and RunningKeyboards use that path.
  const int status = RunProcess(
      {CMAKE_COMMAND, "--install", BUILD_DIR, "--prefix", InstallDir(), "--component", "Kelpad"}, {}, 60000, &output);
  ASSERT_EQ(status, 0) << output;
  if (GetParam()) {
    ASSERT_TRUE(x_.StartWindowManager());
  }
  // Tests that want another page call Settings again before starting the kiosk.
  Settings({"Homepage=" + Page("field.html")});
}

// A keyboard the kiosk started outlives the kiosk's process object; on failure it stays for the
// screenshot, and goes with the X server.
void KelpadTest::TearDown() {
  // A failed test takes its screenshot and leaves its keyboards running, so they are on the screen
  // in the picture.
  if (HasFailure()) {
    std::string name = TestName();
    std::replace(name.begin(), name.end(), '/', '.');
    x_.Screenshot(std::string(SCREENSHOT_DIR) + "/" + name + ".png");
    return;
  }
  // Kills by executable, so keyboards not started by this kiosk go too.
  for (pid_t pid : RunningKeyboards()) kill(pid, SIGKILL);
}

XWindow KelpadTest::StartKioskWithField() {
  const XWindow kiosk = StartKiosk();
  if (kiosk && !WaitForReport("loaded=field", 15000)) ADD_FAILURE() << "the field page did not load";
  return kiosk;
}

void KelpadTest::TouchField() {
  Touch(kFieldCentre);
  ASSERT_TRUE(Reported("field=focus")) << "the field did not get the focus";
}

XWindow KelpadTest::OpenKeyboard() {
  Touch(BarPoint(kKeyButton.X, kKeyButton.Y));
  const XWindow keyboard = x_.FindWindowByName(kKeyboardCaption, 10000);
  if (!keyboard) return 0;
  // The witness key's picture is only checked once the window is found; a window that exists but
  // is covered or not drawn yields 0.
  return WaitUntil([&] { return ShowsKey(keyboard, kWitnessKey); }, 10000) ? keyboard : 0;
}

bool KelpadTest::ShowsKey(XWindow keyboard, int number) const {
  const TKeyDef& key = kKeys[size_t(KeyIndex(number))];
  const TRect window = x_.WindowGeometry(keyboard);
  if (window.IsEmpty()) return false;
  const std::string path = std::string(ARTWORK_DIR) + "/frmKey.btn" + std::to_string(number) + ".png";
  cairo_surface_t* strip = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(strip) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(strip);
    ADD_FAILURE() << "no picture " << path;
    return false;
  }
  cairo_surface_flush(strip);
  const unsigned char* data = cairo_image_surface_get_data(strip);
  const int stride = cairo_image_surface_get_stride(strip);
  // The normal picture is the strip's first cell; its magenta surround is drawn transparent.
  bool all = true;
  int compared = 0;
  // Samples every sixth pixel, 4 pixels in from each edge of the key's cell; for a key 40 wide, x
  // runs 4, 10, 16, 22, 28, 34.
  for (int y = 4; y < key.Height - 4 && all; y += 6)
    for (int x = 4; x < key.Width - 4 && all; x += 6) {
      // The strip's pixel as a native 32-bit word; masking drops alpha so it compares with the
      // screen's RGB.
      const uint32_t want = reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
      if (want == 0xFF00FF) continue;
      ++compared;
      all = x_.PixelAt(window.Left + key.Left + x, window.Top + key.Top + y) == want;
    }
  cairo_surface_destroy(strip);
  // A cell that is all magenta compares nothing and so does not count as shown.
  return all && compared > 0;
}

TPoint KelpadTest::KeyCentre(XWindow keyboard, std::string_view legend) const {
  const TKeyDef* key = FindKey(legend);
  EXPECT_NE(key, nullptr) << "no key " << legend;
  if (!key) return {};
  const TRect window = x_.WindowGeometry(keyboard);
  // For a key at Left 100 and 40 wide in a window at Left 271, the centre's X is 271 + 100 + 20 =
  // 391.
  return {window.Left + key->Left + key->Width / 2, window.Top + key->Top + key->Height / 2};
}

TPoint KelpadTest::ControlKeyCentre(XWindow keyboard, std::string_view name) const {
  const TRect window = x_.WindowGeometry(keyboard);
  for (const TControlKeyDef& key : kControlKeys)
    if (key.Name == name) return {window.Left + key.Left + key.Width / 2, window.Top + key.Top + key.Height / 2};
  ADD_FAILURE() << "no control key " << name;
  return {};
}

void KelpadTest::TouchKeys(XWindow keyboard, std::initializer_list<std::string_view> legends) {
  for (std::string_view legend : legends) Touch(KeyCentre(keyboard, legend));
}

std::string KelpadTest::FieldValue() {
  std::string value;
  for (const std::string& line : ServerLines())
    if (line.starts_with("report value=")) value = Unescape(line.substr(13));
  return value;
}

bool KelpadTest::FieldShows(const std::string& value, int timeoutMs) {
  return WaitUntil([&] { return FieldValue() == value; }, timeoutMs, 20);
}

// Looks at every line the server has heard, not only those since the kiosk started.
bool KelpadTest::FieldWasBlurred() {
  const std::vector<std::string> lines = ServerLines();
  return std::find(lines.begin(), lines.end(), "report field=blur") != lines.end();
}

// Tovira collects an ended child only when it next starts a program or lists the processes, so
// until then the ended keyboard stays in /proc with its exit status.
std::vector<KelpadTest::TKeyboardProcess> KelpadTest::KeyboardsOfKiosk() {
  std::vector<TKeyboardProcess> found;
  DIR* dir = opendir("/proc");
  if (!dir) return found;
  while (dirent* e = readdir(dir)) {
    // Entries that are not numbers, such as "self", give 0 and are skipped.
    const pid_t pid = pid_t(std::atoi(e->d_name));
    if (pid <= 0) continue;
    const std::string stat = ReadWhole("/proc/" + std::string(e->d_name) + "/stat");
    // The name may itself hold parentheses or spaces, so the last ')' ends it.
    const size_t open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    if (stat.substr(open + 1, close - open - 1) != "Kelpad") continue;
    // Skips the ") " that follows the name.
    std::istringstream fields(stat.substr(close + 2));
    std::vector<std::string> f{std::istream_iterator<std::string>(fields), std::istream_iterator<std::string>()};
    // From the state on: state, parent, ... and the exit status as the 50th.
    if (f.size() < 50 || std::stoi(f[1]) != Kiosk().Pid()) continue;
    // Index 49, counted from the state, is the stat line's 52nd field; a zombie (Z) or dead (X)
    // state counts as ended.
    found.push_back({pid, f[0] == "Z" || f[0] == "X", std::stoi(f[49])});
  }
  closedir(dir);
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.Pid < b.Pid; });
  return found;
}

namespace {

// The processes whose executable's path passes the test, in pid order.
std::vector<pid_t> ProcessesByExecutable(const std::function<bool(const std::filesystem::path&)>& test) {
  std::vector<pid_t> found;
  DIR* dir = opendir("/proc");
  if (!dir) return found;
  while (dirent* e = readdir(dir)) {
    const pid_t pid = pid_t(std::atoi(e->d_name));
    if (pid <= 0) continue;
    std::error_code error;
    // Processes whose link cannot be read, or that ended meanwhile, give an error and are left
    // out.
    const auto exe = std::filesystem::read_symlink("/proc/" + std::string(e->d_name) + "/exe", error);
    if (!error && test(exe)) found.push_back(pid);
  }
  closedir(dir);
  std::sort(found.begin(), found.end());
  return found;
}

} // namespace

std::vector<pid_t> KelpadTest::RunningKeyboards() const {
  // Only an exact match of the installed path counts.
  return ProcessesByExecutable([&](const std::filesystem::path& exe) { return exe == KeyboardProgram(); });
}

int KelpadTest::KeyboardWindows() const {
  int n = 0;
  // Counts top-level windows named as the keyboard; each match adds one.
  for (XWindow w : x_.TopLevelWindows()) n += x_.WindowName(w) == kKeyboardCaption;
  return n;
}

// Every keyboard test runs without a window manager and under openbox.
INSTANTIATE_TEST_SUITE_P(, KelpadTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Openbox" : "NoWindowManager"; });
