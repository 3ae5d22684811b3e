#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

#include "TChildProcess.h"
#include "TTempFolder.h"
#include "WaitUntil.h"
#include "platform/sys/TLockFileMutex.h"
#include "platform/sys/TPosixProcesses.h"

namespace {

// Started programs tell what they are in a mark file; a folder on PATH holds stand-ins that say
// "path". The helper beside the tests says "own PID".
class PosixProcesses : public ::testing::Test {
protected:
  void SetUp() override {
    Save("PATH");
    Save("TOVIRA_TEST_MARK");
    Save("TOVIRA_TEST_LINGER");
    Save("XDG_RUNTIME_DIR");
    for (const char* name : {"sys_helper", "sys_only_on_path"})
      FTemp.Write(name, "#!/bin/sh\necho path >> " + FMark + "\n", 0755);
    setenv("PATH", (FTemp.Path() + ":/usr/bin:/bin").c_str(), 1);
    setenv("TOVIRA_TEST_MARK", FMark.c_str(), 1);
    unsetenv("TOVIRA_TEST_LINGER");
    setenv("XDG_RUNTIME_DIR", FTemp.Path().c_str(), 1);
  }
  void TearDown() override {
    for (const auto& [name, value] : FSaved)
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
  }
  void Save(const char* name) {
    const char* v = getenv(name);
    FSaved[name] = v ? std::optional<std::string>(v) : std::nullopt;
  }
  std::string WaitForMark() {
    WaitUntil([&] { return FTemp.Read("mark").find('\n') != std::string::npos; });
    return FTemp.Read("mark");
  }
  // Starts the helper by name to run until killed; returns its pid.
  int StartLingeringHelper() {
    setenv("TOVIRA_TEST_LINGER", "1", 1);
    FProcesses.WinExec("sys_helper");
    std::string mark = WaitForMark();
    unsetenv("TOVIRA_TEST_LINGER");
    return mark.starts_with("own ") ? std::stoi(mark.substr(4)) : 0;
  }
  bool Lists(int pid, const std::string& name) {
    auto list = FProcesses.Snapshot();
    return std::find(list.begin(), list.end(), TProcessEntry{pid, name}) != list.end();
  }

  TTempFolder FTemp;
  std::string FMark = FTemp.Path("mark");
  std::map<std::string, std::optional<std::string>> FSaved;
  TPosixProcesses FProcesses;
};

} // namespace

TEST_F(PosixProcesses, WinExecLooksInTheProgramsOwnFolderBeforePath) {
  ASSERT_EQ(FProcesses.ExeFolder() + "sys_helper", SYS_HELPER);
  const struct {
    const char* name;
    const char* says;
  } cases[] = {
      {"sys_helper", "own"},          // in our folder and on PATH
      {"sys_only_on_path", "path"},   // on PATH only
      {"sys_nowhere_at_all", nullptr} // nowhere: nothing starts, nothing is reported
  };
  for (const auto& c : cases) {
    unlink(FMark.c_str());
    const std::vector<pid_t> before = ChildrenOf(getpid());
    FProcesses.WinExec(c.name);
    if (c.says) {
      EXPECT_TRUE(WaitForMark().starts_with(c.says)) << c.name << ": " << FTemp.Read("mark");
    } else {
      // A program that starts is a child of ours by the time WinExec returns.
      for (pid_t pid : ChildrenOf(getpid()))
        EXPECT_NE(std::find(before.begin(), before.end(), pid), before.end()) << c.name << " started " << pid;
      EXPECT_EQ(FTemp.Read("mark"), "") << c.name;
    }
  }
}

TEST_F(PosixProcesses, SnapshotListsARunningProgramUntilItIsTerminated) {
  int pid = StartLingeringHelper();
  ASSERT_GT(pid, 0);
  auto list = FProcesses.Snapshot();
  EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), [](auto& a, auto& b) { return a.Pid < b.Pid; }));
  EXPECT_TRUE(Lists(pid, "sys_helper"));
  EXPECT_TRUE(Lists(getpid(), "sys_e2e_tests"));

  EXPECT_TRUE(FProcesses.TerminateProcess(pid, 0));
  // Our own child must not linger in the list as a zombie once it has died.
  EXPECT_TRUE(WaitUntil([&] { return !Lists(pid, "sys_helper"); }));
  EXPECT_FALSE(FProcesses.TerminateProcess(pid, 0));
}

TEST_F(PosixProcesses, AskToEndEndsAProgramThatKeepsTheDefaultAnswer) {
  int pid = StartLingeringHelper();
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(FProcesses.AskToEnd(pid));
  EXPECT_TRUE(WaitUntil([&] { return !Lists(pid, "sys_helper"); }));
  EXPECT_FALSE(FProcesses.AskToEnd(pid));
  // 0 and -1 would reach a whole group or every process.
  EXPECT_FALSE(FProcesses.AskToEnd(0));
  EXPECT_FALSE(FProcesses.AskToEnd(-1));
}

TEST_F(PosixProcesses, AProgramStartedWithAnotherRuntimeFolderIsOfAnotherSession) {
  const int ours = StartLingeringHelper();
  unlink(FMark.c_str());
  setenv("XDG_RUNTIME_DIR", FTemp.Path("elsewhere").c_str(), 1);
  const int other = StartLingeringHelper();
  setenv("XDG_RUNTIME_DIR", FTemp.Path().c_str(), 1);
  ASSERT_GT(ours, 0);
  ASSERT_GT(other, 0);
  EXPECT_TRUE(FProcesses.InThisSession(ours));
  EXPECT_FALSE(FProcesses.InThisSession(other));
  FProcesses.TerminateProcess(ours, 0);
  FProcesses.TerminateProcess(other, 0);
}

TEST_F(PosixProcesses, StartedProgramsHoldNoneOfOurMutexes) {
  TLockFileMutex m;
  bool exists = true;
  intptr_t handle = m.CreateMutex("MutexTovira", exists);
  ASSERT_NE(handle, 0);
  int pid = StartLingeringHelper();
  ASSERT_GT(pid, 0);
  m.CloseHandle(handle);
  EXPECT_EQ(m.OpenMutex("MutexTovira"), 0);
  FProcesses.TerminateProcess(pid, 0);
}
