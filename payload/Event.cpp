#include "payload/Event.h"

#include "payload/Payload.h"
#include "platform/TextFile.h"
#include "platform/Unicode.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <libical/ical.h>
#include <map>
#include <memory>
#include <mutex>
#include <random>

namespace {

constexpr std::u16string_view kCRLF = u"\r\n";

// ---- calendar arithmetic (proleptic Gregorian, days since 1970-01-01) ----
struct TCivil {
  int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
};

long long DaysFromCivil(int Y, int M, int D) {
  Y -= M <= 2;
  const long long Era = (Y >= 0 ? Y : Y - 399) / 400;
  const long long YearOfEra = Y - Era * 400;
  const long long DayOfYear = (153LL * (M + (M > 2 ? -3 : 9)) + 2) / 5 + D - 1;
  const long long DayOfEra = YearOfEra * 365 + YearOfEra / 4 - YearOfEra / 100 + DayOfYear;
  return Era * 146097 + DayOfEra - 719468;
}

TCivil CivilFromDays(long long Z) {
  Z += 719468;
  const long long Era = (Z >= 0 ? Z : Z - 146096) / 146097;
  const long long DayOfEra = Z - Era * 146097;
  const long long YearOfEra =
      (DayOfEra - DayOfEra / 1460 + DayOfEra / 36524 - DayOfEra / 146096) / 365;
  const long long DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100);
  const long long MP = (5 * DayOfYear + 2) / 153;
  TCivil C;
  C.Day = static_cast<int>(DayOfYear - (153 * MP + 2) / 5 + 1);
  C.Month = static_cast<int>(MP < 10 ? MP + 3 : MP - 9);
  C.Year = static_cast<int>(YearOfEra + Era * 400 + (C.Month <= 2));
  return C;
}

// A calendar's date: from 1900 on.
bool ValidDate(int Y, int M, int D) {
  return Y >= 1900 && IsGregorianDate(Y, M, D);
}

// Count digits of Text at Pos as a number; -1 when they are not all digits.
int Digits(std::u16string_view Text, std::size_t Pos, std::size_t Count) {
  if (Pos + Count > Text.size()) return -1;
  int Value = 0;
  for (std::size_t I = Pos; I < Pos + Count; ++I) {
    if (Text[I] < u'0' || Text[I] > u'9') return -1;
    Value = Value * 10 + (Text[I] - u'0');
  }
  return Value;
}

std::u16string Trimmed(std::u16string_view Text) {
  while (!Text.empty() && (Text.front() == u' ' || Text.front() == u'\t'))
    Text.remove_prefix(1);
  while (!Text.empty() && (Text.back() == u' ' || Text.back() == u'\t'))
    Text.remove_suffix(1);
  return std::u16string(Text);
}

// "2026-12-24", "2026-12-24T18:00", "2026-12-24 18:00:30", and a time with "Z" or an offset as
// RFC 3339 writes it ("2026-10-25T00:30:00Z", "2026-10-25T02:30+02:00"). HasTime tells which was
// typed; Offset is set when the time named its offset from UTC (seconds east).
struct TTyped {
  TCivil At;
  bool HasTime = false;
  bool Valid = false;
  std::optional<int> Offset;
};
TTyped ParseTyped(const std::u16string& Typed) {
  std::u16string Text = Trimmed(Typed);
  TTyped T;
  T.Valid = true;
  const TTyped Invalid;
  T.At.Year = Digits(Text, 0, 4);
  T.At.Month = Digits(Text, 5, 2);
  T.At.Day = Digits(Text, 8, 2);
  if (Text.size() < 10 || Text[4] != u'-' || Text[7] != u'-' ||
      !ValidDate(T.At.Year, T.At.Month, T.At.Day))
    return Invalid;
  if (Text.size() == 10) return T;
  if (Text[10] != u'T' && Text[10] != u't' && Text[10] != u' ') return Invalid;
  T.HasTime = true;
  // The offset of RFC 3339 section 5.6: "Z" or "+hh:mm" / "-hh:mm" after the time.
  if (Text.size() > 16 && (Text.back() == u'Z' || Text.back() == u'z')) {
    T.Offset = 0;
    Text.pop_back();
  } else if (Text.size() >= 22 &&
             (Text[Text.size() - 6] == u'+' || Text[Text.size() - 6] == u'-')) {
    const std::size_t Sign = Text.size() - 6;
    const int Hours = Digits(Text, Sign + 1, 2), Minutes = Digits(Text, Sign + 4, 2);
    if (Text[Sign + 3] != u':' || Hours < 0 || Hours > 23 || Minutes < 0 || Minutes > 59)
      return Invalid;
    T.Offset = (Text[Sign] == u'-' ? -1 : 1) * (Hours * 3600 + Minutes * 60);
    Text.resize(Sign);
  }
  T.At.Hour = Digits(Text, 11, 2);
  T.At.Minute = Digits(Text, 14, 2);
  if (Text.size() < 16 || Text[13] != u':' || T.At.Hour < 0 || T.At.Hour > 23 || T.At.Minute < 0 ||
      T.At.Minute > 59)
    return Invalid;
  if (Text.size() == 16) return T;
  T.At.Second = Digits(Text, 17, 2);
  if (Text.size() != 19 || Text[16] != u':' || T.At.Second < 0 || T.At.Second > 59) return Invalid;
  return T;
}

