// Cost of the number displays and the picture print, in ns per call: the buffer API the
// console uses (a DisplayBuffer per display, one reused std::string for the picture), the
// std::string wrappers, and the smallest magnitudes, which take the exact expansion.
#include <benchmark/benchmark.h>

#include <string>

#include "console/number_display.h"

using kit::AppendPictureDisplay;
using kit::DisplayBuffer;
using kit::HighFrequencyDisplay;
using kit::MicrowaveDisplay;
using kit::PictureDisplay;

namespace {

// A spread of magnitudes, as reports show them: ohms, picofarads, gigahertz, watts.
constexpr float kValues[] = {28.0f, 0.5f, -3.2f, 6.5e-11f, 2e9f, 1234567.5f, 0.3f, 119.6f};
// Magnitudes below what 128 bits hold for the rounding (subnormals and near them).
constexpr float kSmallest[] = {1.4e-45f, 3.3e-42f, -7.1e-40f, 2.5e-39f};

constexpr char kSearchRow[] = "   ##.#^^^^    ##.#     ##.#";

void BM_MicrowaveDisplay(benchmark::State& state) {
  DisplayBuffer buffer;
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(MicrowaveDisplay(kValues[i++ % 8], buffer));
}
BENCHMARK(BM_MicrowaveDisplay);

void BM_HighFrequencyDisplay(benchmark::State& state) {
  DisplayBuffer buffer;
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(HighFrequencyDisplay(kValues[i++ % 8], buffer));
}
BENCHMARK(BM_HighFrequencyDisplay);

void BM_PictureDisplay(benchmark::State& state) {
  std::string row;
  for (auto _ : state) {
    row.clear();
    AppendPictureDisplay(kSearchRow, {2e9f, 1.0f, 4.0f}, row);
    benchmark::DoNotOptimize(row.data());
  }
}
BENCHMARK(BM_PictureDisplay);

void BM_MicrowaveDisplayString(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(MicrowaveDisplay(kValues[i++ % 8]));
}
BENCHMARK(BM_MicrowaveDisplayString);

void BM_HighFrequencyDisplayString(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(HighFrequencyDisplay(kValues[i++ % 8]));
}
BENCHMARK(BM_HighFrequencyDisplayString);

void BM_PictureDisplayString(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(PictureDisplay(kSearchRow, {2e9f, 1.0f, 4.0f}));
}
BENCHMARK(BM_PictureDisplayString);

void BM_MicrowaveDisplaySmallest(benchmark::State& state) {
  DisplayBuffer buffer;
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(MicrowaveDisplay(kSmallest[i++ % 4], buffer));
}
BENCHMARK(BM_MicrowaveDisplaySmallest);

void BM_HighFrequencyDisplaySmallest(benchmark::State& state) {
  DisplayBuffer buffer;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(HighFrequencyDisplay(kSmallest[i++ % 4], buffer));
  }
}
BENCHMARK(BM_HighFrequencyDisplaySmallest);

}  // namespace

BENCHMARK_MAIN();
