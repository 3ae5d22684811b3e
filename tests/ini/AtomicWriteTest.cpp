// A writer killed at any moment leaves one of the versions it wrote, whole; a reader meanwhile only
// ever sees whole versions.
#include "platform/ini/Profile.h"
#include "platform/ini/TAtomicFile.h"
#include "TTempFolder.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <dirent.h>
#include <gtest/gtest.h>
#include <random>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <vector>

namespace {

// Large enough that writing one takes a while, so that kills land in the middle of writes.
constexpr size_t kPayload = 256 * 1024;

std::string Value(unsigned version) {
  return std::to_string(version) + ":" + std::string(kPayload, char('a' + version % 26));
}

std::string FileOf(unsigned version) { return "[Common]\r\nData=" + Value(version) + "\r\n"; }

// Which version the text is, or -1 when it is none of them.
long VersionOf(const std::string& text) {
  const std::string head = "[Common]\r\nData=";
  if (text.compare(0, head.size(), head) != 0) return -1;
  const unsigned long version = std::strtoul(text.c_str() + head.size(), nullptr, 10);
  return text == FileOf(unsigned(version)) ? long(version) : -1;
}

TEST(AtomicWrite, KilledWriterLeavesAWholeVersion) {
  TTempFolder folder;
  const std::string file = folder.Path("Tovira.dat");
  ASSERT_EQ(WritePrivateProfileStringA("Common", "Data", Value(0).c_str(), file.c_str()), 1);

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  unsigned first = 1;
  long last = 0;
  int readsDuringWrites = 0;
  for (int round = 0; round < 30; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Should this test die before it kills the writer, the writer goes with it.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      for (unsigned v = first;; ++v) WritePrivateProfileStringA("Common", "Data", Value(v).c_str(), file.c_str());
    }
    // Read while the child writes: until it has written one version, so that every round
    // gets on, then for a moment of chance, and kill it there.
    const long before = last;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::string text;
    bool whole = true;
    do {
      // A missing file counts as torn, like any other text that is no version.
      TAtomicFile(file, TAtomicFile::TUse::Read).Read(text);
      const long version = VersionOf(text);
      whole = version >= last;
      if (whole && version > before && last == before)
        deadline = std::chrono::steady_clock::now() +
                   std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random));
      if (whole) last = version;
      ++readsDuringWrites;
    } while (whole && std::chrono::steady_clock::now() < deadline);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(whole) << "a reader saw a torn or an older file in round " << round;
    ASSERT_GT(last, before) << "the writer wrote nothing in five seconds";
    ASSERT_TRUE(TAtomicFile(file, TAtomicFile::TUse::Read).Read(text));
    const long version = VersionOf(text);
    ASSERT_GE(version, last) << "the killed writer left a torn or an older file in round " << round;
    last = version;
    first = unsigned(version) + 1;
  }
  RecordProperty("versions", int(last));
  RecordProperty("reads", readsDuringWrites);
}

// The exact replace keeps to the name it is given: a link there is replaced rather than its target
// written, a name differing only in case is left alone, and the mode is the one asked for whatever
// the umask and the old file's mode.
TEST(AtomicWrite, ExactReplaceTakesTheNameAsItIsAndGivesTheMode) {
  TTempFolder folder;
  folder.Write("target", "old");
  chmod(folder.Path("target").c_str(), 0600);
  ASSERT_EQ(symlink("target", folder.Path("entry").c_str()), 0);
  folder.Write("other", "old");
  folder.Write("kept", "old");
  chmod(folder.Path("kept").c_str(), 0600);
  const mode_t umaskBefore = umask(077);
  const struct {
    const char* name;
    const char* text;
  } cases[] = {{"entry", "link replaced"}, {"Other", "new name"}, {"kept", "mode set"}};
  for (const auto& c : cases) EXPECT_TRUE(TAtomicFile::ReplaceExactly(folder.Path(c.name), c.text, 0644)) << c.name;
  umask(umaskBefore);

  for (const auto& c : cases) {
    struct stat st;
    ASSERT_EQ(lstat(folder.Path(c.name).c_str(), &st), 0) << c.name;
    EXPECT_TRUE(S_ISREG(st.st_mode)) << c.name;
    EXPECT_EQ(st.st_mode & 07777, 0644u) << c.name;
    EXPECT_EQ(folder.Read(c.name), c.text);
  }
  EXPECT_EQ(folder.Read("target"), "old");
  EXPECT_EQ(folder.Read("other"), "old");

  std::vector<std::string> names;
  DIR* dir = opendir(folder.Path().c_str());
  while (const dirent* e = readdir(dir))
    if (const std::string name = e->d_name; name != "." && name != "..") names.push_back(name);
  closedir(dir);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Other", "entry", "kept", "other", "target"})) << "no file left behind";
}

} // namespace