std::time_t CivilUtcToTime(const TCivil& C) {
  return static_cast<std::time_t>(DaysFromCivil(C.Year, C.Month, C.Day) * 86400LL +
                                  C.Hour * 3600LL + C.Minute * 60LL + C.Second);
}

// A wall time of a zone placed in time. OffsetAt gives the zone's offset from UTC (seconds east)
// at a moment. A wall time that occurs twice (the hour repeated when the clocks go back) is its
// first occurrence; one that does not occur (skipped when they go forward) has Gap set and is
// read with the offset before the gap (RFC 5545 3.3.5). Offsets are taken a day either side,
// which holds for any zone that changes its offset at most once a day.
struct TPlaced {
  std::time_t Moment = 0;
  bool Gap = false;
};
TPlaced PlaceWallTime(const TCivil& C, const std::function<long(std::time_t)>& OffsetAt) {
  const std::time_t Wall = CivilUtcToTime(C);
  const long Before = OffsetAt(Wall - 86400), After = OffsetAt(Wall + 86400);
  std::optional<std::time_t> First;
  for (const long Offset : {Before, After, OffsetAt(Wall)}) {
    const std::time_t Candidate = Wall - Offset;
    if (OffsetAt(Candidate) == Offset && (!First || Candidate < *First)) First = Candidate;
  }
  if (First) return TPlaced{*First, false};
  return TPlaced{Wall - Before, true};
}

long LocalOffsetAt(std::time_t Moment) {
  std::tm Tm{};
  if (!localtime_r(&Moment, &Tm)) return 0;
  return Tm.tm_gmtoff;
}

TCivil UtcToLocal(std::time_t Moment) {
  std::tm Tm{};
  localtime_r(&Moment, &Tm);
  return TCivil{Tm.tm_year + 1900, Tm.tm_mon + 1, Tm.tm_mday, Tm.tm_hour, Tm.tm_min, Tm.tm_sec};
}

void AppendNumber(std::u16string& Out, int Value, int Width) {
  std::u16string Digits;
  for (int I = 0; I < Width; ++I, Value /= 10)
    Digits.insert(Digits.begin(), static_cast<char16_t>(u'0' + Value % 10));
  Out += Digits;
}

std::u16string DateValue(const TCivil& C) { // 20261224
  std::u16string Out;
  AppendNumber(Out, C.Year, 4);
  AppendNumber(Out, C.Month, 2);
  AppendNumber(Out, C.Day, 2);
  return Out;
}

std::u16string UtcValue(std::time_t Moment) { // 20261224T170000Z
  const long long Seconds = static_cast<long long>(Moment);
  long long Days = Seconds / 86400, Rest = Seconds % 86400;
  if (Rest < 0) {
    Rest += 86400;
    --Days;
  }
  std::u16string Out = DateValue(CivilFromDays(Days));
  Out += u'T';
  AppendNumber(Out, static_cast<int>(Rest / 3600), 2);
  AppendNumber(Out, static_cast<int>(Rest / 60 % 60), 2);
  AppendNumber(Out, static_cast<int>(Rest % 60), 2);
  return Out + u"Z";
}

