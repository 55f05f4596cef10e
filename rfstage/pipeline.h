// The pipeline of a long sweep: a thread for each processor this process may run on (the
// calling thread one of them) claims batches of consecutive points from a shared counter,
// computes them and turns them into text in a slot of a ring; whichever thread finds the
// next batch in order rendered writes it, and the rendered batches after it. A batch holds
// about kBatchBytes of text (its points sized by the text of the first points) and the ring a
// slot a thread and a few more, so memory stays bounded whatever the width of the rows and
// however many points there are. Nothing is locked: a thread waits only when the slot of its
// batch still holds a batch not yet written. After a failed write the batches are dropped
// unwritten, so that the sweep stops at once.
#ifndef RFSTAGE_PIPELINE_H_
#define RFSTAGE_PIPELINE_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "rfstage/output_stream.h"
#include "rfstage/program.h"
#include "rfstage/sweep.h"
#include "rfstage/writers.h"

namespace rfstage {

/// The text a batch holds, about: enough rows that claiming and writing a batch costs little
/// beside computing it, few enough that a ring of them stays small.
inline constexpr std::size_t kBatchBytes = 8 * 1024;

/// The most points a batch holds, however short its rows.
inline constexpr std::size_t kMostBatchPoints = 4096;

/// The points of a batch of points whose rows take `point_bytes` of text each (as the first
/// points of the sweep did).
std::size_t BatchPoints(std::size_t point_bytes);

/// The threads and slots of a pipeline, whatever its points are: which batch is claimed,
/// rendered and written in order.
class PipelineBase {
 public:
  PipelineBase(const PipelineBase&) = delete;
  PipelineBase& operator=(const PipelineBase&) = delete;

  /// Computes and writes every point on up to `threads` threads (the calling thread one of
  /// them; fewer when the system starts fewer), the batches in the order of the points.
  /// `written` is called with the points of each batch once it is written, by the thread
  /// that wrote it; once it returns false or the output stopped, no more batches are taken,
  /// and those already taken are written (after a failure: dropped).
  void Run(const std::function<bool(std::size_t)>& written);
  /// Ends the output after Run: the tail, or the whole output when no row was written;
  /// throws std::bad_alloc when a thread ran out of memory (the rows before its batch were
  /// written).
  void Finish();
  /// Whether the pipeline stopped writing: a write failed, or a thread ran out of memory.
  bool Stopped() const;

 protected:
  /// A pipeline of the rows of `points` points, of `columns` (the columns of `choice`, when
  /// there is one) in `format` onto `out`, on `threads` threads.
  PipelineBase(const std::vector<Column>& columns, Format format, OutputStream* out, int threads,
               std::uint64_t points, const ColumnChoice* choice);
  virtual ~PipelineBase();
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
  /// `out`, on `threads` threads.
  Pipeline(const Sweep<P>& sweep, const Grid& grid, Format format, OutputStream* out, int threads,
           const ColumnChoice* choice = nullptr)
      : PipelineBase(sweep.columns(), format, out, threads, grid.size(), choice),
        sweep_(sweep),
        grid_(grid) {}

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

/// The number of threads a pipeline runs on: the processors this process may run on.
int PipelineThreads();

}  // namespace rfstage

#endif  // RFSTAGE_PIPELINE_H_
