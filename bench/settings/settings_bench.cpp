// Setuva against a minimal GTK 3 program that maps one window of the same size, on one private
// Xvfb (1280 × 1024, no window manager), the two started in alternation, several runs each:
//
//   mapped  exec to the MapNotify of the program's window;
//   PSS     /proc/PID/smaps_rollup, SETTLE seconds after the window was mapped, and the private
//           part of it (Private_Clean + Private_Dirty), which does not move with what other
//           programs on the machine share with it.
//
// Setuva runs from a folder of its own with a settings file beside it, as installed; both
// programs get private home, XDG and runtime folders and no session bus. With --mappings the PSS
// of each program's last run is also broken down by what is mapped (fonts, libraries, the rest).
//
// Usage: settings_bench [--setuva PATH] [--minimal PATH] [--runs N] [--quick] [--mappings]
// The paths default to the programs built beside this one.
#include "bench/StartBench.h"

#include <cstdio>

namespace {

using namespace StartBench;

constexpr double kSettleSeconds = 3.0;
constexpr double kGoal = 1.2;

struct TProgram {
  std::string name;
  std::vector<std::string> command;
  std::vector<double> mappedMs, pssKib, privateKib;
  std::map<std::string, long> lastMappings;
};

struct TOptions {
  std::string setuva, minimal;
  int runs = 9;
  bool mappings = false;
};

TOptions ParseOptions(int argc, char** argv) {
  TOptions o;
  o.setuva = BesideSelf("../../settings/Setuva");
  o.minimal = BesideSelf("minimal_window");
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) Fail(a + " needs a value");
      return argv[++i];
    };
    if (a == "--setuva")
      o.setuva = value();
    else if (a == "--minimal")
      o.minimal = value();
    else if (a == "--runs")
      o.runs = std::atoi(value().c_str());
    else if (a == "--quick")
      o.runs = 3;
    else if (a == "--mappings")
      o.mappings = true;
    else
      Fail("usage: settings_bench [--setuva PATH] [--minimal PATH] [--runs N] [--quick] [--mappings]");
  }
  if (o.runs < 1) Fail("runs must be positive");
  if (!Runnable(o.setuva)) Fail("no Setuva at " + o.setuva + " (build it, or give --setuva)");
  if (!Runnable(o.minimal)) Fail("no minimal window program at " + o.minimal + " (build it, or give --minimal)");
  return o;
}

// Setuva copied into a folder of its own with the settings file it edits beside it.
std::string InstallSetuva(const std::string& built, const std::string& folders) {
  const std::string dir = folders + "/kiosk";
  fs::create_directory(dir);
  fs::copy_file(built, dir + "/Setuva");
  std::ofstream(dir + "/Tovira.dat", std::ios::binary)
      << "[Common]\r\nHomepage=http://kiosk.example/\r\nExitPassword=123456\r\nIdleMinutes=5\r\n";
  return dir + "/Setuva";
}

// The kind of a mapping, by its name.
std::string KindOf(const std::string& name) {
  for (const char* font : {".ttc", ".ttf", ".otf", ".pcf"})
    if (name.find(font) != std::string::npos) return "fonts";
  if (name.find(".so") != std::string::npos) return "libraries";
  if (name.find("/fontconfig/") != std::string::npos || name.find(".cache-") != std::string::npos) return "font caches";
  if (name.empty() || name == "[heap]" || name == "[stack]") return "heap and anonymous";
  return "other files";
}

void PrintMappings(const TProgram& p) {
  std::map<std::string, long> kinds;
  std::vector<std::pair<long, std::string>> largest;
  for (const auto& [name, kib] : p.lastMappings) {
    kinds[KindOf(name)] += kib;
    largest.emplace_back(kib, name);
  }
  std::sort(largest.rbegin(), largest.rend());
  std::printf("\n%s, PSS by mapping (last run):\n", p.name.c_str());
  for (const auto& [kind, kib] : kinds) std::printf("  %-22s %8.2f MiB\n", kind.c_str(), double(kib) / 1024.0);
  for (size_t i = 0; i < std::min<size_t>(15, largest.size()); ++i)
    std::printf("  %8ld KiB  %s\n", largest[i].first,
                largest[i].second.empty() ? "(anonymous)" : largest[i].second.c_str());
}

void PrintSummary(const std::vector<TProgram>& programs, int runs) {
  std::printf("\nmedians of %d runs\n%-16s %10s %12s %12s\n", runs, "program", "mapped", "PSS", "private");
  for (const TProgram& p : programs)
    std::printf("%-16s %7.1f ms %8.2f MiB %8.2f MiB\n", p.name.c_str(), Median(p.mappedMs), Median(p.pssKib) / 1024.0,
                Median(p.privateKib) / 1024.0);
  const double mapped = Median(programs[0].mappedMs) / Median(programs[1].mappedMs);
  const double pss = Median(programs[0].pssKib) / Median(programs[1].pssKib);
  std::printf("\nmapped %.2f x the minimal program's: %s (goal at most %.1f x)\n", mapped,
              mapped <= kGoal ? "met" : "MISSED", kGoal);
  std::printf("PSS    %.2f x the minimal program's: %s (goal at most %.1f x)\n", pss, pss <= kGoal ? "met" : "MISSED",
              kGoal);
}

int Run(int argc, char** argv) {
  const TOptions options = ParseOptions(argc, argv);
  const std::string folders = PrivateFolders("settings-bench");
  std::vector<TProgram> programs(2);
  programs[0].name = "Setuva";
  programs[0].command = {InstallSetuva(options.setuva, folders)};
  programs[1].name = "minimal GTK 3";
  programs[1].command = {options.minimal};

  TXvfb xvfb;
  setenv("DISPLAY", xvfb.display.c_str(), 1);
  TSink x(xvfb.display);

  // One start of each first, so that no measured run pays for a cold disk or font cache.
  for (TProgram& p : programs) TRun warmUp(x, p.name, p.command, environ);

  for (int i = 0; i < options.runs; ++i)
    for (TProgram& p : programs) {
      TRun run(x, p.name, p.command, environ);
      x.Drain(kSettleSeconds);
      const long pss = ProcField(run.pid, "smaps_rollup", "Pss:");
      const long own =
          ProcField(run.pid, "smaps_rollup", "Private_Clean:") + ProcField(run.pid, "smaps_rollup", "Private_Dirty:");
      p.mappedMs.push_back(run.mappedMs);
      p.pssKib.push_back(double(pss));
      p.privateKib.push_back(double(own));
      if (options.mappings && i == options.runs - 1) p.lastMappings = PssByMapping(run.pid);
      std::printf("%-16s run %d: mapped %6.1f ms  PSS %6.2f MiB  private %6.2f MiB  window %dx%d+%d+%d\n",
                  p.name.c_str(), i + 1, run.mappedMs, double(pss) / 1024.0, double(own) / 1024.0, run.place.width,
                  run.place.height, run.place.x, run.place.y);
      std::fflush(stdout);
    }

  PrintSummary(programs, options.runs);
  if (options.mappings)
    for (const TProgram& p : programs) PrintMappings(p);
  fs::remove_all(folders);
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "settings_bench: %s\n", e.what());
    return 1;
  }
}