std::u16string TypedValue(const TCivil& C, bool HasTime) { // 2026-12-24T18:00[:30]
  std::u16string Out;
  AppendNumber(Out, C.Year, 4);
  Out += u'-';
  AppendNumber(Out, C.Month, 2);
  Out += u'-';
  AppendNumber(Out, C.Day, 2);
  if (!HasTime) return Out;
  Out += u'T';
  AppendNumber(Out, C.Hour, 2);
  Out += u':';
  AppendNumber(Out, C.Minute, 2);
  if (C.Second != 0) {
    Out += u':';
    AppendNumber(Out, C.Second, 2);
  }
  return Out;
}

TCivil AddDays(const TCivil& C, long long Days) {
  return CivilFromDays(DaysFromCivil(C.Year, C.Month, C.Day) + Days);
}

std::u16string UnescapeText(std::u16string_view Text) {
  std::u16string Out;
  for (std::size_t I = 0; I < Text.size(); ++I) {
    if (Text[I] != u'\\' || I + 1 == Text.size()) {
      Out += Text[I];
      continue;
    }
    const char16_t Next = Text[++I];
    if (Next == u'n' || Next == u'N')
      Out += kCRLF;
    else
      Out += Next;
  }
  return Out;
}

// The moment a typed time names: with its offset when it has one, else in local time.
TPlaced TypedMoment(const TTyped& T) {
  if (T.Offset) return TPlaced{CivilUtcToTime(T.At) - *T.Offset, false};
  return PlaceWallTime(T.At, LocalOffsetAt);
}

// The VEVENT's lines between BEGIN and END, or the refusal.
struct TEventLines {
  std::vector<std::u16string> Lines;
  TMessage Refusal;
};

TEventLines EventLines(const TEventPage& Page) {
  TEventLines R;
  if (Trimmed(Page.Summary).empty()) {
    R.Refusal = Say(QT_TRANSLATE_NOOP("Messages", "The event needs a title (summary)."));
    return R;
  }
  if (Trimmed(Page.Start).empty()) {
    R.Refusal = Say(QT_TRANSLATE_NOOP("Messages", "The event needs a start."));
    return R;
  }
  const TTyped Start = ParseTyped(Page.Start);
  const bool HasEnd = !Trimmed(Page.End).empty();
  const TTyped End = HasEnd ? ParseTyped(Page.End) : TTyped{};
  if (Page.AllDay && ((Start.Valid && Start.HasTime) || (HasEnd && End.Valid && End.HasTime))) {
    R.Refusal = Say(QT_TRANSLATE_NOOP("Messages", "An all-day event takes dates without a time "
                                                  "(a date such as 2026-12-31)."));
    return R;
  }
  if (!Start.Valid || (!Page.AllDay && !Start.HasTime)) {
    R.Refusal = Say(Page.AllDay ? QT_TRANSLATE_NOOP("Messages", "The start is not a valid date "
                                                                "(a date such as 2026-12-31).")
                                : QT_TRANSLATE_NOOP("Messages",
                                                    "The start is not a valid date and time (a "
                                                    "date and time such as 2026-12-24T18:00)."));
    return R;
  }
  if (HasEnd && (!End.Valid || (!Page.AllDay && !End.HasTime))) {
    R.Refusal = Say(Page.AllDay ? QT_TRANSLATE_NOOP("Messages", "The end is not a valid date (a "
                                                                "date such as 2026-12-31).")
                                : QT_TRANSLATE_NOOP("Messages",
                                                    "The end is not a valid date and time (a date "
                                                    "and time such as 2026-12-24T18:00)."));
    return R;
  }
  R.Lines.push_back(u"SUMMARY:" + EscapeTextValue(Page.Summary));
  if (Page.AllDay) {
    // Dates only: an all-day event is the same days everywhere.
    const TCivil First{Start.At.Year, Start.At.Month, Start.At.Day};
    const TCivil Last = HasEnd ? TCivil{End.At.Year, End.At.Month, End.At.Day} : First;
    if (DaysFromCivil(Last.Year, Last.Month, Last.Day) <
        DaysFromCivil(First.Year, First.Month, First.Day)) {
      R.Refusal = Say(QT_TRANSLATE_NOOP("Messages", "The event ends before it starts."));
      return R;
    }
    R.Lines.push_back(u"DTSTART;VALUE=DATE:" + DateValue(First));
    R.Lines.push_back(u"DTEND;VALUE=DATE:" + DateValue(AddDays(Last, 1)));
  } else {
    const TPlaced From = TypedMoment(Start);
    if (From.Gap) {
      R.Refusal = Say(QT_TRANSLATE_NOOP("Messages", "The start does not exist in this time zone: "
                                                    "the clocks skip that time when they change."));
      return R;
    }
    R.Lines.push_back(u"DTSTART:" + UtcValue(From.Moment));
    if (HasEnd) {
      const TPlaced To = TypedMoment(End);
      if (To.Gap) {
        R.Refusal = Say(QT_TRANSLATE_NOOP("Messages", "The end does not exist in this time zone: "
                                                      "the clocks skip that time when they "
                                                      "change."));
        return R;
      }
      if (To.Moment < From.Moment) {
        R.Refusal = Say(QT_TRANSLATE_NOOP("Messages", "The event ends before it starts."));
        return R;
      }
      R.Lines.push_back(u"DTEND:" + UtcValue(To.Moment));
    }
  }
  if (!Page.Location.empty()) R.Lines.push_back(u"LOCATION:" + EscapeTextValue(Page.Location));
  if (!Page.Description.empty())
    R.Lines.push_back(u"DESCRIPTION:" + EscapeTextValue(Page.Description));
  return R;
}

