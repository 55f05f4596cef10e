// The pipeline of a long sweep on its own: the rows of every batch in the order of the points
// whatever thread computed and wrote them, batches sized by their text, a stop that leaves
// whole rows and a closed output, a failed write that ends the computing, and as many
// threads as the processors this process may run on.
#include "rfstage/pipeline.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "rfstage/processors.h"

namespace rfstage {
namespace {

const std::vector<Column> kColumns = {{"k", ColumnKind::kWhole, {}},
                                      {"text", ColumnKind::kText, {}},
                                      {"half", ColumnKind::kNumber, {}}};

// The row of point k: its number, a text of a width that changes from point to point, k / 2.
Row RowOf(std::uint64_t k) {
  return {static_cast<std::int64_t>(k), std::string(k * 7 % 300, 'a' + static_cast<char>(k % 26)),
          static_cast<float>(k) / 2};
}

// The rows of points 0 to n - 1 through a pipeline; counts the points computed.
class RowPipeline final : public PipelineBase {
 public:
  RowPipeline(Format format, OutputStream* out, int threads, std::uint64_t points)
      : PipelineBase(kColumns, format, out, threads, points, nullptr) {}
  mutable std::atomic<std::uint64_t> computed{0};  ///< points computed

 private:
  void RenderBatch(std::uint64_t first, std::size_t count, RowSink& sink) const override {
    for (std::uint64_t k = first; k < first + count; ++k) sink.Take(RowOf(k));
    computed.fetch_add(count);
  }
};

// The same rows written one after another by a writer in this thread.
std::string InOrder(Format format, std::uint64_t points) {
  std::FILE* file = std::tmpfile();
  OutputStream stream(file);
  const auto writer = MakeWriter(format, kColumns, &stream);
  for (std::uint64_t k = 0; k < points; ++k) writer->Write(RowOf(k));
  writer->Finish();
  std::string text(static_cast<std::size_t>(std::ftell(file)), '\0');
  std::rewind(file);
  text.resize(std::fread(text.data(), 1, text.size(), file));
  std::fclose(file);
  return text;
}

// What a pipeline on `threads` threads wrote of `points` points; `written` as Run takes it.
std::string Piped(Format format, int threads, std::uint64_t points,
                  const std::function<bool(std::size_t)>& written) {
  std::FILE* file = std::tmpfile();
  OutputStream stream(file);
  RowPipeline pipeline(format, &stream, threads, points);
  pipeline.Run(written);
  pipeline.Finish();
  std::string text(static_cast<std::size_t>(std::ftell(file)), '\0');
  std::rewind(file);
  text.resize(std::fread(text.data(), 1, text.size(), file));
  std::fclose(file);
  return text;
}

TEST(Pipeline, WritesTheRowsInTheOrderOfThePointsOnAnyNumberOfThreads) {
  const auto all = [](std::size_t) { return true; };
  for (const Format format : {Format::kCsv, Format::kJson, Format::kJsonl}) {
    for (const int threads : {1, 2, 7}) {
      for (const std::uint64_t points : {1u, 2u, 99u, 20'000u}) {
        EXPECT_TRUE(Piped(format, threads, points, all) == InOrder(format, points))
            << static_cast<int>(format) << " " << threads << " " << points;
      }
    }
  }
}

TEST(Pipeline, AStopLeavesWholeBatchesAndAClosedOutput) {
  std::atomic<std::uint64_t> done{0};
  const std::string text = Piped(Format::kJson, 4, 100'000, [&done](std::size_t count) {
    return done.fetch_add(count) + count < 5'000;  // a stop signal after 5,000 points
  });
  const std::uint64_t points = done.load();
  EXPECT_GE(points, 5'000u);
  EXPECT_LT(points, 100'000u);
  EXPECT_TRUE(text == InOrder(Format::kJson, points)) << points;
}

TEST(Pipeline, AFailedWriteEndsTheComputingAtOnce) {
  std::FILE* file = std::fopen("/dev/full", "w");
  ASSERT_NE(file, nullptr);
  OutputStream stream(file);
  constexpr std::uint64_t kPoints = 10'000'000;
  RowPipeline pipeline(Format::kCsv, &stream, 4, kPoints);
  pipeline.Run([](std::size_t) { return true; });
  std::fclose(file);
  EXPECT_TRUE(stream.failed());
  EXPECT_TRUE(pipeline.Stopped());
  // Full stdio buffers fail; after that at most the batches in flight are computed.
  EXPECT_LT(pipeline.computed.load(), 100'000u);
}

TEST(Pipeline, BatchesHoldAboutTheSameTextWhateverTheRows) {
  for (const std::size_t bytes : {1u, 40u, 330u, 5'000u, 20'000u, 1'000'000u}) {
    const std::size_t points = BatchPoints(bytes);
    EXPECT_GE(points, 1u);
    EXPECT_LE(points, kMostBatchPoints);
    if (points > 1) {
      EXPECT_LE(points * bytes, kBatchBytes) << bytes;
    }
    if (points < kMostBatchPoints) {
      EXPECT_GT((points + 1) * bytes, kBatchBytes) << bytes;
    }
  }
  EXPECT_EQ(BatchPoints(0), kMostBatchPoints);
  EXPECT_EQ(BatchPoints(1'000'000), 1u);
}

// Under an affinity mask (taskset), a long sweep runs a thread for each processor it may run
// on, not one for each processor of the machine: those would only take turns.
TEST(Pipeline, RunsOnTheProcessorsThisProcessMayRunOn) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  int first = 0;
  while (!CPU_ISSET(first, &all)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const int on_one = PipelineThreads();
  const int usable_on_one = UsableProcessors();
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(on_one, 1);
  EXPECT_EQ(usable_on_one, 1);
  EXPECT_EQ(PipelineThreads(), CPU_COUNT(&all));
}

}  // namespace
}  // namespace rfstage
