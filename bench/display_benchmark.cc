// Cost of the number displays and the picture print, in ns per call.
#include <benchmark/benchmark.h>

#include "console/number_display.h"

using namespace kit;

namespace {

// A spread of magnitudes, as reports show them: ohms, picofarads, gigahertz, watts.
constexpr float kValues[] = {28.0f, 0.5f, -3.2f, 6.5e-11f, 2e9f, 1234567.5f, 0.3f, 119.6f};

void BM_MicrowaveDisplay(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(MicrowaveDisplay(kValues[i++ % 8]));
}
BENCHMARK(BM_MicrowaveDisplay);

void BM_HighFrequencyDisplay(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(HighFrequencyDisplay(kValues[i++ % 8]));
}
BENCHMARK(BM_HighFrequencyDisplay);

void BM_PictureDisplay(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(PictureDisplay("   ##.#^^^^    ##.#     ##.#", {2e9f, 1.0f, 4.0f}));
  }
}
BENCHMARK(BM_PictureDisplay);

}  // namespace

BENCHMARK_MAIN();