void AppendLine(std::u16string& Out, const std::u16string& Line) {
  Out += FoldContentLine(Line);
  Out += kCRLF;
}

// ---- reading ----
struct TProperty {
  std::u16string Name;                                               // upper case
  std::vector<std::pair<std::u16string, std::u16string>> Parameters; // names upper case
  std::u16string Value;
};

std::u16string AsciiUpper(std::u16string_view Text) {
  std::u16string Out(Text);
  for (char16_t& C : Out)
    if (C >= u'a' && C <= u'z') C = static_cast<char16_t>(C - u'a' + u'A');
  return Out;
}

std::optional<TProperty> ParseProperty(std::u16string_view Line) {
  TProperty P;
  std::size_t I = 0;
  while (I < Line.size() && Line[I] != u';' && Line[I] != u':')
    ++I;
  if (I == 0 || I == Line.size()) return std::nullopt;
  P.Name = AsciiUpper(Line.substr(0, I));
  while (I < Line.size() && Line[I] == u';') {
    const std::size_t NameStart = ++I;
    while (I < Line.size() && Line[I] != u'=' && Line[I] != u';' && Line[I] != u':')
      ++I;
    std::u16string Name = AsciiUpper(Line.substr(NameStart, I - NameStart));
    std::u16string Value;
    if (I < Line.size() && Line[I] == u'=') {
      ++I;
      bool Quoted = false;
      while (I < Line.size() && (Quoted || (Line[I] != u';' && Line[I] != u':'))) {
        if (Line[I] == u'"')
          Quoted = !Quoted;
        else
          Value += Line[I];
        ++I;
      }
    }
    P.Parameters.emplace_back(std::move(Name), std::move(Value));
  }
  if (I >= Line.size() || Line[I] != u':') return std::nullopt;
  P.Value = Line.substr(I + 1);
  return P;
}

const std::u16string* Parameter(const TProperty& P, std::u16string_view Name) {
  for (const auto& [N, V] : P.Parameters)
    if (N == Name) return &V;
  return nullptr;
}

