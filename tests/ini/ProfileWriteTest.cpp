// Writing through the profile functions: file bytes in, one call, file bytes out.
#include "platform/ini/Profile.h"
#include "TTempFolder.h"

#include <dirent.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/wait.h>
#include <vector>

using namespace std::string_literals;

namespace {

// Checks that WritePrivateProfileStringA edits the settings file in place. Each TWriteCase gives
// the file before (or no file), the section, key and value passed, the expected return, and the
// file after (or still no file). The table test runs each case in its own temporary folder. Later
// tests cover reading back what was written, the all-null call, refusal on read-only files and
// missing or unwritable folders, and how the file is replaced on disk. RunUnprivileged forks a
// child without root's rights, so permission bits take effect when the suite runs as root.
struct TWriteCase {
  const char* what;
  std::optional<std::string> before; // nothing: no file
  const char* section;
  const char* key;
  const char* value;
  int returned;
  std::optional<std::string> after; // nothing: still no file
};

TEST(ProfileWrite, EditsInPlace) {
  // A replaced line keeps its key spelling, the blanks before its value and the file's own line
  // ends, while new lines end in CRLF. An unchanged value leaves the bytes untouched. A new key
  // goes after the section's last key line, or right after the header when there is none. Anything
  // that would break the line structure returns 0 and changes nothing.
  const TWriteCase cases[] = {
      {"new file", std::nullopt, "Common", "Homepage", "http://a/", 1, "[Common]\r\nHomepage=http://a/\r\n"},
      {"empty file", "", "Common", "K", "1", 1, "[Common]\r\nK=1\r\n"},
      {"value replaced, everything else kept", "; kiosk\r\n[Common]\r\n\r\n  homepage = old  \r\nB=1\r\n", "Common",
       "Homepage", "new", 1, "; kiosk\r\n[Common]\r\n\r\n  homepage = new\r\nB=1\r\n"},
      {"line ends of the file kept", "[Common]\nA=1\rB=2\n", "Common", "A", "9", 1, "[Common]\nA=9\rB=2\n"},
      {"empty value replaced", "[Common]\nA=\nB=2\n", "Common", "A", "1", 1, "[Common]\nA=1\nB=2\n"},
      {"value emptied", "[Common]\nA = x\n", "Common", "A", "", 1, "[Common]\nA = \n"},
      {"quoted value replaced whole", "[Common]\nA='x'\n", "Common", "A", "y", 1, "[Common]\nA=y\n"},
      {"value written as given", "[Common]\n", "Common", "A", " 'q' ", 1, "[Common]\nA= 'q' \r\n"},
      {"last key without line end gets one", "[S]\r\nK=V", "S", "K", "V2", 1, "[S]\r\nK=V2\r\n"},
      {"last key with a CR only, no line end", "[S]\rA=1\rK=V", "S", "K", "", 1, "[S]\rA=1\rK=\r\n"},
      {"same value: no change", "[Common]\nA=1", "Common", "A", "1", 1, "[Common]\nA=1"},
      {"value with blanks of its own", "[Common]\nA = 1 \n", "Common", "A", " 2 ", 1, "[Common]\nA = 2 \n"},
      {"same value with blanks: no change", "[Common]\nA= 2 \n", "Common", "A", " 2 ", 1, "[Common]\nA= 2 \n"},
      {"what followed a NUL in the old value goes too", "[Common]\nA=1\0junk\n"s, "Common", "A", "2", 1,
       "[Common]\nA=2\n"},
      {"first of two keys replaced", "[Common]\nA=1\nA=2\n", "Common", "A", "3", 1, "[Common]\nA=3\nA=2\n"},
      {"new key after the last key line", "[Common]\nA=1\n\n; end of Common\n[Other]\nX=1\n", "Common", "B", "2", 1,
       "[Common]\nA=1\nB=2\r\n\n; end of Common\n[Other]\nX=1\n"},
      {"new key in an empty section", "[Common]\n; none yet\n[Other]\n", "Common", "B", "2", 1,
       "[Common]\nB=2\r\n; none yet\n[Other]\n"},
      {"new key after a last line without line end", "[Common]\nA=1", "Common", "B", "2", 1,
       "[Common]\nA=1\r\nB=2\r\n"},
      {"new key under a header without line end", "[Common]", "Common", "B", "2", 1, "[Common]\r\nB=2\r\n"},
      {"new key in the first of two sections", "[C]\nA=1\n[C]\nB=1\n", "c", "B", "2", 1, "[C]\nA=1\nB=2\r\n[C]\nB=1\n"},
      {"key in a section whose header has no ]", "[C\nA=1\n", "c", "A", "2", 1, "[C\nA=2\n"},
      {"new key after a line '=value'", "[C]\n=v\n[D]\n", "C", "A", "2", 1, "[C]\n=v\nA=2\r\n[D]\n"},
      {"new key spelt as the caller trims it", "[Common]\n", "Common", "  NewKey ", "v", 1, "[Common]\nNewKey=v\r\n"},
      {"new section at the end", "[Other]\nX=1\n", "Common", "B", "2", 1, "[Other]\nX=1\n[Common]\r\nB=2\r\n"},
      {"new section after a last line without line end", "[Other]\nX=1", "Common", "B", "2", 1,
       "[Other]\nX=1\r\n[Common]\r\nB=2\r\n"},
      {"the spelling of an existing key kept", "[COMMON]\nHOMEPAGE=a\n", "Common", "homepage", "b", 1,
       "[COMMON]\nHOMEPAGE=b\n"},
      {"byte-order mark kept", "\xEF\xBB\xBF[C]\nA=1\n", "C", "A", "2", 1, "\xEF\xBB\xBF[C]\nA=2\n"},
      {"comment that looks like the key kept", "[C]\n;A=1\n", "C", "A", "2", 1, "[C]\nA=2\r\n;A=1\n"},
      {"delete key", "[C]\nA=1\r\nB=2\r\n", "C", "A", nullptr, 1, "[C]\nB=2\r\n"},
      {"delete last key without line end", "[C]\nA=1\nB=2", "C", "B", nullptr, 1, "[C]\nA=1\n"},
      {"delete every line of the key in the first section", "[C]\nA=1\nB=2\na=3\n[C]\nA=4\n", "C", "A", nullptr, 1,
       "[C]\nB=2\n[C]\nA=4\n"},
      {"delete missing key", "[C]\nA=1\n", "C", "Z", nullptr, 1, "[C]\nA=1\n"},
      {"delete missing key of a missing file", std::nullopt, "C", "Z", nullptr, 1, std::nullopt},
      {"delete section, every one of that name", "; top\n[A]\nx=1\n\n[B]\ny=2\n[a]\nz=3\n", "A", nullptr, "ignored", 1,
       "; top\n[B]\ny=2\n"},
      {"delete missing section", "[B]\ny=2\n", "A", nullptr, nullptr, 1, "[B]\ny=2\n"},
      {"no section", "[B]\ny=2\n", nullptr, "y", "3", 0, "[B]\ny=2\n"},
      {"line break in a value refused", "[C]\nA=1\n", "C", "A", "2\r\n[Evil]", 0, "[C]\nA=1\n"},
      {"key with '=' refused", "[C]\n", "C", "A=B", "1", 0, "[C]\n"},
      {"key that reads as a comment refused", "[C]\n", "C", ";A", "1", 0, "[C]\n"},
      {"key that reads as a header refused", "[C]\n", "C", "[A]", "1", 0, "[C]\n"},
      {"empty key refused", "[C]\n", "C", " ", "1", 0, "[C]\n"},
      {"empty key refused where a line '=value' is", "[C]\n=v\n", "C", "", "w", 0, "[C]\n=v\n"},
      {"key with a tab around refused", "[C]\nA=1\n", "C", " \tA", "2", 0, "[C]\nA=1\n"},
      {"section with a tab around refused", "[C]\nA=1\n", "C\t", "A", "2", 0, "[C]\nA=1\n"},
      {"section with ']' refused", "[C]\n", "C]x", "A", "1", 0, "[C]\n"},
      {"section with a line break refused", "[C]\n", "C\nD", "A", "1", 0, "[C]\n"},
  };
  // A fresh folder per case means a case that expects no file cannot see one left behind by an
  // earlier case.
  for (const TWriteCase& c : cases) {
    SCOPED_TRACE(c.what);
    TTempFolder folder;
    if (c.before) folder.Write("Tovira.dat", *c.before);
    EXPECT_EQ(WritePrivateProfileStringA(c.section, c.key, c.value, folder.Path("Tovira.dat").c_str()), c.returned);
    // ASSERT ends the whole test here, so Read never runs on a file that should not exist.
    ASSERT_EQ(folder.Exists("Tovira.dat"), c.after.has_value());
    if (c.after) {
      EXPECT_EQ(folder.Read("Tovira.dat"), *c.after);
    }
  }
}

// Writes a new key, a new section with a quoted value, then a replacement. Reading back strips the
// quotes that stay on disk, and the final bytes show every added line ending in CRLF.
TEST(ProfileWrite, WhatIsWrittenReadsBack) {
  TTempFolder folder;
  const std::string file = folder.Path("Tovira.dat");
  folder.Write("Tovira.dat", "[Common]\r\nA=1\r\n");
  ASSERT_EQ(WritePrivateProfileStringA("Common", "B", "two", file.c_str()), 1);
  ASSERT_EQ(WritePrivateProfileStringA("Other", "C", "\"3\"", file.c_str()), 1);
  ASSERT_EQ(WritePrivateProfileStringA("Common", "A", "one", file.c_str()), 1);
  char buf[64];
  GetPrivateProfileStringA("Common", "A", "", buf, sizeof buf, file.c_str());
  EXPECT_STREQ(buf, "one");
  GetPrivateProfileStringA("Common", "B", "", buf, sizeof buf, file.c_str());
  EXPECT_STREQ(buf, "two");
  GetPrivateProfileStringA("Other", "C", "", buf, sizeof buf, file.c_str());
  EXPECT_STREQ(buf, "3");
  EXPECT_EQ(folder.Read("Tovira.dat"), "[Common]\r\nA=one\r\nB=two\r\n[Other]\r\nC=\"3\"\r\n");
}

TEST(ProfileWrite, FlushSucceeds) {
  TTempFolder folder;
  // All three names null only asks for a flush: the call returns 1 and creates no file.
  EXPECT_EQ(WritePrivateProfileStringA(nullptr, nullptr, nullptr, folder.Path("Tovira.dat").c_str()), 1);
  EXPECT_FALSE(folder.Exists("Tovira.dat"));
}

// Root may open a 0444 file for writing, so these zeros require the write to be refused by the
// file's mode. This holds even for an unchanged value, a key delete and a section delete, and the
// bytes stay as they were.
TEST(ProfileWrite, ReadOnlyFileRefusedEvenForRoot) {
  TTempFolder folder;
  const std::string before = "[Common]\r\nA=1\r\n";
  folder.Write("Tovira.dat", before);
  const std::string file = folder.Path("Tovira.dat");
  chmod(file.c_str(), 0444);
  EXPECT_EQ(WritePrivateProfileStringA("Common", "A", "2", file.c_str()), 0);
  EXPECT_EQ(WritePrivateProfileStringA("Common", "A", "1", file.c_str()), 0) << "a change that changes nothing";
  EXPECT_EQ(WritePrivateProfileStringA("Common", "A", nullptr, file.c_str()), 0);
  EXPECT_EQ(WritePrivateProfileStringA("Common", nullptr, nullptr, file.c_str()), 0);
  EXPECT_EQ(folder.Read("Tovira.dat"), before);
}

// A missing parent folder makes both a write and a delete return 0, and the folder is not created.
TEST(ProfileWrite, MissingFolderRefused) {
  TTempFolder folder;
  const std::string file = folder.Path("gone/Tovira.dat");
  EXPECT_EQ(WritePrivateProfileStringA("Common", "A", "1", file.c_str()), 0);
  EXPECT_EQ(WritePrivateProfileStringA("Common", "A", nullptr, file.c_str()), 0);
  EXPECT_FALSE(folder.Exists("gone"));
}

// Runs check in a child process without root's rights, where the test runs as root, so that the
// permission bits count.
int RunUnprivileged(const std::function<int()>& check) {
  // Without root the permission bits already apply, so check runs in this process.
  if (geteuid() != 0) return check();
  const pid_t child = fork();
  if (child == 0) {
    // The group is dropped before the user because a process that is no longer root cannot change
    // its group. Exit code 100 marks a failed drop and cannot be confused with the small results
    // check returns.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(100);
    // _exit skips the child's atexit handlers and stream flushes, which it shares as copies with
    // the parent test process.
    _exit(check());
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal yields -1, which no expected result equals.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProfileWrite, FolderThatCannotBeWrittenRefused) {
  TTempFolder folder;
  const std::string before = "[Common]\r\nA=1\r\n";
  folder.Write("Tovira.dat", before);
  // Everyone may read the folder and the file; nobody but the owner may write either.
  chmod(folder.Path().c_str(), 0555);
  const std::string file = folder.Path("Tovira.dat");
  const std::string fresh = folder.Path("New.dat");
  // The two results are packed as tens and units, so 0 means both returned 0. A result of 10 would
  // mean only the existing file was written, and 1 only the new one.
  const int result = RunUnprivileged([&] {
    return WritePrivateProfileStringA("Common", "A", "2", file.c_str()) * 10 +
           WritePrivateProfileStringA("Common", "A", "2", fresh.c_str());
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(folder.Read("Tovira.dat"), before);
  EXPECT_FALSE(folder.Exists("New.dat"));
}

// Writes through a symbolic link named in another case. The test expects the existing name to be
// used and the link to stay a link. The target must be replaced by a new file with its old mode
// 0640, with no temporary file left beside it.
TEST(ProfileWrite, ReplacesAtomicallyKeepingModeAndLinks) {
  TTempFolder folder;
  mkdir(folder.Path("real").c_str(), 0755);
  folder.Write("real/settings.ini", "[Common]\r\nA=1\r\n");
  chmod(folder.Path("real/settings.ini").c_str(), 0640);
  ASSERT_EQ(symlink("real/settings.ini", folder.Path("Tovira.dat").c_str()), 0);
  struct stat old;
  stat(folder.Path("real/settings.ini").c_str(), &old);

  // No file named tovira.dat exists, so only the case-insensitive match leads to the link
  // Tovira.dat.
  ASSERT_EQ(WritePrivateProfileStringA("Common", "A", "2", folder.Path("tovira.dat").c_str()), 1);

  struct stat link, now;
  ASSERT_EQ(lstat(folder.Path("Tovira.dat").c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode)) << "the link stays a link";
  EXPECT_FALSE(folder.Exists("tovira.dat")) << "the existing name was used";
  EXPECT_EQ(folder.Read("real/settings.ini"), "[Common]\r\nA=2\r\n");
  ASSERT_EQ(stat(folder.Path("real/settings.ini").c_str(), &now), 0);
  EXPECT_EQ(now.st_mode & 07777, 0640u);
  // A different inode shows the target was replaced by renaming a new file over it, not rewritten
  // in place.
  EXPECT_NE(now.st_ino, old.st_ino) << "a new file was renamed over the old one";

  // Nothing but the file is left in its folder.
  std::vector<std::string> names;
  // readdir also yields "." and "..", which are skipped, so any leftover temporary name would make
  // the list longer than one.
  DIR* dir = opendir(folder.Path("real").c_str());
  while (const dirent* e = readdir(dir))
    if (const std::string name = e->d_name; name != "." && name != "..") names.push_back(name);
  closedir(dir);
  EXPECT_EQ(names, std::vector<std::string>{"settings.ini"});
}

TEST(ProfileWrite, NewFileTakesTheUsualMode) {
  TTempFolder folder;
  // With umask 022 a newly created file is expected at 0644, the usual 0666 less the mask. The old
  // umask is restored so later tests see it unchanged.
  const mode_t old = umask(022);
  ASSERT_EQ(WritePrivateProfileStringA("Common", "A", "1", folder.Path("Tovira.dat").c_str()), 1);
  umask(old);
  struct stat st;
  ASSERT_EQ(stat(folder.Path("Tovira.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

} // namespace
