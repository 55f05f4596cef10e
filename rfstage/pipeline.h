// The pipeline of a long sweep: the calling thread computes the points and copies their
// results into batches; worker threads turn whole batches into rows and text; one output
// thread writes the batches in the order of the points. A fixed number of small batches
// circulate, so memory stays the same however many points there are. After a failed write
// the batches are dropped unwritten, so that the caller can stop at once.
#ifndef RFSTAGE_PIPELINE_H_
#define RFSTAGE_PIPELINE_H_

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "rfstage/output_stream.h"
#include "rfstage/sweep_run.h"
#include "rfstage/writers.h"

namespace rfstage {

/// Computes points in the calling thread and renders and writes them on others.
class Pipeline {
 public:
  /// A pipeline for `source` in `format` onto `out`, with `threads` workers; throws
  /// std::system_error when the threads cannot be started.
  Pipeline(const PointSource& source, Format format, OutputStream* out, int threads);
  /// Ends the threads (after Finish, or at once when it was not called).
  ~Pipeline();
  Pipeline(const Pipeline&) = delete;
  Pipeline& operator=(const Pipeline&) = delete;
  /// The place for the result of the next point: ResultSize() bytes, filled by the caller
  /// before the next call of Next or Finish.
  void* Next();
  /// Writes everything still pending and ends the output; throws std::bad_alloc when a thread
  /// ran out of memory (the rows up to its batch were written).
  void Finish();
  /// Whether the pipeline stopped writing: a write failed, or a thread ran out of memory.
  bool Stopped() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace rfstage

#endif  // RFSTAGE_PIPELINE_H_