// A DTSTART or DTEND value as written: a date, a UTC time ("Z"), a time in the zone TZID names,
// or a floating time (no zone: taken as local time).
struct TReadTime {
  TCivil At;
  bool HasTime = false;
  bool Utc = false;
  std::u16string Zone; // the TZID, empty for a UTC or floating time
};
std::optional<TReadTime> ReadTime(const TProperty& P) {
  const std::u16string Value = Trimmed(P.Value);
  TReadTime T;
  TCivil C{Digits(Value, 0, 4), Digits(Value, 4, 2), Digits(Value, 6, 2)};
  if (Value.size() < 8 || !ValidDate(C.Year, C.Month, C.Day)) return std::nullopt;
  if (Value.size() == 8) {
    T.At = C;
    return T;
  }
  C.Hour = Digits(Value, 9, 2);
  C.Minute = Digits(Value, 11, 2);
  C.Second = Digits(Value, 13, 2);
  if (Value.size() < 15 || (Value[8] != u'T' && Value[8] != u't') || C.Hour < 0 || C.Hour > 23 ||
      C.Minute < 0 || C.Minute > 59 || C.Second < 0 || C.Second > 60)
    return std::nullopt;
  if (C.Second == 60) C.Second = 59; // a leap second shown as the second before it
  T.HasTime = true;
  T.At = C;
  if (Value.size() == 16 && (Value[15] == u'Z' || Value[15] == u'z')) {
    T.Utc = true;
  } else if (Value.size() == 15) {
    if (const std::u16string* Zone = Parameter(P, u"TZID")) T.Zone = *Zone;
  } else {
    return std::nullopt;
  }
  return T;
}

// ---- time zones: the file's own VTIMEZONE components, then the system's tzdata (libical) ----
struct TZoneFree {
  void operator()(icaltimezone* Zone) const { icaltimezone_free(Zone, 1); }
};
using TZonePtr = std::unique_ptr<icaltimezone, TZoneFree>;

// A VTIMEZONE (its lines, unfolded) as a libical zone; null when libical does not take it or it
// has no observance with an offset and a start.
TZonePtr ZoneOfComponent(const std::u16string& Lines) {
  icalerror_set_errors_are_fatal(0);
  icalcomponent* Component = icalparser_parse_string(Utf16ToUtf8(Lines).c_str());
  if (!Component) return nullptr;
  if (icalcomponent_isa(Component) != ICAL_VTIMEZONE_COMPONENT) {
    icalcomponent_free(Component);
    return nullptr;
  }
  bool Usable = false;
  for (const icalcomponent_kind Kind : {ICAL_XSTANDARD_COMPONENT, ICAL_XDAYLIGHT_COMPONENT})
    for (icalcomponent* Part = icalcomponent_get_first_component(Component, Kind); Part;
         Part = icalcomponent_get_next_component(Component, Kind))
      Usable = Usable || (icalcomponent_get_first_property(Part, ICAL_TZOFFSETTO_PROPERTY) &&
                          icalcomponent_get_first_property(Part, ICAL_DTSTART_PROPERTY));
  if (!Usable) {
    icalcomponent_free(Component);
    return nullptr;
  }
  TZonePtr Zone(icaltimezone_new());
  if (!Zone || !icaltimezone_set_component(Zone.get(), Component)) {
    icalcomponent_free(Component);
    return nullptr;
  }
  return Zone;
}

class TZones {
public:
  // Lines of one VTIMEZONE from BEGIN to END, each unfolded.
  void Add(const std::u16string& Tzid, const std::u16string& Lines) {
    if (!FOwn.contains(Tzid)) FOwn.emplace(Tzid, ZoneOfComponent(Lines));
  }
  // The zone Tzid names: the file's own VTIMEZONE first, then the system's tzdata; null when
  // neither defines it.
  icaltimezone* Find(const std::u16string& Tzid) const {
    if (const auto It = FOwn.find(Tzid); It != FOwn.end() && It->second) return It->second.get();
    const std::string Name = Utf16ToUtf8(Tzid);
    if (Name.empty() || Name.find('\0') != std::string::npos) return nullptr;
    icalerror_set_errors_are_fatal(0);
    if (icaltimezone* Zone = icaltimezone_get_builtin_timezone(Name.c_str())) return Zone;
    return icaltimezone_get_builtin_timezone_from_tzid(Name.c_str());
  }

private:
  std::map<std::u16string, TZonePtr> FOwn;
};

long ZoneOffsetAt(icaltimezone* Zone, std::time_t Moment) {
  icaltimetype Utc = icaltime_from_timet_with_zone(Moment, 0, icaltimezone_get_utc_timezone());
  int Daylight = 0;
  return icaltimezone_get_utc_offset_of_utc_time(Zone, &Utc, &Daylight);
}

