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
      R.Fail(Say(QT_TRANSLATE_NOOP("Messages", "unknown kind %1 (%2)"),
                 {PlainBytes(Quoted(Name)), PlainBytes(KindNames())}));
      return std::nullopt;
    }
  }
  if (!Kind) {
    R.Fail(Say(QT_TRANSLATE_NOOP("Messages",
                                 "no kind (the kind column is empty and --kind was not given)")),
           TRowFailure::NoKind);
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
  if (TFileNameCheck Check = CheckFileNameOf(Name); Check.Why) {
    R.Fail(std::move(Check.Why),
           Check.LeavesFolder ? TRowFailure::FileNameLeaves : TRowFailure::Other);
    return std::nullopt;
  }
  if (const std::optional<TOutputFormat> Named = FormatOfPath(Name))
    Format = *Named;
  else
    R.File += FormatExtension(Format);
  if (R.File.size() > 255) {
    R.Fail(Say(QT_TRANSLATE_NOOP("Messages", "file name longer than 255 bytes")));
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
    R.Fail(Say(QT_TRANSLATE_NOOP("Messages", "unknown encoding %1 (see --encoding)"),
               {PlainBytes(Quoted(Cell))}),
           TRowFailure::UnknownEncoding);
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
        R.Fail(
            Say(QT_TRANSLATE_NOOP("Messages", "unknown error-correction level %1 (L, M, Q or H)"),
                {PlainBytes(Quoted(Cell))}));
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
        R.Fail(Say(QT_TRANSLATE_NOOP("Messages", "boost %1 is neither yes nor no"),
                   {PlainBytes(Quoted(Cell))}));
        return false;
      }
      Request.Boost = *Boost;
    }
  }
  TDesignText Design;
  for (std::size_t I = 0; I < std::size(kDesignColumns); ++I)
    if (Columns.Design[I] >= 0)
      Design.*kDesignColumns[I].second = Job.Fields[static_cast<std::size_t>(Columns.Design[I])];
  bool Outside = false; // a logo refused for where it leads
  TMessage Why = ApplyDesign(
      Design, "", [&Logos, &Outside](const std::string& Name) { return Logos.Load(Name, Outside); },
      Request.Style);
  if (!Why) return true;
  R.Fail(std::move(Why),
         Outside && Logos.OwnFolder() ? TRowFailure::LogoNotInFolder : TRowFailure::Other);
  return false;
}

// Whether the header's columns let the batch start: no unknown column, the caption column there
// when one is named, a kind column or a kind for all rows; false after saying why by Refuse.
bool ColumnsComplete(const TColumns& Columns, const std::vector<std::string>& Unknown,
                     const TBatchOptions& Options, TRefusal& Refuse) {
  const TMessage Input = PlainBytes(Options.Input);
  if (!Unknown.empty()) {
    std::string Names;
    for (std::size_t I = 0; I < Unknown.size(); ++I)
      Names += (I ? ", " : "") + Unknown[I];
    return Refuse(Say(Unknown.size() > 1 ? QT_TRANSLATE_NOOP("Messages", "%1: unknown columns %2%3")
                                         : QT_TRANSLATE_NOOP("Messages", "%1: unknown column %2%3"),
                      {Input, PlainBytes(Names), PlainBytes(Options.ColumnHelp)}));
  }
  if (!Options.Caption.empty() && Columns.Caption < 0)
    return Refuse(Say(QT_TRANSLATE_NOOP("Messages", "%1: no column %2 for --caption"),
                      {Input, PlainBytes(Quoted(Options.Caption))}),
                  TBatchRefusal::NoCaptionColumn);
  if (Columns.Kind < 0 && !Options.Kind)
    return Refuse(Say(QT_TRANSLATE_NOOP("Messages", "%1: no kind column and no --kind"), {Input}),
                  TBatchRefusal::NoKindColumn);
  return true;
}

