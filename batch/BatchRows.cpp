// Reading rows: the input, the header's columns and what a row means.
#include "batch/BatchInternal.h"
#include "platform/TextFile.h"
#include "platform/Unicode.h"
#include "render/Code.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <unistd.h>

namespace batch_internal {

std::string Quoted(std::string_view Value) {
  std::string Out = "\"";
  for (const char C : Value.substr(0, 80)) {
    const unsigned char U = static_cast<unsigned char>(C);
    if (U < 0x20 || U == 0x7F) {
      char Hex[8];
      std::snprintf(Hex, sizeof Hex, "\\x%02X", U);
      Out += Hex;
    } else {
      Out += C;
    }
  }
  if (Value.size() > 80) Out += "...";
  return Out + "\"";
}

namespace {

// Rows held as text, handed over as a file's bytes would be, a set Stop ending the reading.
TCsvSource TextSource(const std::string& Text, const std::atomic<int>* Stop) {
  return [&Text, Stop, At = std::size_t{0}](char* Into, std::size_t Size) mutable -> long long {
    if (Stop && Stop->load() != 0) return kCsvStopped;
    const std::size_t Count = std::min(Size, Text.size() - At);
    std::memcpy(Into, Text.data() + At, Count);
    At += Count;
    return static_cast<long long>(Count);
  };
}

// The row's kind: its kind column, else --kind; nothing after setting R.Error.
std::optional<TKind> RowKind(const TJob& Job, const TColumns& Columns, const TBatchOptions& Options,
                             TRowResult& R) {
  std::optional<TKind> Kind = Options.Kind;
  if (Columns.Kind >= 0 && !Job.Fields[static_cast<std::size_t>(Columns.Kind)].empty()) {
    const std::string& Name = Job.Fields[static_cast<std::size_t>(Columns.Kind)];
    R.Kind = Name;
    Kind = KindFromName(Name);
    if (!Kind) {
      R.Error = "unknown kind " + Quoted(Name) + " (" + KindNames() + ")";
      return std::nullopt;
    }
  }
  if (!Kind) {
    R.Error = "no kind (the kind column is empty and --kind was not given)";
    return std::nullopt;
  }
  R.Kind = std::string(KindName(*Kind));
  return Kind;
}

// The row's file name in R.File and its format: the file column (whose extension may choose the
// format), else, or when its cell is empty, the row number; nothing after setting R.Error. A sheet
// writes no file of a row: its cells are not file names there.
std::optional<TOutputFormat> RowFile(const TJob& Job, const TColumns& Columns,
                                     const TBatchOptions& Options, TRowResult& R) {
  TOutputFormat Format = Options.Picture.Format;
  if (Columns.File < 0 || Options.Sheet ||
      Job.Fields[static_cast<std::size_t>(Columns.File)].empty()) {
    R.File = std::to_string(Job.Row) + std::string(FormatExtension(Format));
    return Format;
  }
  const std::string& Name = Job.Fields[static_cast<std::size_t>(Columns.File)];
  R.File = Name;
  if (const std::string Why = CheckFileName(Name); !Why.empty()) {
    R.Error = Why;
    return std::nullopt;
  }
  if (const std::optional<TOutputFormat> Named = FormatOfPath(Name))
    Format = *Named;
  else
    R.File += FormatExtension(Format);
  if (R.File.size() > 255) {
    R.Error = "file name longer than 255 bytes";
    return std::nullopt;
  }
  return Format;
}

// The row's own encoding column applied to Request (before the vCard rule, which reads the
// choice); false after setting R.Error.
bool ApplyRowEncoding(const TJob& Job, const TColumns& Columns, TPictureRequest& Request,
                      TRowResult& R) {
  if (Columns.Encoding < 0) return true;
  const std::string& Cell = Job.Fields[static_cast<std::size_t>(Columns.Encoding)];
  if (Cell.empty()) return true;
  const std::optional<TQRCodeEncoding> Encoding = ParseEncoding(Cell);
  if (!Encoding) {
    R.Error = "unknown encoding " + Quoted(Cell) + " (see --encoding)";
    return false;
  }
  Request.Encoding = *Encoding;
  return true;
}

// The row's own level, boost and design columns applied to Request; false after setting R.Error.
bool ApplyRowColumns(const TJob& Job, const TColumns& Columns, TLogoCache& Logos,
                     TPictureRequest& Request, TRowResult& R) {
  if (Columns.ECLevel >= 0) {
    if (const std::string& Cell = Job.Fields[static_cast<std::size_t>(Columns.ECLevel)];
        !Cell.empty()) {
      const std::optional<TQRCodeECLevel> Level = ParseECLevel(Cell);
      if (!Level) {
        R.Error = "unknown error-correction level " + Quoted(Cell) + " (L, M, Q or H)";
        return false;
      }
      Request.ECLevel = *Level;
    }
  }
  if (Columns.Boost >= 0) {
    if (const std::string& Cell = Job.Fields[static_cast<std::size_t>(Columns.Boost)];
        !Cell.empty()) {
      const std::optional<bool> Boost = ParseSwitch(Cell);
      if (!Boost) {
        R.Error = "boost " + Quoted(Cell) + " is neither yes nor no";
        return false;
      }
      Request.Boost = *Boost;
    }
  }
  TDesignText Design;
  for (std::size_t I = 0; I < std::size(kDesignColumns); ++I)
    if (Columns.Design[I] >= 0)
      Design.*kDesignColumns[I].second = Job.Fields[static_cast<std::size_t>(Columns.Design[I])];
  R.Error = ApplyDesign(
      Design, "", [&Logos](const std::string& Name) { return Logos.Load(Name); }, Request.Style);
  return R.Error.empty();
}

// The input: the CSV file, or standard input for "-", as a file descriptor (-1, after saying why
// on Err, when it cannot be read); its size in TotalBytes when it has one.
int OpenInput(const TBatchOptions& Options, std::uint64_t& TotalBytes, std::ostream& Err) {
  TotalBytes = 0;
  if (Options.Input == "-") return STDIN_FILENO;
  std::error_code Ec;
  if (std::filesystem::is_directory(Options.Input, Ec)) {
    Err << Options.Program << Options.Input << ": is a folder\n";
    return -1;
  }
  const int Fd = ::open(Options.Input.c_str(), O_RDONLY | O_CLOEXEC);
  if (Fd < 0) {
    Err << Options.Program << "cannot open " << Options.Input << ": " << std::strerror(errno)
        << "\n";
    return -1;
  }
  if (std::filesystem::is_regular_file(Options.Input, Ec))
    TotalBytes = std::filesystem::file_size(Options.Input, Ec);
  return Fd;
}

// The batch's column names that are no field, and the design columns among them.
constexpr std::string_view kSpecialColumns[] = {"kind", "file", "ec", "boost", "encoding"};

} // namespace

const std::pair<std::string_view, std::string TDesignText::*> kDesignColumns[5] = {
    {"logo", &TDesignText::Logo},
    {"logo-size", &TDesignText::LogoSize},
    {"shape", &TDesignText::Shape},
    {"finder-shape", &TDesignText::FinderShape},
    {"finder-color", &TDesignText::FinderColor},
};

TRowResult RowResult(long long Row, long long Line, const TBatchOptions& Options,
                     std::string Error) {
  TRowResult R;
  R.Row = Row;
  R.Line = Line;
  if (Options.Picture.Verify) R.Verified = "no";
  R.Error = std::move(Error);
  return R;
}

std::optional<TColumns> ReadColumns(TCsvReader& Reader, const TBatchOptions& Options,
                                    std::ostream& Err) {
  const std::string& Me = Options.Program;
  TCsvRecord Record;
  std::string CsvError;
  const TCsvStatus HeaderStatus = Reader.Next(Record, CsvError);
  if (HeaderStatus == TCsvStatus::End) {
    Err << Me << Options.Input << ": no header row\n";
    return std::nullopt;
  }
  if (HeaderStatus == TCsvStatus::Error) {
    Err << Me << Options.Input << ": header (line " << Record.Line << "): " << CsvError << "\n";
    return std::nullopt;
  }

  TColumns Columns;
  Columns.Count = Record.Fields.size();
  Columns.Names = Record.Fields;
  std::vector<std::string> Unknown;
  std::set<std::string> Seen;
  for (std::size_t I = 0; I < Record.Fields.size(); ++I) {
    // Names are matched without regard to ASCII letter case, as file names' extensions are; a
    // mapped header stands for the column it is mapped to, or for none.
    const std::string& Name = Record.Fields[I];
    const auto Mapped = Options.Columns.find(Name);
    const bool Ignored = Mapped != Options.Columns.end() && Mapped->second.empty();
    const std::string_view Known =
        Ignored ? std::string_view()
                : BatchColumnName(Mapped != Options.Columns.end() ? Mapped->second : Name)
                      .value_or(std::string_view());
    if (Mapped != Options.Columns.end() && !Ignored && Known.empty()) {
      Err << Me << Options.Input << ": column " << Quoted(Name) << " is mapped to "
          << Quoted(Mapped->second) << ", which is no column of a batch\n";
      return std::nullopt;
    }
    const bool Captions = !Options.Caption.empty() && EqualIgnoringAsciiCase(Name, Options.Caption);
    if (Captions) Columns.Caption = static_cast<int>(I);
    if (Ignored) continue;
    if (!Seen.insert(Known.empty() ? Name : std::string(Known)).second) {
      Err << Me << Options.Input << ": column " << Quoted(Name) << " appears twice\n";
      return std::nullopt;
    }
    if (Known == "kind")
      Columns.Kind = static_cast<int>(I);
    else if (Known == "file")
      Columns.File = static_cast<int>(I);
    else if (Known == "ec")
      Columns.ECLevel = static_cast<int>(I);
    else if (Known == "boost")
      Columns.Boost = static_cast<int>(I);
    else if (Known == "encoding")
      Columns.Encoding = static_cast<int>(I);
    else if (const auto* Design = std::find_if(
                 std::begin(kDesignColumns), std::end(kDesignColumns),
                 [Known](const auto& Column) { return !Known.empty() && Column.first == Known; });
             Design != std::end(kDesignColumns))
      Columns.Design[Design - std::begin(kDesignColumns)] = static_cast<int>(I);
    else if (!Known.empty())
      Columns.Fields.emplace_back(static_cast<int>(I), std::string(Known));
    else if (!Captions)
      Unknown.push_back(Quoted(Name));
  }
  if (!Unknown.empty()) {
    Err << Me << Options.Input << ": unknown column" << (Unknown.size() > 1 ? "s " : " ");
    for (std::size_t I = 0; I < Unknown.size(); ++I)
      Err << (I ? ", " : "") << Unknown[I];
    Err << Options.ColumnHelp << "\n";
    return std::nullopt;
  }
  if (!Options.Caption.empty() && Columns.Caption < 0) {
    Err << Me << Options.Input << ": no column " << Quoted(Options.Caption) << " for --caption\n";
    return std::nullopt;
  }
  if (Columns.Kind < 0 && !Options.Kind) {
    Err << Me << Options.Input << ": no kind column and no --kind\n";
    return std::nullopt;
  }
  Reader.SetExpectedFields(Columns.Count);
  return Columns;
}

TRowOutput MakeRow(const TJob& Job, const TColumns& Columns, const TBatchOptions& Options,
                   TBatchSink& Sink, TLogoCache& Logos) {
  TRowOutput Out;
  Out.Result = RowResult(Job.Row, Job.Line, Options);
  TRowResult& R = Out.Result;
  if (Columns.Caption >= 0) Out.Caption = Job.Fields[static_cast<std::size_t>(Columns.Caption)];
  // A NUL byte ends the text for many phones and shows as nothing for others: no cell holds one.
  for (std::size_t I = 0; I < Job.Fields.size(); ++I)
    if (std::string Nul = NulRefusal("column " + Quoted(Columns.Names[I]), Job.Fields[I]);
        !Nul.empty()) {
      R.Error = std::move(Nul);
      return Out;
    }

  const std::optional<TKind> Kind = RowKind(Job, Columns, Options, R);
  if (!Kind) return Out;
  const std::optional<TOutputFormat> Format = RowFile(Job, Columns, Options, R);
  if (!Format) return Out;

  TFieldValues Values;
  for (const auto& [Index, Name] : Columns.Fields) {
    // The captions' column may bear a field's name (label, name): in a row of a kind without
    // that field it holds the caption only.
    if (Index == Columns.Caption && !FieldOf(*Kind, Name)) continue;
    Values.emplace(Name, Job.Fields[static_cast<std::size_t>(Index)]);
  }
  const TPayloadResult Payload = MakePayload(*Kind, Values);
  if (!Payload.Error.empty()) {
    R.Error = Payload.Error;
    return Out;
  }
  R.Warning = Payload.Warning;

  TPictureRequest Request = Options.Picture;
  Request.Format = *Format;
  if (!ApplyRowEncoding(Job, Columns, Request, R)) return Out;
  Request.Encoding = KindEncoding(*Kind, Request.Encoding, Payload.Payload);
  if (!ApplyRowColumns(Job, Columns, Logos, Request, R)) return Out;
  // A payment is made at level M at least, whatever the row or --ec asks.
  Request.ECLevel = std::max(Request.ECLevel, static_cast<TQRCodeECLevel>(Payload.LowestLevel));
  if (Request.Title.empty()) Request.Title = R.File;
  Request.GridOnly = Sink.WantsGrid();
  Out.Picture = MakePicture(Payload.Payload, Request);
  const TPicture& Picture = Out.Picture;
  R.Version = Picture.Version;
  R.Level = Picture.Level;
  R.PayloadBytes = Picture.PayloadBytes;
  if (!Picture.Error.empty()) {
    R.Error = Picture.Error;
    return Out;
  }
  if (FailedVerify(Picture)) {
    R.Error = NotVerifiedMessage(Picture);
    return Out;
  }
  if (Picture.Verdict) R.Verified = "yes";
  // Colours of the row's own design phones may not read (a finder-color cell); the options'
  // colours were warned of once, before the first row.
  if (!Picture.Warning.empty() && Picture.Warning != ColourWarning(Options.Picture.Style))
    R.Warning += (R.Warning.empty() ? "" : "; ") + Picture.Warning;

  Out.Bytes = Picture.Bytes.size();
  Sink.TakeOnWorker(Out);
  return Out;
}

TBatchInput::TBatchInput(const TBatchOptions& Options, std::ostream& Err) {
  if (Options.InputText) {
    FReader.emplace(TextSource(*Options.InputText, Options.Stop));
    FTotal = Options.InputText->size();
  } else {
    const int Fd = OpenInput(Options, FTotal, Err);
    if (Fd < 0) return;
    FFile.emplace(Fd, Fd != STDIN_FILENO, Options.Stop);
    FReader.emplace(FFile->Source());
  }
  FReader->SetSeparator(Options.Separator);
}

} // namespace batch_internal

using namespace batch_internal;

std::optional<std::string_view> BatchColumnName(std::string_view Header) {
  for (const std::string_view Name : BatchColumnNames())
    if (EqualIgnoringAsciiCase(Header, Name)) return Name;
  return std::nullopt;
}

std::vector<std::string_view> BatchColumnNames() {
  std::vector<std::string_view> Names(std::begin(kSpecialColumns), std::end(kSpecialColumns));
  for (const auto& Column : kDesignColumns)
    Names.push_back(Column.first);
  for (const std::string_view Name : AllFieldNames())
    Names.push_back(Name);
  return Names;
}
