#include "rfstage/pipeline.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <new>
#include <string>
#include <system_error>
#include <thread>

#include "rfstage/processors.h"

namespace rfstage {

namespace {

// Where a slot is with the batch it holds.
enum class Phase : std::uint64_t {
  kFree,      // the batch may be rendered into it
  kRendered,  // its text is there, waiting for its turn to be written
  kWriting,   // a thread is writing it
};

// The phase of a slot with batch `batch`, as one number: every batch has numbers of its own,
// so that a number a thread waits for or swaps never comes back.
std::uint64_t Code(std::uint64_t batch, Phase phase) {
  return 3 * batch + static_cast<std::uint64_t>(phase);
}

// One slot of the ring: the text of one batch at a time; batch b goes into slot b % slots.
// Each slot has cache lines of its own, so that threads on different slots do not slow each
// other.
struct alignas(64) Slot {
  std::atomic<std::uint64_t> phase{0};  // Code(batch, phase)
  std::atomic<std::uint32_t> frees{0};  // times freed (wrapping): what a sleeper waits on
  std::atomic<int> sleepers{0};         // threads waiting for it to be freed
  std::string text;                     // the rows, Separator between them
  std::uint64_t rows = 0;               // rows in `text`
  std::size_t points = 0;               // points of the batch
};

// Formats each row it takes onto the end of a text.
class TextSink : public RowSink {
 public:
  TextSink(const Formatter& formatter, std::string* text, std::uint64_t* rows)
      : formatter_(formatter), text_(text), rows_(rows) {}
  void Take(const Row& row) override {
    if ((*rows_)++ > 0) text_->append(formatter_.Separator());
    formatter_.Append(row, text_);
  }

 private:
  const Formatter& formatter_;
  std::string* text_;
  std::uint64_t* rows_;
};

// A claim at or above this is no batch: the counter is set to it to stop the claims.
constexpr std::uint64_t kHalted = std::numeric_limits<std::uint64_t>::max() / 4;

// The points whose text sizes the batches.
constexpr std::size_t kSamplePoints = 16;

// Slots beyond one a thread: a thread held up for a batch or so does not stop the others.
constexpr int kSpareSlots = 4;

// How long a thread whose slot is not yet free looks again before it sleeps: some 100 us of
// pause instructions. The head of the ring is held up mostly for less (a page fault, an
// interrupt), while a sleep and its wake-up take tens of microseconds more, which hold up the
// threads behind it in turn: without the spin a sweep on 15 processors ran at a third of
// its rate, every thread waking and sleeping at each turn of the ring.
constexpr int kSpins = 4000;

}  // namespace

std::size_t BatchPoints(std::size_t point_bytes) {
  return std::clamp<std::size_t>(kBatchBytes / std::max<std::size_t>(1, point_bytes), 1,
                                 kMostBatchPoints);
}

struct PipelineBase::State {
  const PipelineBase& owner;
  std::unique_ptr<Formatter> formatter;
  OutputStream* out;
  const std::uint64_t points;
  const int threads;
  std::vector<Slot> slots;
  std::size_t batch_points = 1;
  std::uint64_t batches = 0;
  const std::function<bool(std::size_t)>* written = nullptr;
  std::uint64_t rows_written = 0;                        // by the thread whose turn it is to write
  alignas(64) std::atomic<std::uint64_t> claim{0};       // the next batch to compute
  alignas(64) std::atomic<std::uint64_t> next_write{0};  // the batch whose turn it is
  std::atomic<bool> out_of_memory{false};

  State(const PipelineBase& o, const std::vector<Column>& columns, Format format,
        OutputStream* file, int thread_count, std::uint64_t point_count, const ColumnChoice* choice)
      : owner(o),
        formatter(MakeFormatter(format, columns, choice)),
        out(file),
        points(point_count),
        threads(std::max(1, thread_count)),
        slots(static_cast<std::size_t>(threads + kSpareSlots)) {}

  Slot& SlotOf(std::uint64_t batch) { return slots[batch % slots.size()]; }

  bool Stopped() const { return out->failed() || out_of_memory.load(std::memory_order_relaxed); }

  // No batch is claimed after this; those claimed before are rendered and written in turn.
  void Halt() { claim.store(kHalted, std::memory_order_relaxed); }

  // Sizes the batches by the text of the first points, and readies the slots.
  void Size() {
    std::string text;
    std::uint64_t rows = 0;
    const auto sample = static_cast<std::size_t>(std::min<std::uint64_t>(points, kSamplePoints));
    try {
      TextSink sink(*formatter, &text, &rows);
      owner.RenderBatch(0, sample, sink);
    } catch (const std::bad_alloc&) {
      text.clear();  // the batches find out again
    }
    const std::size_t point_bytes = (text.size() + sample - 1) / std::max<std::size_t>(1, sample);
    batch_points = BatchPoints(point_bytes);
    batches = (points + batch_points - 1) / batch_points;
    const std::size_t room = (batch_points + 1) * point_bytes + 256;  // a little to spare
    for (std::size_t i = 0; i < slots.size(); ++i) {
      slots[i].phase.store(Code(i, Phase::kFree));
      slots[i].text.reserve(room);  // here, not in each thread's own heap
    }
  }

