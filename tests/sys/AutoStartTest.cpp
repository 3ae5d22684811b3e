/*
 * Tests where TXdgAutoStart puts its desktop entry and what it writes there, with XDG_CONFIG_DIRS
 * pointed into a temporary folder by the fixture and restored after each test. ProgramOfExec reads
 * an entry back through GLib as a desktop would, so the Exec quoting is checked by parsing, not
 * only by comparing text.
 */
#include <gtest/gtest.h>

#include <glib.h>
#include <sys/stat.h>

#include "TTempFolder.h"
#include "platform/sys/TXdgAutoStart.h"

namespace {

// Points XDG_CONFIG_DIRS at a temporary folder for the test's life, so the machine's own
// autostart folder is never written.
class AutoStart : public ::testing::Test {
protected:
  // The old value is copied before setenv, since the pointer getenv returned may not survive the
  // change; FHadOld tells unset from empty so TearDown restores exactly that.
  void SetUp() override {
    const char* old = getenv("XDG_CONFIG_DIRS");
    FHadOld = old != nullptr;
    if (old) FOld = old;
    SetConfigDirs(FTemp.Path("xdg") + ":/etc/xdg");
  }
  void TearDown() override {
    if (FHadOld)
      setenv("XDG_CONFIG_DIRS", FOld.c_str(), 1);
    else
      unsetenv("XDG_CONFIG_DIRS");
  }
  static void SetConfigDirs(const std::string& value) { setenv("XDG_CONFIG_DIRS", value.c_str(), 1); }

  TTempFolder FTemp;
  std::string FOld;
  bool FHadOld = false;
};

// The program path that a desktop would run from the Exec value, parsed the way GLib parses it:
// string escapes, then field codes (only %% here), then shell-like quoting.
std::string ProgramOfExec(const std::string& entryText) {
  GKeyFile* file = g_key_file_new();
  std::string program = "<unparsable>";
  // A file that does not load, or an Exec that does not parse to exactly one argument, leaves
  // "<unparsable>", so the test's comparison fails.
  if (g_key_file_load_from_data(file, entryText.data(), entryText.size(), G_KEY_FILE_NONE, nullptr)) {
    char* exec = g_key_file_get_string(file, "Desktop Entry", "Exec", nullptr);
    std::string expanded;
    for (const char* p = exec; p && *p; ++p) {
      // Each "%%" pair yields one '%'; a lone '%' is kept as it is.
      if (p[0] == '%' && p[1] == '%') ++p;
      expanded += *p;
    }
    int argc = 0;
    char** argv = nullptr;
    if (g_shell_parse_argv(expanded.c_str(), &argc, &argv, nullptr) && argc == 1) program = argv[0];
    g_strfreev(argv);
    g_free(exec);
  }
  g_key_file_free(file);
  return program;
}

} // namespace

// The cases expect the first absolute entry to win: a relative entry and an empty one (the leading
// ':') are skipped, and with none usable, or the variable unset, /etc/xdg is used.
TEST_F(AutoStart, EntryLivesInTheFirstAbsoluteConfigFolder) {
  const std::string t = FTemp.Path();
  const struct {
    std::string dirs;
    std::string expected;
  } cases[] = {
      {t + "/a:" + t + "/b", t + "/a/autostart/Tovira.desktop"},
      {"relative/xdg:" + t + "/b", t + "/b/autostart/Tovira.desktop"},
      {":" + t + "/c", t + "/c/autostart/Tovira.desktop"},
      {"", "/etc/xdg/autostart/Tovira.desktop"},
  };
  for (const auto& c : cases) {
    SetConfigDirs(c.dirs);
    EXPECT_EQ(TXdgAutoStart::EntryFileName(), c.expected) << c.dirs;
  }
  unsetenv("XDG_CONFIG_DIRS");
  EXPECT_EQ(TXdgAutoStart::EntryFileName(), "/etc/xdg/autostart/Tovira.desktop");
}

TEST_F(AutoStart, WriteCreatesTheEntryAndDeleteRemovesIt) {
  TXdgAutoStart entry;
  const std::string file = FTemp.Path("xdg/autostart/Tovira.desktop");
  EXPECT_FALSE(entry.ValueExists());
  EXPECT_TRUE(entry.Delete()); // nothing to remove is no failure

  // The path holds a space and a double quote, so Exec must quote it: the quote gets a shell
  // backslash, and that backslash is doubled for the key file, which is why the expected text
  // holds four backslashes before the quote.
  ASSERT_TRUE(entry.Write("/opt/my kiosk/To\"vira"));
  EXPECT_TRUE(entry.ValueExists());
  EXPECT_EQ(FTemp.Read("xdg/autostart/Tovira.desktop"), "[Desktop Entry]\n"
                                                        "Type=Application\n"
                                                        "Name=Tovira\n"
                                                        "Exec=\"/opt/my kiosk/To\\\\\"vira\"\n"
                                                        "Terminal=false\n");
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);

  // Writing again replaces the whole entry; a path with nothing special goes unquoted.
  ASSERT_TRUE(entry.Write("/opt/tovira/Tovira"));
  EXPECT_NE(FTemp.Read("xdg/autostart/Tovira.desktop").find("\nExec=/opt/tovira/Tovira\n"), std::string::npos);

  EXPECT_TRUE(entry.Delete());
  EXPECT_FALSE(entry.ValueExists());
}

// A plain file where the config folder should be makes the autostart folder impossible to create,
// so Write reports false and no entry appears.
TEST_F(AutoStart, WriteFailsWhereTheFolderCannotBeMade) {
  FTemp.Write("plain-file", "");
  SetConfigDirs(FTemp.Path("plain-file"));
  TXdgAutoStart entry;
  EXPECT_FALSE(entry.Write("/opt/tovira/Tovira"));
  EXPECT_FALSE(entry.ValueExists());
}

// Each path is checked twice: its exact Exec text, and that GLib parses the whole entry back to
// the path. '%' is doubled whether quoted or not; '$', '`' and '\' get a shell backslash inside
// double quotes, which is doubled again for the key file, while "'" and parentheses need only the
// quotes.
TEST(AutoStartExec, QuotesAndEscapesThePathSoDesktopsRunExactlyIt) {
  const struct {
    std::string path;
    std::string exec;
  } cases[] = {
      {"/opt/tovira/Tovira", "/opt/tovira/Tovira"},    {"/opt/my kiosk/Tovira", R"("/opt/my kiosk/Tovira")"},
      {"/opt/a\"b/Tovira", R"("/opt/a\\"b/Tovira")"},  {"/opt/50%/Tovira", "/opt/50%%/Tovira"},
      {"/opt/$x`y\\z/T", R"("/opt/\\$x\\`y\\\\z/T")"}, {"/opt/it's (new)/T", R"("/opt/it's (new)/T")"},
      {"/opt/50% off/T", R"("/opt/50%% off/T")"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TXdgAutoStart::ExecValue(c.path), c.exec) << c.path;
    EXPECT_EQ(ProgramOfExec(TXdgAutoStart::EntryText(c.path)), c.path);
  }
}
