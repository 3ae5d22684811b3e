// A full repaint of the keyboard window (its 61 keys, the close and move buttons and the backdrop)
// against copying its back buffer with memcpy: the floor that no repaint can beat. Both run in one
// go and the ratio is printed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "keyboard/TfrmKey.h"
#include "platform/backend/headless/THeadlessBackend.h"
#include "platform/sys/fakes/FakeServices.h"
#include "platform/ui/TApplication.h"

namespace {

// The keyboard as the program shows it, on the headless backend with the fake services.
struct TKeyboard {
  THeadlessBackend backend;
  TApplication app{backend};
  TFakeServices& fakes = InstallFakeServices();
  std::unique_ptr<TfrmKey> form;

  TKeyboard() {
    backend.SetScreenSize(1280, 1024);
    app.SetTitle(TfrmKey::kCaption);
    form = std::make_unique<TfrmKey>(nullptr);
    app.SetMainForm(form.get());
    form->Show();
    app.ProcessMessages();
  }
};

void BM_FullRepaint(benchmark::State& state) {
  TKeyboard keyboard;
  for (auto _ : state) {
    keyboard.form->Invalidate();
    keyboard.form->PaintNow();
    benchmark::DoNotOptimize(keyboard.form->BackBuffer().Bits());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

void BM_MemcpyBackBuffer(benchmark::State& state) {
  TKeyboard keyboard;
  const TBitmap& buffer = keyboard.form->BackBuffer();
  const size_t bytes = size_t(buffer.Stride()) * size_t(buffer.Height());
  std::vector<uint8_t> to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), buffer.Bits(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyBackBuffer)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's real and CPU time per iteration so main can print the ratios (on a
// shared machine the CPU time is the steadier of the two). With repetitions the median is kept.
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

} // namespace

int main(int argc, char** argv) {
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
    std::printf("ratio %.1fx real, %.1fx CPU\n", r.real / c.real, r.cpu / c.cpu);
  }
  benchmark::Shutdown();
  return 0;
}
