#include "rfstage/pipeline.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <new>
#include <string>
#include <thread>

namespace rfstage {

namespace {

struct Batch {
  enum class State { kFree, kFilled, kRendering, kRendered };
  State state = State::kFree;
  std::uint64_t sequence = 0;  // order of the batch in the output
  std::uint64_t first = 0;     // its first point
  std::size_t count = 0;       // points in it
  std::string text;            // the rows, Separator between them
  std::uint64_t rows = 0;      // rows in `text`
};

// Formats each row it takes onto the end of a batch's text.
class TextSink : public RowSink {
 public:
  TextSink(const Formatter& formatter, Batch* batch) : formatter_(formatter), batch_(batch) {}
  void Take(const Row& row) override {
    if (batch_->rows++ > 0) batch_->text += formatter_.Separator();
    formatter_.Append(row, &batch_->text);
  }

 private:
  const Formatter& formatter_;
  Batch* batch_;
};

}  // namespace

struct PipelineBase::State {
  const PipelineBase& owner;
  std::unique_ptr<Formatter> formatter;
  OutputStream* out;
  std::vector<Batch> batches;
  std::vector<std::thread> workers;
  std::thread output;
  std::mutex mutex;
  std::condition_variable filled;    // a batch was filled, or the end came: for the workers
  std::condition_variable rendered;  // a batch was rendered, or the end came: for the output
  std::condition_variable freed;     // a batch was written: for the computing thread
  bool closing = false;
  bool finished = false;
  std::uint64_t next_sequence = 0;
  std::uint64_t rows_written = 0;
  int waiting = 0;  // filled batches no worker has taken yet
  std::atomic<bool> out_of_memory{false};

  State(const PipelineBase& o, const std::vector<Column>& columns, Format format,
        OutputStream* file, int threads, const ColumnChoice* choice)
      : owner(o),
        formatter(MakeFormatter(format, columns, choice)),
        out(file),
        batches(static_cast<std::size_t>(threads) + 2) {
    try {
      for (int i = 0; i < threads; ++i) workers.emplace_back([this] { Render(); });
      output = std::thread([this] { Output(); });
    } catch (...) {
      Close();
      throw;
    }
  }

  // Lets the threads end once every batch handed over is written, and waits for them.
  void Close() {
    {
      std::lock_guard lock(mutex);
      closing = true;
    }
    filled.notify_all();
    rendered.notify_all();
    for (std::thread& worker : workers) worker.join();
    if (output.joinable()) output.join();
  }

  // Waits for a free batch and hands it to the workers.
  void Hand(std::uint64_t first, std::size_t count) {
    {
      std::unique_lock lock(mutex);
      Batch* free = nullptr;
      for (;;) {
        for (Batch& batch : batches) {
          if (batch.state == Batch::State::kFree) free = &batch;
        }
        if (free != nullptr) break;
        freed.wait(lock);
      }
      free->state = Batch::State::kFilled;
      free->sequence = next_sequence++;
      free->first = first;
      free->count = count;
      ++waiting;
    }
    filled.notify_one();
  }

  // A worker: renders filled batches, oldest first.
  void Render() {
    std::unique_lock lock(mutex);
    for (;;) {
      Batch* found = nullptr;
      for (Batch& batch : batches) {
        if (batch.state == Batch::State::kFilled &&
            (found == nullptr || batch.sequence < found->sequence)) {
          found = &batch;
        }
      }
      if (found == nullptr) {
        if (closing) return;
        filled.wait(lock);
        continue;
      }
      found->state = Batch::State::kRendering;
      if (--waiting > 0) filled.notify_one();
      lock.unlock();
      RenderBatch(found);
      lock.lock();
      found->state = Batch::State::kRendered;
      rendered.notify_one();
    }
  }

  // Turns a batch's points into text; without the memory for it, into nothing, and the
  // output stops.
  void RenderBatch(Batch* batch) {
    batch->text.clear();
    batch->rows = 0;
    try {
      TextSink sink(*formatter, batch);
      owner.RenderBatch(batch->first, batch->count, sink);
    } catch (const std::bad_alloc&) {
      batch->text.clear();
      batch->rows = 0;
      out_of_memory.store(true, std::memory_order_relaxed);
    }
  }

  // Writes a batch after the head or a separator; nothing once the output stopped.
  void WriteBatch(const Batch& batch, std::string* joint) {
    if (batch.rows == 0 || out_of_memory.load(std::memory_order_relaxed)) return;
    try {
      *joint = rows_written == 0 ? formatter->Head() : std::string(formatter->Separator());
    } catch (const std::bad_alloc&) {
      out_of_memory.store(true, std::memory_order_relaxed);
      return;
    }
    if (out->Write(*joint) && out->Write(batch.text)) rows_written += batch.rows;
  }

  // The output: writes the rendered batches in sequence, the head before the first row and
  // a separator between batches, and frees them.
  void Output() {
    std::unique_lock lock(mutex);
    std::uint64_t next = 0;
    std::string joint;
    for (;;) {
      Batch* found = nullptr;
      bool pending = false;
      for (Batch& batch : batches) {
        if (batch.state != Batch::State::kFree) pending = true;
        if (batch.state == Batch::State::kRendered && batch.sequence == next) found = &batch;
      }
      if (found == nullptr) {
        if (closing && !pending) return;
        rendered.wait(lock);
        continue;
      }
      lock.unlock();
      WriteBatch(*found, &joint);
      lock.lock();
      found->state = Batch::State::kFree;
      ++next;
      freed.notify_one();
    }
  }
};

PipelineBase::PipelineBase(const std::vector<Column>& columns, Format format, OutputStream* out,
                           int threads, const ColumnChoice* choice)
    : state_(std::make_unique<State>(*this, columns, format, out, threads, choice)) {}

PipelineBase::~PipelineBase() = default;

void PipelineBase::Hand(std::uint64_t first, std::size_t count) { state_->Hand(first, count); }

void PipelineBase::Finish() {
  State& s = *state_;
  s.Close();
  s.finished = true;
  if (s.out_of_memory.load(std::memory_order_relaxed)) throw std::bad_alloc();
  s.out->Write(s.rows_written == 0 ? s.formatter->Empty() : s.formatter->Tail());
  s.out->Flush();
}

void PipelineBase::Close() {
  State& s = *state_;
  if (s.finished) return;
  s.finished = true;
  s.Close();
}

bool PipelineBase::Stopped() const {
  return state_->out->failed() || state_->out_of_memory.load(std::memory_order_relaxed);
}

int PipelineThreads() {
  // The calling thread only hands out batches and the output thread mostly waits for the
  // system: every processor computes.
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace rfstage
