// The batch engine's rooms, for batch/ only (no public interface: see batch/Batch.h): reading the
// rows (the input, the header's columns, what a row means), the workers and their chunks (the
// queue, the results waiting in row order, the gate that stops beginning rows, the work
// counters), and the writer and reporter in Batch.cpp. The reader and the reporter run on
// RunBatch's thread; TJobQueue, TResults, TBeginGate, TWorkDone and TLogoCache are safe from any
// thread; MakeRow runs on the workers, any number at once.
#pragma once

#include "batch/Batch.h"
#include "batch/Csv.h"
#include "batch/Sink.h"
#include "render/Logo.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <poll.h>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace batch_internal {

// ---- reading rows (BatchRows.cpp) ----

// A value quoted for a message: printable characters as they are, others as \xNN.
std::string Quoted(std::string_view Value);

// The CSV input as a file descriptor, its bytes handed over as they arrive (rows piped in slowly
// are made at once), and a set Stop ending the reading within a tenth of a second however long
// a pipe stays silent or an input runs on.
class TInput {
public:
  TInput(int Fd, bool Owned, const std::atomic<int>* Stop) : FFd(Fd), FOwned(Owned), FStop(Stop) {}
  TInput(const TInput&) = delete;
  TInput& operator=(const TInput&) = delete;
  ~TInput() {
    if (FOwned && FFd >= 0) ::close(FFd);
  }
  TCsvSource Source() {
    return [this](char* Into, std::size_t Size) { return Read(Into, Size); };
  }
  bool Failed() const { return FFailed; }
  // Called whenever the input has nothing to hand over at once (a pipe waiting for its writer),
  // and then about ten times a second while it stays silent: the rows read so far can go on.
  void SetIdle(std::function<void()> Idle) { FIdle = std::move(Idle); }

private:
  long long Read(char* Into, std::size_t Size) {
    for (;;) {
      if (FStop && FStop->load() != 0) return kCsvStopped;
      pollfd Wait{FFd, POLLIN, 0};
      int Ready = ::poll(&Wait, 1, 0);
      if (Ready == 0) {
        if (FIdle) FIdle();
        Ready = ::poll(&Wait, 1, 100);
      }
      if (Ready < 0 && errno != EINTR) break;
      if (Ready <= 0) continue;
      const ssize_t Got = ::read(FFd, Into, Size);
      if (Got >= 0) return Got;
      if (errno != EINTR && errno != EAGAIN) break;
    }
    FFailed = true;
    return kCsvStopped;
  }

  int FFd;
  bool FOwned;
  const std::atomic<int>* FStop;
  bool FFailed = false;
  std::function<void()> FIdle;
};

struct TJob {
  long long Row = 0;
  long long Line = 0;
  std::vector<std::string> Fields;
  std::string Error; // the reader's: the row is malformed and is not made
};

// The columns of the header, by role.
struct TColumns {
  int Kind = -1;
  int File = -1;
  int ECLevel = -1;  // the ec column: L, M, Q or H for the row, empty for --ec
  int Boost = -1;    // the boost column: yes or no for the row, empty for --boost
  int Encoding = -1; // the encoding column: an --encoding name for the row, empty for --encoding
  int Caption = -1;  // the column --caption names (any column, known or not)
  // The design columns (logo, logo-size, shape, finder-shape, finder-color) in the order of
  // kDesignColumns; empty cells keep the options' design.
  int Design[5] = {-1, -1, -1, -1, -1};
  std::vector<std::pair<int, std::string>> Fields; // index, field name
  std::vector<std::string> Names;                  // every column's name as the header gives it
  std::size_t Count = 0;
};

// The design columns and the part of the design each one sets.
extern const std::pair<std::string_view, std::string TDesignText::*> kDesignColumns[5];

