// The Event page: a calendar event as a bare iCalendar VEVENT (RFC 5545) for the code, and as a
// whole VCALENDAR in an .ics file that calendar programs import. Widget-free.
//
// Times are typed in the local time of this computer (the TZ environment, as the C library reads
// it), or with "Z" or an offset as RFC 3339 writes them, and written in UTC with "Z", so that a
// phone in another time zone shows the same moment; read back, they are shown in local time
// again. A local time the clocks skip is refused; one they repeat is its first occurrence. An
// all-day event is written with dates (VALUE=DATE); its DTEND is exclusive (RFC 5545 3.6.1): the
// day after the last day typed.
#pragma once

#include "payload/Payload.h"

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Event page (tab index 8). Start and End as typed: "2026-12-24T18:00" (or a blank for the
// "T", seconds optional, "Z" or "+01:00" after the time to give its offset), and for an all-day
// event dates "2026-12-31"; End is the last day then.
struct TEventPage {
  std::u16string Summary;
  std::u16string Start;
  std::u16string End; // may be empty
  bool AllDay = false;
  std::u16string Location;
  std::u16string Description; // line breaks CR LF

  bool operator==(const TEventPage&) const = default;
};

inline constexpr char16_t kCalendarExtension[] = u".ics";

// The record for the code: BEGIN:VEVENT, SUMMARY, DTSTART, DTEND (when there is an end, and
// always for an all-day event), LOCATION and DESCRIPTION when filled, END:VEVENT, every line
// ended by CR LF and folded beyond 75 octets. Text escaped per RFC 5545 3.3.11. Refused: no
// summary, no start, a time or date that is not one ("2026-02-30", "25:00"), a local time the
// clocks skip ("2026-03-29T02:30" in Berlin), a time on an all-day event, an end before the start.
TRecord EventRecord(const TEventPage& Page);

// The .ics file: VCALENDAR with VERSION:2.0 and PRODID around the same VEVENT, which also holds
// Uid and the time stamp Stamp (UTC). Refused as EventRecord is.
TRecord CalendarFile(const TEventPage& Page, const std::u16string& Uid, std::time_t Stamp);
// A UID for a new file: the time and random digits, "@marbeck".
std::u16string NewEventUid();

// Lines longer than 75 octets split per RFC 5545 3.1: CR LF and a blank before the next octets,
// never inside a UTF-8 sequence (nor a surrogate pair). Line is one content line, no break.
std::u16string FoldContentLine(const std::u16string& Line);

struct TEventRead {
  TEventPage Page;
  // What the page has no place for: the properties it does not read ("RRULE", "VALARM"),
  // "DTSTART" or "DTEND" when that time could not be read, and "VEVENT" when ReadEvent leaves
  // further events of the text out.
  std::vector<std::u16string> NotKept;
  // Why the record is not a valid event as read: no END:VEVENT, a time in a zone that neither
  // the text's own VTIMEZONE nor the system's tzdata defines (that time is then not read).
  std::vector<TMessage> Problems;
  // The moments (seconds since 1970, UTC) of a start and an end written in UTC or in a named
  // zone; none for dates and floating times. The page shows them in local time, which cannot
  // tell the two occurrences of a repeated hour apart; these can.
  std::optional<std::time_t> StartMoment, EndMoment;
};
// Every VEVENT of Text (bare ones or inside a VCALENDAR, from any program), in order: folded
// lines joined, parameters and quoted values understood, text unescaped, dates as dates (DTEND of
// an all-day event one day earlier, and no end for an event of one day), and times shown in local
// time: a UTC time as it is, a time with TZID in the zone it names (RFC 5545 3.2.19), defined by
// the text's own VTIMEZONE or else by the system's tzdata (read with libical); a time that zone
// skips takes the offset before the gap, a time it repeats the first occurrence (RFC 5545
// 3.3.5). A time without zone or "Z" (floating) is local time. Empty: Text holds no BEGIN:VEVENT.
// Safe from several threads (calls into libical, whose zone cache is shared, take turns).
std::vector<TEventRead> ReadEvents(std::u16string_view Text);
// The first of ReadEvents, "VEVENT" in its NotKept when more follow. Empty optional: Text holds
// no BEGIN:VEVENT.
std::optional<TEventRead> ReadEvent(std::u16string_view Text);

// A moment as RFC 3339 writes a UTC time: "2026-10-25T00:30:00Z", which the pages take back.
std::u16string Rfc3339Utc(std::time_t Moment);

// Why the local time zone of this computer is not what the TZ environment names, or "": TZ
// names neither a file of the time-zone database nor a POSIX rule, so the C library takes UTC.
TMessage LocalTimeZoneProblem();