// Where a time as read lies: the moment for a UTC or zoned time; a date or a floating time has
// none. Unknown is set for a TZID no zone defines.
struct TPlacedRead {
  std::optional<std::time_t> Moment;
  bool Unknown = false;
};
TPlacedRead PlaceRead(const TReadTime& T, const TZones& Zones) {
  TPlacedRead R;
  if (!T.HasTime) return R;
  if (T.Utc) {
    R.Moment = CivilUtcToTime(T.At);
  } else if (!T.Zone.empty()) {
    icaltimezone* Zone = Zones.Find(T.Zone);
    if (!Zone) {
      R.Unknown = true;
      return R;
    }
    R.Moment = PlaceWallTime(T.At, [Zone](std::time_t Moment) {
                 return ZoneOffsetAt(Zone, Moment);
               }).Moment;
  }
  return R;
}

void NoteOnce(std::vector<std::u16string>& List, const std::u16string& Name) {
  if (std::find(List.begin(), List.end(), Name) == List.end()) List.push_back(Name);
}

} // namespace

std::u16string FoldContentLine(const std::u16string& Line) {
  const std::string Bytes = Utf16ToUtf8(Line);
  if (Bytes.size() <= 75) return Line;
  std::string Out;
  std::size_t Pos = 0, Room = 75;
  while (Bytes.size() - Pos > Room) {
    std::size_t Cut = Pos + Room;
    while (Cut > Pos && (static_cast<unsigned char>(Bytes[Cut]) & 0xC0) == 0x80)
      --Cut; // never before a continuation byte
    Out.append(Bytes, Pos, Cut - Pos);
    Out += "\r\n ";
    Pos = Cut;
    Room = 74; // the blank that begins a continuation line counts
  }
  Out.append(Bytes, Pos, std::string::npos);
  return Utf8ToUtf16(Out);
}

TRecord EventRecord(const TEventPage& Page) {
  TEventLines Lines = EventLines(Page);
  if (Lines.Refusal) return Refused(std::move(Lines.Refusal));
  std::u16string Out;
  AppendLine(Out, u"BEGIN:VEVENT");
  for (const std::u16string& Line : Lines.Lines)
    AppendLine(Out, Line);
  AppendLine(Out, u"END:VEVENT");
  return MadeRecord(std::move(Out));
}

TRecord CalendarFile(const TEventPage& Page, const std::u16string& Uid, std::time_t Stamp) {
  TEventLines Lines = EventLines(Page);
  if (Lines.Refusal) return Refused(std::move(Lines.Refusal));
  std::u16string Out;
  for (const char16_t* Line :
       {u"BEGIN:VCALENDAR", u"VERSION:2.0", u"PRODID:-//Marbeck//Marbeck//EN", u"BEGIN:VEVENT"})
    AppendLine(Out, Line);
  AppendLine(Out, u"UID:" + EscapeTextValue(Uid));
  AppendLine(Out, u"DTSTAMP:" + UtcValue(Stamp));
  for (const std::u16string& Line : Lines.Lines)
    AppendLine(Out, Line);
  AppendLine(Out, u"END:VEVENT");
  AppendLine(Out, u"END:VCALENDAR");
  return MadeRecord(std::move(Out));
}

std::u16string NewEventUid() {
  std::random_device Random;
  std::u16string Uid = UtcValue(std::time(nullptr));
  Uid += u'-';
  for (int I = 0; I < 4; ++I) {
    const unsigned Word = Random();
    for (int K = 0; K < 8; ++K)
      Uid += static_cast<char16_t>(UpperHexDigit(Word >> (4 * K)));
  }
  return Uid + u"@marbeck";
}

