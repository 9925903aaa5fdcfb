// The workers and their chunks: the rows made on worker threads, the counters they keep.
#include "batch/BatchInternal.h"

#include <algorithm>

namespace batch_internal {

std::vector<std::thread> StartWorkers(int Jobs, TJobQueue& Queue, TResults& Results,
                                      TBeginGate& Gate, TWorkDone& Work, const TColumns& Columns,
                                      const TBatchOptions& Options, TBatchSink& Sink,
                                      TLogoCache& Logos) {
  std::vector<std::thread> Workers;
  for (int I = 0; I < Jobs; ++I)
    Workers.emplace_back([&] {
      TChunk Chunk;
      while (Queue.Pop(Chunk)) {
        const auto Start = std::chrono::steady_clock::now();
        TMadeChunk Made(Chunk.size());
        for (std::size_t J = 0; J < Chunk.size(); ++J) {
          const TJob& Job = Chunk[J];
          TRowOutput& R = Made[J];
          if (!Gate.Begin(Job.Row)) { // interrupted: the rows not yet begun are not made
            R.Result = RowResult(Job.Row, Job.Line, Options);
            R.Result.Skipped = true;
          } else if (!Job.Error.empty()) {
            R.Result = RowResult(Job.Row, Job.Line, Options, PlainBytes(Job.Error));
          } else {
            try {
              R = MakeRow(Job, Columns, Options, Sink, Logos);
            } catch (const std::exception& E) {
              R = TRowOutput();
              R.Result = RowResult(
                  Job.Row, Job.Line, Options,
                  Say(QT_TRANSLATE_NOOP("Messages", "internal error: %1"), {PlainBytes(E.what())}));
            }
          }
        }
        Work.Nanoseconds.fetch_add(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                       std::chrono::steady_clock::now() - Start)
                                       .count());
        Work.Rows.fetch_add(static_cast<long long>(Chunk.size()));
        Results.Put(std::move(Made));
      }
    });
  return Workers;
}

} // namespace batch_internal

void TBatchProgress::SetDone(long long Made, long long Failed, std::uint64_t InputBytes) {
  FSequence.fetch_add(1); // odd: being written
  RowsMade.store(Made);
  RowsFailed.store(Failed);
  InputBytesDone.store(InputBytes);
  FSequence.fetch_add(1);
}

TBatchProgress::TDone TBatchProgress::Done() const {
  for (;;) {
    const unsigned Before = FSequence.load();
    TDone D{RowsMade.load(), RowsFailed.load(), InputBytesDone.load()};
    if (Before % 2 == 0 && FSequence.load() == Before) return D;
    std::this_thread::yield();
  }
}
