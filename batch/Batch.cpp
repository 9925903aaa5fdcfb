#include "batch/Batch.h"

#include "batch/BatchInternal.h"
#include "render/Code.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <sstream>
#include <thread>
#include <utility>

using namespace batch_internal;

namespace {

// The output the options ask for.
std::unique_ptr<TBatchSink> SinkFor(const TBatchOptions& Options, const TColumns& Columns) {
  TSinkOptions Where;
  Where.Out = Options.OutFolder;
  Where.Sheet = Options.Sheet;
  Where.Captions = Columns.Caption >= 0;
  Where.Style = Options.Picture.Style;
  Where.Force = Options.Force;
  Where.Durable = Options.Durable;
  Where.Program = Options.Program;
  return MakeSink(Where);
}

// How a batch's reading ended.
struct TBatchEnd {
  long long Made = 0, Failed = 0, Read = 0;
  bool Interrupted = false, ReadFailed = false;
};

// Completes the output with the manifest and says how the batch went.
TBatchOutcome FinishBatch(const TBatchEnd& End, const TBatchOptions& Options, TBatchSink& Sink,
                          TManifest& Manifest, std::ostream& Err) {
  const std::string& Me = Options.Program;
  const long long Done = End.Made + End.Failed;
  if (End.Interrupted)
    Manifest.AddNote("interrupted after " + std::to_string(Done) + " of " +
                     std::to_string(End.Read) + " rows read");
  TBatchOutcome Outcome = End.Interrupted ? TBatchOutcome::Interrupted
                          : End.Failed    ? TBatchOutcome::RowsFailed
                                          : TBatchOutcome::Done;
  if (End.ReadFailed) {
    Err << Me << Options.Input << ": read error after row " << End.Read << "\n";
    if (!End.Interrupted) Outcome = TBatchOutcome::RowsFailed;
  }
  std::string Error;
  if (!Sink.Finish(Manifest, Error)) {
    Err << Me << "cannot write " << Sink.ManifestPlace() << ": " << Error << "\n";
    if (!End.Interrupted) Outcome = TBatchOutcome::RowsFailed;
  }
  if (End.Interrupted) Err << Me << "interrupted after " << Done << " of " << End.Read << " rows\n";
  Err.flush();
  return Outcome;
}

// Reports the rows made in row order, on RunBatch's thread: a row kept goes to the sink in row
// order, every row into the manifest, the counters are kept up to date, and a failed row or a
// warning is said on Err. Once a row was left undone by Stop, no row after it is reported.
class TReporter {
public:
  TReporter(const TBatchOptions& Options, TBatchSink& Sink, TManifest& Manifest, TResults& Results,
            TBatchProgress& Counters, std::uint64_t RowsStart, std::ostream& Err)
      : FOptions(Options), FSink(Sink), FManifest(Manifest), FResults(Results), FCounters(Counters),
        FRowsStart(RowsStart), FErr(Err) {}
  // A row was read, ending at Ends in the input.
  void RowRead(std::uint64_t Ends) { FRowEnds.push_back(Ends); }
  // Reports the rows finished that come next in order, waiting up to Wait for them.
  void Report(std::chrono::milliseconds Wait) {
    const long long First = FNext;
    for (TMadeChunk& Chunk : FResults.TakeInOrder(FNext, Wait))
      for (TRowOutput& Output : Chunk)
        ReportRow(Output, First);
    if (FNext == First) return;
    FRowEnds.erase(FRowEnds.begin(), FRowEnds.begin() + (FNext - First));
  }
  long long Next() const { return FNext; } // the oldest row not yet reported
  long long Made() const { return FMade; }
  long long Failed() const { return FFailed; }

private:
  void ReportRow(TRowOutput& Output, long long First) {
    TRowResult& R = Output.Result;
    FUndone = FUndone || R.Skipped;
    if (FUndone) return;
    if (R.Error.empty()) {
      FSink.TakeInRowOrder(Output);
      if (!R.Error.empty()) R.Version = 0; // written nowhere: the manifest describes no code
    }
    FManifest.Add(R);
    if (R.Error.empty()) {
      ++FMade;
      FCounters.BytesWritten.fetch_add(Output.Bytes);
    } else {
      ++FFailed;
    }
    const std::uint64_t Ends = FRowEnds[static_cast<std::size_t>(R.Row - First)];
    FCounters.SetDone(FMade, FFailed, Ends - FRowsStart);
    if (FOptions.OnRow) FOptions.OnRow(R);
    const std::string& Me = FOptions.Program;
    if (!R.Error.empty())
      FErr << Me << "row " << R.Row << " (line " << R.Line << "): " << R.Error << "\n";
    else if (!R.Warning.empty())
      FErr << Me << "row " << R.Row << " (line " << R.Line << "): warning: " << R.Warning << "\n";
  }