namespace {

// The event of one VEVENT's properties (its lines between BEGIN and END, nested components
// already left out), its times placed with Zones.
struct TEventProperties {
  std::vector<TProperty> Properties; // with a BEGIN for each component inside it ("VALARM")
  bool Ended = false;                // an END:VEVENT closed it
};

TEventRead EventOf(const TEventProperties& Event, const TZones& Zones) {
  TEventRead Read;
  bool HasEnd = false;
  std::optional<TReadTime> Start, End;
  for (const TProperty& P : Event.Properties) {
    if (P.Name == u"BEGIN") {
      NoteOnce(Read.NotKept, AsciiUpper(Trimmed(P.Value)));
    } else if (P.Name == u"SUMMARY") {
      Read.Page.Summary = UnescapeText(P.Value);
    } else if (P.Name == u"LOCATION") {
      Read.Page.Location = UnescapeText(P.Value);
    } else if (P.Name == u"DESCRIPTION") {
      Read.Page.Description = UnescapeText(P.Value);
    } else if (P.Name == u"DTSTART") {
      Start = ReadTime(P);
      if (!Start) NoteOnce(Read.NotKept, u"DTSTART");
    } else if (P.Name == u"DTEND") {
      HasEnd = true;
      End = ReadTime(P);
      if (!End) NoteOnce(Read.NotKept, u"DTEND");
    } else if (P.Name != u"UID" && P.Name != u"DTSTAMP" && P.Name != u"CREATED" &&
               P.Name != u"LAST-MODIFIED" && P.Name != u"SEQUENCE") {
      NoteOnce(Read.NotKept, P.Name);
    }
  }
  if (!Event.Ended)
    Read.Problems.push_back(Say(QT_TRANSLATE_NOOP(
        "Messages", "The event has no END:VEVENT line: the record may be cut short.")));
  // A time in a zone that neither the file nor this computer defines is not guessed.
  const auto Place = [&](std::optional<TReadTime>& Time, std::optional<std::time_t>& Moment,
                         const char* Property) {
    if (!Time) return;
    const TPlacedRead Placed = PlaceRead(*Time, Zones);
    if (Placed.Unknown) {
      Read.Problems.push_back(
          Say(QT_TRANSLATE_NOOP("Messages", "The time zone %1 of %2 is defined "
                                            "neither by the calendar nor by this computer: the "
                                            "time is not read."),
              {Plain(Time->Zone), PlainUtf8(Property)}));
      NoteOnce(Read.NotKept, Utf8ToUtf16(Property));
      Time.reset();
      return;
    }
    Moment = Placed.Moment;
    if (Moment) Time->At = UtcToLocal(*Moment);
  };
  Place(Start, Read.StartMoment, "DTSTART");
  Place(End, Read.EndMoment, "DTEND");
  if (Start) {
    Read.Page.AllDay = !Start->HasTime;
    Read.Page.Start = TypedValue(Start->At, Start->HasTime);
  }
  if (End && HasEnd) {
    TCivil Last = End->At;
    // An all-day event's DTEND is the day after its last day.
    if (Read.Page.AllDay && !End->HasTime) Last = AddDays(Last, -1);
    // An end on the first day (or before it) written by another program is the one day.
    if (Read.Page.AllDay && Start &&
        DaysFromCivil(Last.Year, Last.Month, Last.Day) <
            DaysFromCivil(Start->At.Year, Start->At.Month, Start->At.Day))
      Last = Start->At;
    Read.Page.End = TypedValue(Last, !Read.Page.AllDay);
    // A one-day event needs no end on the page.
    if (Read.Page.AllDay && Read.Page.End == Read.Page.Start) Read.Page.End.clear();
  }
  if (!Read.Page.AllDay && Read.Page.End.empty()) Read.EndMoment.reset();
  return Read;
}

} // namespace

