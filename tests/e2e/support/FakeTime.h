#pragma once
#include <filesystem>
#include <string>

// The time-faking library that runs a program's clocks faster (FAKETIME='+0 x10'), where the
// machine has it installed; empty when it has not.
inline std::string FakeTimeLibrary() {
  for (const char* path :
       {"/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1",
        "/usr/lib/aarch64-linux-gnu/faketime/libfaketimeMT.so.1", "/usr/lib/faketime/libfaketimeMT.so.1"})
    if (std::filesystem::exists(path)) return path;
  return {};
}