  const TBatchOptions& FOptions;
  TBatchSink& FSink;
  TManifest& FManifest;
  TResults& FResults;
  TBatchProgress& FCounters;
  std::uint64_t FRowsStart;
  std::ostream& FErr;
  std::deque<std::uint64_t> FRowEnds; // where each row not yet reported ends in the input
  long long FNext = 1, FMade = 0, FFailed = 0;
  bool FUndone = false;
};

// Reads the rows into chunks for the workers and answers how many were read. A chunk goes to the
// workers when it holds about four milliseconds of work (by the workers' time a row so far; at
// most kMaxChunkRows rows), or as soon as the input has nothing more at once (a slow pipe's rows
// are made as they come). The reader stays at most Window rows ahead of the oldest row not yet
// reported. Once interrupted, it reads no further, and the manifest ends with the last row made
// before the first row left undone.
long long ReadIntoChunks(TBatchInput& Input, std::uint64_t RowsStart, int Jobs, TJobQueue& Queue,
                         const TWorkDone& Work, TReporter& Reporter, TBatchProgress& Counters,
                         const TBatchOptions& Options) {
  auto Stopped = [&] { return Options.Stop && Options.Stop->load() != 0; };
  TCsvReader& Reader = Input.Reader();
  const long long Window = static_cast<long long>(Jobs * 3 + 2) * kMaxChunkRows;
  long long Row = 0;
  TChunk Chunk;
  auto ChunkRows = [&] {
    const long long Done = Work.Rows.load();
    if (Done < Jobs) return std::size_t{1}; // no measure yet: one row each to begin with
    const double PerRow = static_cast<double>(Work.Nanoseconds.load()) / static_cast<double>(Done);
    return std::clamp(static_cast<std::size_t>(kChunkNanoseconds / std::max(PerRow, 1.0)),
                      std::size_t{1}, kMaxChunkRows);
  };
  auto Send = [&] {
    if (Chunk.empty()) return;
    Queue.Push(std::move(Chunk));
    Chunk = TChunk();
    Chunk.reserve(kMaxChunkRows);
  };
  Input.SetIdle([&] {
    Send();
    Reporter.Report(std::chrono::milliseconds(0));
  });
  TCsvRecord Record;
  std::string CsvError;
  while (!Stopped()) {
    const TCsvStatus Status = Reader.Next(Record, CsvError);
    if (Status == TCsvStatus::End) break;
    ++Row;
    Reporter.RowRead(Reader.BytesRead());
    Counters.InputBytesRead.store(Reader.BytesRead() - RowsStart);
    Counters.RowsRead.store(Row);
    if (Status == TCsvStatus::Error)
      Chunk.push_back(TJob{Row, Record.Line, {}, CsvError});
    else
      Chunk.push_back(TJob{Row, Record.Line, std::move(Record.Fields), {}});
    if (Chunk.size() >= ChunkRows()) Send();
    Reporter.Report(std::chrono::milliseconds(0));
    while (Row - Reporter.Next() >= Window) {
      Send();
      Reporter.Report(std::chrono::milliseconds(50));
    }
  }
  Input.SetIdle({});
  Send();
  return Row;
}

} // namespace

TBatchPreview PreviewBatch(const TBatchOptions& Options, std::size_t MaxRows) {
  TBatchPreview Preview;
  std::ostringstream Why;
  TBatchOptions Quiet = Options;
  Quiet.Program.clear();
  TRefusal Refuse("", Why);
  TBatchInput Input(Quiet, Refuse);
  if (!Input.Ok()) {
    Preview.Error = Why.str();
    if (!Preview.Error.empty() && Preview.Error.back() == '\n') Preview.Error.pop_back();
    return Preview;
  }
  TCsvRecord Record;
  std::string Error;
  for (bool First = true; First || Preview.Rows.size() < MaxRows; First = false) {
    const TCsvStatus Status = Input.Reader().Next(Record, Error);
    if (Status == TCsvStatus::End) break;
    if (Status == TCsvStatus::Error) {
      Preview.Error = (First ? "header" : "row " + std::to_string(Preview.Rows.size() + 1)) +
                      " (line " + std::to_string(Record.Line) + "): " + Error;
      break;
    }
    if (First) {
      Preview.Header = std::move(Record.Fields);
      Input.Reader().SetExpectedFields(Preview.Header.size());
    } else {
      Preview.Rows.push_back(std::move(Record.Fields));
    }
  }
  if (Preview.Header.empty() && Preview.Error.empty()) Preview.Error = "no header row";
  return Preview;
}