std::vector<TEventRead> ReadEvents(std::u16string_view Text) {
  // RFC 5545 3.1: a line break followed by a blank or a tab continues the line.
  std::vector<std::u16string> Lines(1);
  for (std::size_t I = 0; I < Text.size();) {
    const std::size_t Break = LineBreakLength(Text, I);
    if (Break == 0) {
      Lines.back() += Text[I++];
      continue;
    }
    I += Break;
    if (I < Text.size() && (Text[I] == u' ' || Text[I] == u'\t'))
      ++I;
    else
      Lines.emplace_back();
  }
  // libical's cache of the system's zones is shared: one reader at a time.
  static std::mutex LibicalLock;
  const std::lock_guard Guard(LibicalLock);
  // The components at the top: each VEVENT's own properties, each VTIMEZONE's lines.
  TZones Zones;
  std::vector<TEventProperties> Events;
  enum class TIn { Nothing, Event, Zone } In = TIn::Nothing;
  int Nested = 0;
  std::u16string ZoneLines, ZoneId;
  for (const std::u16string& Line : Lines) {
    const std::optional<TProperty> P = ParseProperty(Line);
    if (!P) continue;
    const std::u16string Value = AsciiUpper(Trimmed(P->Value));
    const bool Begin = P->Name == u"BEGIN", End = P->Name == u"END";
    switch (In) {
    case TIn::Nothing:
      if (Begin && Value == u"VEVENT") {
        In = TIn::Event;
        Events.emplace_back();
      } else if (Begin && Value == u"VTIMEZONE") {
        In = TIn::Zone;
        ZoneLines = Line + u"\r\n";
        ZoneId.clear();
      }
      break;
    case TIn::Event:
      if (Begin) {
        if (Nested++ == 0) Events.back().Properties.push_back(*P);
      } else if (End) {
        if (Nested > 0) {
          --Nested;
        } else { // END:VEVENT
          Events.back().Ended = true;
          In = TIn::Nothing;
        }
      } else if (Nested == 0) {
        Events.back().Properties.push_back(*P);
      }
      break;
    case TIn::Zone:
      (ZoneLines += Line) += u"\r\n";
      if (P->Name == u"TZID" && ZoneId.empty()) ZoneId = Trimmed(P->Value);
      if (End && Value == u"VTIMEZONE") {
        if (!ZoneId.empty()) Zones.Add(ZoneId, ZoneLines);
        In = TIn::Nothing;
      }
      break;
    }
  }
  std::vector<TEventRead> Read;
  for (const TEventProperties& Event : Events)
    Read.push_back(EventOf(Event, Zones));
  return Read;
}

std::optional<TEventRead> ReadEvent(std::u16string_view Text) {
  std::vector<TEventRead> Events = ReadEvents(Text);
  if (Events.empty()) return std::nullopt;
  TEventRead First = std::move(Events.front());
  // The page holds one event: the others are named as not kept.
  if (Events.size() > 1) NoteOnce(First.NotKept, u"VEVENT");
  return First;
}

std::u16string Rfc3339Utc(std::time_t Moment) {
  const std::u16string Value = UtcValue(Moment); // 20261025T003000Z
  std::u16string Out = Value.substr(0, 4) + u'-' + Value.substr(4, 2) + u'-' + Value.substr(6, 2);
  Out += u'T';
  Out += Value.substr(9, 2) + u':' + Value.substr(11, 2) + u':' + Value.substr(13, 2) + u'Z';
  return Out;
}

TMessage LocalTimeZoneProblem() {
  const char* Variable = std::getenv("TZ");
  if (Variable == nullptr || *Variable == '\0') return {}; // the system's zone, or UTC by POSIX
  std::string_view Zone = Variable;
  if (Zone.front() == ':') Zone.remove_prefix(1);
  // A file of the time-zone database (as glibc looks for it), or a POSIX rule ("CET-1CEST").
  std::error_code Error;
  if (!Zone.empty()) {
    if (Zone.front() == '/' && std::filesystem::is_regular_file(Zone, Error)) return {};
    const char* Dir = std::getenv("TZDIR");
    const std::filesystem::path Base = Dir && *Dir ? Dir : "/usr/share/zoneinfo";
    if (Zone.front() != '/' && std::filesystem::is_regular_file(Base / Zone, Error)) return {};
  }
  std::size_t I = 0;
  if (I < Zone.size() && Zone[I] == '<') {
    I = Zone.find('>');
    I = I == std::string_view::npos ? Zone.size() : I + 1;
  } else {
    while (I < Zone.size() &&
           ((Zone[I] >= 'A' && Zone[I] <= 'Z') || (Zone[I] >= 'a' && Zone[I] <= 'z')))
      ++I;
    if (I < 3) I = Zone.size();
  }
  if (I < Zone.size() && (Zone[I] == '+' || Zone[I] == '-')) ++I;
  if (I < Zone.size() && Zone[I] >= '0' && Zone[I] <= '9') return {};
  return Say(QT_TRANSLATE_NOOP("Messages", "The time zone TZ=%1 is not known to this computer: "
                                           "local times are taken as UTC."),
             {PlainUtf8(Variable)});
}