// The logos the rows name, each file read once however many rows use it. A logo column's path is
// taken relative to the CSV file's folder (the current folder for standard input), or to
// --logo-dir, and must name a readable file inside that folder, symbolic links resolved: a CSV
// from elsewhere cannot draw other files into its codes. Every path refused for where it leads
// gets one message, whether the file is missing, unreadable or outside, so that the messages tell
// nothing of files outside. At most kKept files are kept (a few megabytes each at most); a batch
// naming more reads them again.
class TLogoCache {
public:
  TLogoCache(const std::string& Input, const std::filesystem::path& LogoFolder)
      : FFolder(!LogoFolder.empty() ? LogoFolder
                : Input == "-"      ? std::filesystem::path(".")
                                    : std::filesystem::path(Input).parent_path()),
        FRefusal(LogoFolder.empty()
                     ? Say(QT_TRANSLATE_NOOP(
                           "Messages", "no readable file of that name in the CSV file's folder"))
                     : Say(QT_TRANSLATE_NOOP("Messages",
                                             "no readable file of that name in --logo-dir"))),
        FOwnFolder(!LogoFolder.empty()) {
    if (FFolder.empty()) FFolder = ".";
    std::error_code Ec;
    FRoot = std::filesystem::canonical(FFolder, Ec);
  }
  // Outside is set when Name is refused for where it leads.
  TLogoLoad Load(const std::string& Name, bool& Outside) {
    const std::optional<std::filesystem::path> Path = Inside(Name);
    Outside = !Path;
    if (!Path) return TLogoLoad{nullptr, FRefusal};
    const std::string Key = Path->string();
    {
      const std::lock_guard Guard(FLock);
      if (const auto It = FLogos.find(Key); It != FLogos.end()) return It->second;
    }
    TLogoLoad Load = LoadLogo(QString::fromStdString(Key));
    const std::lock_guard Guard(FLock);
    if (FLogos.size() >= kKept) FLogos.clear();
    FLogos.emplace(Key, Load);
    return Load;
  }

  // Whether the logos come from a folder of their own (--logo-dir) rather than the CSV file's.
  bool OwnFolder() const { return FOwnFolder; }

private:
  // The file Name leads to, when it is a readable file inside the folder.
  std::optional<std::filesystem::path> Inside(const std::string& Name) const {
    const std::filesystem::path Relative(Name);
    if (FRoot.empty() || Relative.empty() || Relative.is_absolute() ||
        Name.find('\\') != std::string::npos)
      return std::nullopt;
    std::error_code Ec;
    const std::filesystem::path Real = std::filesystem::canonical(FFolder / Relative, Ec);
    if (Ec) return std::nullopt;
    const auto Mismatch = std::mismatch(FRoot.begin(), FRoot.end(), Real.begin(), Real.end());
    if (Mismatch.first != FRoot.end() || !std::filesystem::is_regular_file(Real, Ec) ||
        ::access(Real.c_str(), R_OK) != 0)
      return std::nullopt;
    return Real;
  }

  static constexpr std::size_t kKept = 16;
  std::filesystem::path FFolder;
  std::filesystem::path FRoot; // the folder, its links resolved (empty: it does not exist)
  TMessage FRefusal;
  bool FOwnFolder;
  std::mutex FLock;
  std::map<std::string, TLogoLoad> FLogos;
};

// A row's result before it is made: no file yet, and with --verify not verified.
TRowResult RowResult(long long Row, long long Line, const TBatchOptions& Options,
                     TMessage Error = {});

// The header row: kind, file and field names, every unknown name named at once. Empty, after
// saying why by Refuse, when the batch cannot start.
std::optional<TColumns> ReadColumns(TCsvReader& Reader, const TBatchOptions& Options,
                                    TRefusal& Refuse);

// Makes one row: its kind, its fields, its file name, the picture, and hands it to the sink.
TRowOutput MakeRow(const TJob& Job, const TColumns& Columns, const TBatchOptions& Options,
                   TBatchSink& Sink, TLogoCache& Logos);

// The input the options name, opened for the reader: the text held in memory, or the file (or
// standard input) read as it arrives. Not Ok, after saying why by Refuse, when it cannot be read.
class TBatchInput {
public:
  TBatchInput(const TBatchOptions& Options, TRefusal& Refuse);
  bool Ok() const { return FReader.has_value(); }
  TCsvReader& Reader() { return *FReader; }
  bool Failed() const { return FFile && FFile->Failed(); }
  void SetIdle(std::function<void()> Idle) {
    if (FFile) FFile->SetIdle(std::move(Idle));
  }
  std::uint64_t TotalBytes() const { return FTotal; }

private:
  std::optional<TInput> FFile;
  std::optional<TCsvReader> FReader;
  std::uint64_t FTotal = 0;
};

// ---- the workers and their chunks (BatchWork.cpp) ----

