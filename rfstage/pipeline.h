// The pipeline of a long sweep: the calling thread hands out batches of consecutive points;
// worker threads, one per processor, compute whole batches and turn them into rows and text;
// one output thread writes the batches in the order of the points. A fixed number of small batches
// circulate, so memory stays the same however many points there are. After a failed write the
// batches are dropped unwritten, so that the caller can stop at once.
#ifndef RFSTAGE_PIPELINE_H_
#define RFSTAGE_PIPELINE_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "rfstage/output_stream.h"
#include "rfstage/program.h"
#include "rfstage/sweep.h"
#include "rfstage/writers.h"

namespace rfstage {

/// The points a batch holds.
inline constexpr std::size_t kBatchPoints = 64;

/// The threads and batches of a pipeline, whatever its points are: which batch is free,
/// handed out, rendered, and the writing of the rendered text in order.
class PipelineBase {
 public:
  PipelineBase(const PipelineBase&) = delete;
  PipelineBase& operator=(const PipelineBase&) = delete;

 protected:
  /// A pipeline of rows of `columns` (the columns of `choice`, when there is one) in `format`
  /// onto `out`, with `threads` workers; throws std::system_error when the threads cannot be
  /// started.
  PipelineBase(const std::vector<Column>& columns, Format format, OutputStream* out, int threads,
               const ColumnChoice* choice);
  virtual ~PipelineBase();
  /// Writes everything still pending, ends the output and the threads; throws std::bad_alloc
  /// when a thread ran out of memory (the rows up to its batch were written).
  void Finish();
  /// Ends the threads without writing more, when Finish was not called (left by an exception).
  void Close();

 public:
  /// Hands out the `count` points from point `first` on as one batch (waits for a free one).
  void Hand(std::uint64_t first, std::size_t count);
  /// Whether the pipeline stopped writing: a write failed, or a thread ran out of memory.
  bool Stopped() const;

 protected:
  /// Computes the `count` points from point `first` on and hands their rows to `sink`; called
  /// by several threads at once.
  virtual void RenderBatch(std::uint64_t first, std::size_t count, RowSink& sink) const = 0;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

/// The pipeline of a sweep of program P over `grid`.
template <Program P>
class Pipeline final : public PipelineBase {
 public:
  /// A pipeline for `sweep` over `grid` in `format` (of the columns of `choice`, if any) onto
  /// `out`, with `threads` workers.
  Pipeline(const Sweep<P>& sweep, const Grid& grid, Format format, OutputStream* out, int threads,
           const ColumnChoice* choice = nullptr)
      : PipelineBase(sweep.columns(), format, out, threads, choice), sweep_(sweep), grid_(grid) {}
  ~Pipeline() override { Close(); }
  /// Writes everything still pending and ends the output (see PipelineBase::Finish).
  void End() { Finish(); }

 private:
  void RenderBatch(std::uint64_t first, std::size_t count, RowSink& sink) const override {
    thread_local std::vector<std::size_t> index;
    Point<P> point;
    grid_.IndexOf(first, &index);
    for (std::size_t i = 0; i < count; ++i) {
      sweep_.Compute(index, &point);
      sweep_.Render(point, sink);
      grid_.Next(&index);
    }
  }
  const Sweep<P>& sweep_;
  const Grid& grid_;
};

/// The number of worker threads a pipeline gets on this machine.
int PipelineThreads();

}  // namespace rfstage

#endif  // RFSTAGE_PIPELINE_H_
