#pragma once
// The main of a benchmark that sets a full repaint (BM_FullRepaint) against a memcpy of the same
// back buffer (BM_MemcpyBackBuffer): runs both and prints the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace RepaintRatio {

// Keeps each benchmark's real and CPU time per iteration so the ratio can be printed (on a shared
// machine the CPU time is the steadier of the two). With repetitions the median is kept.
class TRecordingReporter : public benchmark::ConsoleReporter {
public:
  struct TTimes {
    double real = 0, cpu = 0;
  };
  std::map<std::string, TTimes> times, medians;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      if (r.run_type == Run::RT_Iteration)
        times[r.run_name.function_name] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
      else if (r.aggregate_name == "median")
        medians[r.run_name.function_name] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
    }
  }
};

inline int Main(int argc, char** argv, const char* goal) {
  benchmark::Initialize(&argc, argv);
  TRecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const auto& [name, median] : reporter.medians) reporter.times[name] = median;
  const auto repaint = reporter.times.find("BM_FullRepaint");
  const auto copy = reporter.times.find("BM_MemcpyBackBuffer");
  if (repaint != reporter.times.end() && copy != reporter.times.end() && copy->second.real > 0 &&
      copy->second.cpu > 0) {
    const auto& r = repaint->second;
    const auto& c = copy->second;
    std::printf("full repaint %.1f us real, %.1f us CPU; memcpy %.2f us real, %.2f us CPU\n", r.real, r.cpu, c.real,
                c.cpu);
    std::printf("ratio %.1fx real, %.1fx CPU%s\n", r.real / c.real, r.cpu / c.cpu, goal);
  }
  benchmark::Shutdown();
  return 0;
}

} // namespace RepaintRatio