  // Waits until the slot is in `phase`: looks again for a while (kSpins), then sleeps until
  // its own slot's release wakes it.
  static void Await(Slot& slot, std::uint64_t phase) {
    for (int spin = 0; spin < kSpins && slot.phase.load() != phase; ++spin) {
      __builtin_ia32_pause();
    }
    while (slot.phase.load() != phase) {
      const std::uint32_t seen = slot.frees.load();
      slot.sleepers.fetch_add(1);
      if (slot.phase.load() != phase) slot.frees.wait(seen);  // after the count: see Release
      slot.sleepers.fetch_sub(1);
    }
  }

  // Puts the slot in `phase`, waking the threads that wait for it, if any: of a sleeper that
  // counts itself and then looks at the phase, and this store and look at the count, one sees
  // the other's.
  static void Release(Slot& slot, std::uint64_t phase) {
    slot.phase.store(phase);
    slot.frees.fetch_add(1);
    if (slot.sleepers.load() > 0) slot.frees.notify_all();
  }

  // A thread: claims the next batch, waits for its slot, renders into it and writes what is
  // in turn, until no batch is left or the claims were halted.
  void Work() {
    for (;;) {
      const std::uint64_t batch = claim.fetch_add(1, std::memory_order_relaxed);
      if (batch >= batches) return;
      Slot& slot = SlotOf(batch);
      Await(slot, Code(batch, Phase::kFree));
      RenderInto(batch, &slot);
      slot.phase.store(Code(batch, Phase::kRendered));  // before the turn is looked at
      WriteFrom(batch);
    }
  }

  // Turns a batch's points into text; nothing after the output stopped (it would be
  // dropped); without the memory for it, nothing, and the output stops.
  void RenderInto(std::uint64_t batch, Slot* slot) {
    const std::uint64_t first = batch * batch_points;
    slot->points = static_cast<std::size_t>(std::min<std::uint64_t>(batch_points, points - first));
    slot->text.clear();
    slot->rows = 0;
    if (Stopped()) return;
    try {
      TextSink sink(*formatter, &slot->text, &slot->rows);
      owner.RenderBatch(first, slot->points, sink);
    } catch (const std::bad_alloc&) {
      slot->text.clear();
      slot->rows = 0;
      out_of_memory.store(true, std::memory_order_relaxed);
    }
  }

  // Writes batch `batch` and the rendered batches after it when it is the batch's turn; when
  // it is not, the thread that writes the batch before it finds it rendered. Of the thread
  // that renders a batch and the one that writes the batch before, one sees the other's
  // store (both are sequentially consistent) and takes the slot: exactly one writes it.
  void WriteFrom(std::uint64_t batch) {
    while (next_write.load() == batch) {
      Slot& slot = SlotOf(batch);
      std::uint64_t rendered = Code(batch, Phase::kRendered);
      if (!slot.phase.compare_exchange_strong(rendered, Code(batch, Phase::kWriting))) return;
      WriteSlot(slot);
      Release(slot, Code(batch + slots.size(), Phase::kFree));
      next_write.store(++batch);
    }
  }

  // Writes a slot after the head or a separator (nothing once the output stopped) and says
  // so; halts the claims when the output stopped or `written` says so.
  void WriteSlot(const Slot& slot) {
    if (slot.rows > 0 && !Stopped()) {
      bool joined = false;
      try {
        joined =
            rows_written == 0 ? out->Write(formatter->Head()) : out->Write(formatter->Separator());
      } catch (const std::bad_alloc&) {
        out_of_memory.store(true, std::memory_order_relaxed);
      }
      if (joined && out->Write(slot.text)) rows_written += slot.rows;
    }
    if (Stopped() || !(*written)(slot.points)) Halt();
  }

  // Runs the threads: this one and up to threads - 1 more.
  void Run(const std::function<bool(std::size_t)>& done) {
    written = &done;
    Size();
    std::vector<std::thread> helpers;
    try {
      for (int i = 1; i < threads; ++i) helpers.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      // No more threads to be had: those started and this one compute.
    }
    try {
      Work();
    } catch (...) {
      Halt();
      for (std::thread& helper : helpers) helper.join();
      throw;
    }
    for (std::thread& helper : helpers) helper.join();
  }
};

PipelineBase::PipelineBase(const std::vector<Column>& columns, Format format, OutputStream* out,
                           int threads, std::uint64_t points, const ColumnChoice* choice)
    : state_(std::make_unique<State>(*this, columns, format, out, threads, points, choice)) {}

PipelineBase::~PipelineBase() = default;

void PipelineBase::Run(const std::function<bool(std::size_t)>& written) { state_->Run(written); }

void PipelineBase::Finish() {
  State& s = *state_;
  if (s.out_of_memory.load(std::memory_order_relaxed)) throw std::bad_alloc();
  s.out->Write(s.rows_written == 0 ? s.formatter->Empty() : s.formatter->Tail());
  s.out->Flush();
}

bool PipelineBase::Stopped() const { return state_->Stopped(); }

int PipelineThreads() { return UsableProcessors(); }

}  // namespace rfstage