// The input: the CSV file, or standard input for "-", as a file descriptor (-1, after saying why
// by Refuse, when it cannot be read); its size in TotalBytes when it has one.
int OpenInput(const TBatchOptions& Options, std::uint64_t& TotalBytes, TRefusal& Refuse) {
  TotalBytes = 0;
  if (Options.Input == "-") return STDIN_FILENO;
  std::error_code Ec;
  if (std::filesystem::is_directory(Options.Input, Ec)) {
    Refuse(Say(QT_TRANSLATE_NOOP("Messages", "%1: is a folder"), {PlainBytes(Options.Input)}));
    return -1;
  }
  const int Fd = ::open(Options.Input.c_str(), O_RDONLY | O_CLOEXEC);
  if (Fd < 0) {
    const std::string Why = std::strerror(errno);
    Refuse(Say(QT_TRANSLATE_NOOP("Messages", "cannot open %1: %2"),
               {PlainBytes(Options.Input), PlainBytes(Why)}));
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

TRowResult RowResult(long long Row, long long Line, const TBatchOptions& Options, TMessage Error) {
  TRowResult R;
  R.Row = Row;
  R.Line = Line;
  if (Options.Picture.Verify) R.Verified = "no";
  if (Error) R.Fail(std::move(Error));
  return R;
}

std::optional<TColumns> ReadColumns(TCsvReader& Reader, const TBatchOptions& Options,
                                    TRefusal& Refuse) {
  const TMessage Input = PlainBytes(Options.Input);
  TCsvRecord Record;
  std::string CsvError;
  const TCsvStatus HeaderStatus = Reader.Next(Record, CsvError);
  if (HeaderStatus == TCsvStatus::End) {
    Refuse(Say(QT_TRANSLATE_NOOP("Messages", "%1: no header row"), {Input}));
    return std::nullopt;
  }
  if (HeaderStatus == TCsvStatus::Error) {
    Refuse(Say(QT_TRANSLATE_NOOP("Messages", "%1: header (line %2): %3"),
               {Input, PlainBytes(std::to_string(Record.Line)), PlainBytes(CsvError)}));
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
      Refuse(Say(QT_TRANSLATE_NOOP("Messages",
                                   "%1: column %2 is mapped to %3, which is no column of a batch"),
                 {Input, PlainBytes(Quoted(Name)), PlainBytes(Quoted(Mapped->second))}));
      return std::nullopt;
    }
    const bool Captions = !Options.Caption.empty() && EqualIgnoringAsciiCase(Name, Options.Caption);
    if (Captions) Columns.Caption = static_cast<int>(I);
    if (Ignored) continue;
    if (!Seen.insert(Known.empty() ? Name : std::string(Known)).second) {
      Refuse(Say(QT_TRANSLATE_NOOP("Messages", "%1: column %2 appears twice"),
                 {Input, PlainBytes(Quoted(Name))}));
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
  if (!ColumnsComplete(Columns, Unknown, Options, Refuse)) return std::nullopt;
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
      // The manifest still names the row's kind and file where their own cells can say them.
      TRowResult Named = R;
      if (RowKind(Job, Columns, Options, Named)) R.Kind = Named.Kind;
      if (RowFile(Job, Columns, Options, Named)) R.File = Named.File;
      R.Fail(PlainBytes(Nul));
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
    R.Fail(PlainBytes(Payload.Error));
    return Out;
  }
  R.Warning = Payload.Warning;

  TPictureRequest Request = Options.Picture;
  Request.Format = *Format;
  if (!ApplyRowEncoding(Job, Columns, Request, R)) return Out;
  if (const TMessage Unused = EncodingNotUsed(*Kind, Request.Encoding))
    R.Warning += (R.Warning.empty() ? "" : "; ") + Unused.Utf8();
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
    R.Fail(Picture.Why ? Picture.Why : PlainBytes(Picture.Error));
    return Out;
  }
  if (FailedVerify(Picture)) {
    R.Fail(NotVerifiedReason(Picture));
    return Out;
  }
  if (Picture.Verdict) R.Verified = "yes";
  // Colours of the row's own design phones may not read (a finder-color cell); the options'
  // colours were warned of once, before the first row.
  if (!Picture.Warning.empty() && Picture.Warning != ColourWarning(Options.Picture.Style))
    R.Warning += (R.Warning.empty() ? "" : "; ") + Picture.Warning;

  Out.Bytes = Picture.Bytes.size();
  Sink.TakeOnWorker(Out);
  if (!R.Error.empty()) R.Version = 0; // written nowhere: the manifest describes no code
  return Out;
}

TBatchInput::TBatchInput(const TBatchOptions& Options, TRefusal& Refuse) {
  if (Options.InputText) {
    FReader.emplace(TextSource(*Options.InputText, Options.Stop));
    FTotal = Options.InputText->size();
  } else {
    const int Fd = OpenInput(Options, FTotal, Refuse);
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