TSheetCodes SheetCodesOf(const TBatchOptions& Options, std::size_t MaxCodes) {
  // The rows made as the sheet sink's workers make them, by a sink that keeps nothing.
  struct TGrids final : TBatchSink {
    bool Open(TManifest&, TRefusal&) override { return true; }
    bool WantsGrid() const override { return true; }
    void TakeOnWorker(TRowOutput&) override {}
    bool Finish(TManifest&, std::string&) override { return true; }
    std::string ManifestPlace() const override { return {}; }
  } Grids;
  TSheetCodes Out;
  TBatchOptions Sheet = Options;
  Sheet.Program.clear();
  if (!Sheet.Sheet) Sheet.Sheet = TSheetLayout{};
  std::ostringstream Why;
  auto Refused = [&] {
    Out.Error = Why.str();
    while (!Out.Error.empty() && Out.Error.back() == '\n')
      Out.Error.pop_back();
    return Out;
  };
  TRefusal Refuse("", Why);
  TBatchInput Input(Sheet, Refuse);
  if (!Input.Ok()) return Refused();
  const std::optional<TColumns> Columns = ReadColumns(Input.Reader(), Sheet, Refuse);
  if (!Columns) return Refused();
  TLogoCache Logos(Sheet.InputText ? std::string("-") : Sheet.Input, Sheet.LogoFolder);
  TCsvRecord Record;
  std::string CsvError;
  // Failed rows take no cell, as on the sheet; a few hundred of them end the search.
  for (long long Row = 1;
       Out.Codes.size() < MaxCodes && Row <= static_cast<long long>(MaxCodes) + 200; ++Row) {
    const TCsvStatus Status = Input.Reader().Next(Record, CsvError);
    if (Status == TCsvStatus::End) break;
    if (Status == TCsvStatus::Error) continue;
    TRowOutput Made = MakeRow(TJob{Row, Record.Line, std::move(Record.Fields), {}}, *Columns, Sheet,
                              Grids, Logos);
    if (Made.Result.Error.empty())
      Out.Codes.push_back(
          TSheetCode{std::move(Made.Picture.Grid), Made.Picture.Style, std::move(Made.Caption)});
  }
  return Out;
}

TBatchResult RunBatch(const TBatchOptions& Options, std::ostream& Err) {
  const std::string& Me = Options.Program;
  TBatchResult Result;
  TBatchProgress Unwatched;
  TBatchProgress& Counters = Options.Progress ? *Options.Progress : Unwatched;
  struct TFinished {
    TBatchProgress& Counters;
    ~TFinished() { Counters.Finished.store(true); }
  } Finished{Counters};

  TRefusal Refuse(Me, Err);
  const auto Refused = [&] {
    Result.Refusal = Refuse.Why();
    Result.Refused = Refuse.Which();
    return Result;
  };
  TBatchInput Input(Options, Refuse);
  if (!Input.Ok()) return Refused();
  const std::optional<TColumns> Header = ReadColumns(Input.Reader(), Options, Refuse);
  if (!Header) return Refused();
  const TColumns& Columns = *Header;
  const std::uint64_t RowsStart = Input.Reader().BytesRead(); // where the first row begins
  const std::uint64_t TotalBytes = Input.TotalBytes();
  Counters.InputBytesAll.store(TotalBytes > RowsStart ? TotalBytes - RowsStart : 0);

  // The output (a folder is held against a second batch and cleared of what a killed one left).
  const std::unique_ptr<TBatchSink> Sink = SinkFor(Options, Columns);
  TManifest Manifest;
  if (!Sink->Open(Manifest, Refuse)) return Refused();
  Result.Output = Options.OutFolder;
  Result.Manifest = Sink->ManifestPlace();
  if (!Options.Picture.Verify) {
    if (const std::string Weak = ColourWarning(Options.Picture.Style); !Weak.empty())
      Err << Me << "warning: " << Weak << "\n";
  }

  // The workers, and the reporting in row order on this thread while it reads.
  const int Jobs = std::max(1, Options.Jobs);
  TJobQueue Queue(static_cast<std::size_t>(Jobs) * 2);
  TLogoCache Logos(Options.InputText ? std::string("-") : Options.Input, Options.LogoFolder);
  TResults Results;
  TBeginGate Gate(Options.Stop);
  TWorkDone Work;
  std::vector<std::thread> Workers =
      StartWorkers(Jobs, Queue, Results, Gate, Work, Columns, Options, *Sink, Logos);
  TReporter Reporter(Options, *Sink, Manifest, Results, Counters, RowsStart, Err);
  const long long Row =
      ReadIntoChunks(Input, RowsStart, Jobs, Queue, Work, Reporter, Counters, Options);
  const bool ReadFailed = Input.Failed();
  Queue.Close();
  while (Reporter.Next() <= Row)
    Reporter.Report(std::chrono::milliseconds(50));
  for (std::thread& W : Workers)
    W.join();

  Result.Made = Reporter.Made();
  Result.Failed = Reporter.Failed();
  Result.Read = Row;
  const bool Stopped = Options.Stop && Options.Stop->load() != 0;
  Result.Outcome = FinishBatch(TBatchEnd{Result.Made, Result.Failed, Row, Stopped, ReadFailed},
                               Options, *Sink, Manifest, Err);
  return Result;
}