// Rows travel between the reader, the workers and the writer in chunks of consecutive rows, so
// that waking a thread is paid once for many rows rather than for each one.
using TChunk = std::vector<TJob>;
using TMadeChunk = std::vector<TRowOutput>;
inline constexpr std::size_t kMaxChunkRows = 64;
// The work a chunk holds, by the workers' time a row so far: enough that a thread's wake-up is
// small beside it, little enough that two workers end together and a slow row does not hold up
// the report.
inline constexpr double kChunkNanoseconds = 4e6;

// Which rows are begun once Stop is set: the rows begun must be the first ones, with no gap, for
// the manifest to say where the batch stopped. One word holds the highest row begun and whether
// the batch is stopped; once stopped, that row is frozen: every row before it is still made
// (workers are finishing their chunks), every row after it is not begun.
class TBeginGate {
public:
  explicit TBeginGate(const std::atomic<int>* Stop) : FStop(Stop) {}
  bool Begin(long long Row) {
    long long Word = FWord.load();
    for (;;) {
      if (Word & 1) return Row < (Word >> 1);
      const long long Next = FStop && FStop->load() != 0 ? Word | 1 : std::max(Word >> 1, Row) << 1;
      if (FWord.compare_exchange_weak(Word, Next)) {
        if (!(Next & 1)) return true;
        Word = Next;
      }
    }
  }

private:
  const std::atomic<int>* FStop;
  std::atomic<long long> FWord{0};
};

// The bounded queue of chunks between the reader and the workers.
class TJobQueue {
public:
  explicit TJobQueue(std::size_t Capacity) : FCapacity(Capacity) {}
  void Push(TChunk Chunk) {
    std::unique_lock Lock(FMutex);
    FNotFull.wait(Lock, [&] { return FChunks.size() < FCapacity; });
    FChunks.push_back(std::move(Chunk));
    FNotEmpty.notify_one();
  }
  // False when the queue is closed and empty.
  bool Pop(TChunk& Chunk) {
    std::unique_lock Lock(FMutex);
    FNotEmpty.wait(Lock, [&] { return !FChunks.empty() || FClosed; });
    if (FChunks.empty()) return false;
    Chunk = std::move(FChunks.front());
    FChunks.pop_front();
    FNotFull.notify_one();
    return true;
  }
  void Close() {
    std::lock_guard Lock(FMutex);
    FClosed = true;
    FNotEmpty.notify_all();
  }

private:
  std::size_t FCapacity;
  std::mutex FMutex;
  std::condition_variable FNotFull, FNotEmpty;
  std::deque<TChunk> FChunks;
  bool FClosed = false;
};

// Finished chunks, waiting to be reported in row order.
class TResults {
public:
  void Put(TMadeChunk Chunk) {
    if (Chunk.empty()) return;
    std::lock_guard Lock(FMutex);
    const long long First = Chunk.front().Result.Row;
    FDone.emplace(First, std::move(Chunk));
    FChanged.notify_all();
  }
  // Takes the finished rows that come next in order (Next upward), waiting up to Wait for them.
  std::vector<TMadeChunk> TakeInOrder(long long& Next, std::chrono::milliseconds Wait) {
    std::unique_lock Lock(FMutex);
    // No wait at all when none is asked for: even a wait already timed out enters the kernel.
    if (Wait.count() > 0) FChanged.wait_for(Lock, Wait, [&] { return FDone.count(Next) != 0; });
    std::vector<TMadeChunk> Out;
    for (auto It = FDone.find(Next); It != FDone.end(); It = FDone.find(Next)) {
      Next += static_cast<long long>(It->second.size());
      Out.push_back(std::move(It->second));
      FDone.erase(It);
    }
    return Out;
  }

private:
  std::mutex FMutex;
  std::condition_variable FChanged;
  std::map<long long, TMadeChunk> FDone;
};

// What the workers have spent making rows, for the reader to size its chunks by.
struct TWorkDone {
  std::atomic<long long> Nanoseconds{0};
  std::atomic<long long> Rows{0};
};

// Jobs worker threads making the chunks the queue hands out, their results put in Results; once
// interrupted, the rows the gate does not let begin come back marked as skipped.
std::vector<std::thread> StartWorkers(int Jobs, TJobQueue& Queue, TResults& Results,
                                      TBeginGate& Gate, TWorkDone& Work, const TColumns& Columns,
                                      const TBatchOptions& Options, TBatchSink& Sink,
                                      TLogoCache& Logos);

} // namespace batch_internal
