// The profile functions keep a parsed copy of a file that has been left alone for a while; every
// kind of change to such a file must still be seen by the next read.
#include "platform/ini/Profile.h"
#include "platform/ini/TProfileCache.h"
#include "platform/sys/TSystemClock.h"
#include "platform/sys/fakes/TFakeClock.h"
#include "TTempFolder.h"

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>

namespace {

std::string ReadA(TProfileCache& cache, const std::string& file) {
  // Goes through this cache's Load; an absent key reads as the empty string.
  return std::string(cache.Load(file.c_str())->Value("Common", "A").value_or(""));
}

std::string ReadA(const std::string& file) {
  char buf[64];
  // The empty default makes a removed file or a missing key read as "".
  GetPrivateProfileStringA("Common", "A", "", buf, sizeof buf, file.c_str());
  return buf;
}

// Copies the access and modification times onto another file, so a change of contents can leave
// both times as they were.
void KeepTimes(const std::string& from, const std::string& to) {
  struct stat st;
  stat(from.c_str(), &st);
  const timespec times[2] = {st.st_atim, st.st_mtim};
  utimensat(AT_FDCWD, to.c_str(), times, 0);
}

TEST(ProfileCache, SeesEveryChangeOfASettledFile) {
  TTempFolder folder;
  struct TCase {
    const char* what;
    std::string name;
    std::function<void()> change;
  };
  auto path = [&](const char* name) { return folder.Path(name); };
  const TCase cases[] = {
      {"rewritten in place, same size, modification time put back", "inplace.dat",
       [&] {
         // The empty copy only holds the original times while the file is rewritten at the same
         // size, then hands them back.
         folder.Write("copy", "");
         KeepTimes(path("inplace.dat"), path("copy"));
         folder.Write("inplace.dat", "[Common]\r\nA=2\r\n");
         KeepTimes(path("copy"), path("inplace.dat"));
       }},
      {"replaced by another file of the same size and times", "renamed.dat",
       [&] {
         folder.Write("next", "[Common]\r\nA=2\r\n");
         KeepTimes(path("renamed.dat"), path("next"));
         // The rename puts a new file under the old name with the same size and times.
         rename(path("next").c_str(), path("renamed.dat").c_str());
       }},
      {"written through the profile functions", "written.dat",
       [&] { WritePrivateProfileStringA("Common", "A", "2", path("written.dat").c_str()); }},
      {"link pointed at another file", "link.dat",
       [&] {
         folder.Write("other", "[Common]\r\nA=2\r\n");
         unlink(path("link.dat").c_str());
         symlink("other", path("link.dat").c_str());
       }},
      {"removed", "removed.dat", [&] { unlink(path("removed.dat").c_str()); }},
  };
  for (const TCase& c : cases) folder.Write(c.name, "[Common]\r\nA=1\r\n");
  // link.dat is first written as a plain file by the loop above, then turned into a link to
  // target.
  unlink(path("link.dat").c_str());
  folder.Write("target", "[Common]\r\nA=1\r\n");
  symlink("target", path("link.dat").c_str());
  // Only a file left alone for two seconds is kept: the cache's clock is a few seconds ahead.
  TFakeClock clock;
  clock.Set(TSystemClock().Now());
  // Three seconds ahead, the files just written already count as left alone for longer than the
  // two seconds required.
  clock.AdvanceSeconds(3);
  TProfileCache cache(&clock);

  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = folder.Path(c.name);
    ASSERT_EQ(ReadA(cache, file), "1");
    // The change follows two reads, so the third must see through any copy the first two left.
    ASSERT_EQ(ReadA(cache, file), "1");
    c.change();
    EXPECT_EQ(ReadA(cache, file), c.name == "removed.dat" ? "" : "2");
  }
}

TEST(ProfileCache, NameMatchedInAnyCaseGivesWayToAnExactOne) {
  TTempFolder folder;
  folder.Write("Tovira.dat", "[Common]\r\nA=1\r\n");
  const std::string lower = folder.Path("tovira.dat");
  // Only Tovira.dat exists, so the lower-case name is matched in another case.
  EXPECT_EQ(ReadA(lower), "1");
  folder.Write("tovira.dat", "[Common]\r\nA=2\r\n");
  // Once a file of exactly that name exists, it is read instead of the one matched in another
  // case.
  EXPECT_EQ(ReadA(lower), "2");
}

} // namespace
