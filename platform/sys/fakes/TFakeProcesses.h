#pragma once
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "platform/sys/IProcesses.h"

// A scripted process table. WinExec only records the name; a test that wants the program to
// appear adds it from OnWinExec.
class TFakeProcesses : public IProcesses {
public:
  void WinExec(const std::string& fileName) override;
  std::vector<TProcessEntry> Snapshot() override { return Running; }
  // Records the call and removes the process; false when no such process runs.
  bool TerminateProcess(int pid, int exitCode) override;
  // Records the request and removes the process, as a program that honours it would end.
  bool AskToEnd(int pid) override;
  bool InThisSession(int pid) override { return !OtherSession.contains(pid); }
  std::string ExeFileName() override { return ExePath; }
  std::string ExeFolder() override;

  // Adds a running process with the next free pid, above every pid in the table, and returns it.
  int AddProcess(const std::string& exeFile);

  std::vector<std::string> Started;
  std::vector<TProcessEntry> Running;
  std::vector<std::pair<int, int>> Terminated; // pid, exit code
  std::vector<int> AskedToEnd;
  std::set<int> OtherSession; // pids of processes of another session
  std::function<void(const std::string&)> OnWinExec;
  std::string ExePath = "/opt/tovira/Tovira";
};
