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

#include "bench/RepaintRatio.h"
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

} // namespace

int main(int argc, char** argv) { return RepaintRatio::Main(argc, argv, ""); }
