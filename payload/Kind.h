// The kinds of code Marbeck makes and reads, in one table. For each kind it says its name on the
// command line and in a batch ("wifi"), its caption (the word lists and notes use, translatable),
// the title of its pictures, the lowest error-correction level it allows, how its text is encoded,
// its fields (each with its option and column name, the window's caption where the page is laid
// out from the table, and how it is read from and written into the kind's page), and the writer
// of its record. Everything that lists kinds or fields reads this table: marbeck-cli's commands and
// options, the batch's columns, decode's names, the window's lists and titles. A switch over TKind
// has no default, so that a kind left out does not compile. Widget-free, standard library only;
// the table is constant, so it is safe from any thread.
#pragma once

#include "payload/Payload.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The kinds, in the order of the table. A new kind goes at the end: lists that store a kind's
// place (the batch dialog's choice, in the settings store) keep their meaning.
enum class TKind { Text, Url, Email, VCard, Wifi, Phone, Sms, Geo, Event, Pay, MeCard };
inline constexpr int kKindCount = 11;

struct TParsedPayload; // payload/PayloadParse.h: a code's text with every kind's page

// How a kind's text goes out; kind/KindEncoding.h turns it into the encoder's choice.
enum class TKindCharset {
  Chosen,     // plain text: as the user chose
  Record,     // a record: as chosen, but never after a byte-order mark
  RecordUtf8, // a record of a UTF-8 standard (vCard 4.0, iCalendar, SMS): Auto gives UTF-8
  Utf8,       // always UTF-8: the record declares its character set (the EPC payment)
};

enum class TFieldType {
  Line,   // one line
  Memo,   // several lines; line breaks become CR LF when filled from outside
  Switch, // true or false: a flag on the command line; true/false, yes/no, 1/0 in a batch
};

enum class TFieldNeed {
  Optional,
  Required, // "missing field NAME" when empty (or, for a line, only blanks)
  Argument, // required, and marbeck-cli's command takes it as its argument (url ADDRESS)
  OneOf,    // at least one of the kind's OneOf fields must be filled
};

struct TFieldInfo {
  std::string_view Name; // marbeck-cli's option without "--", the batch's column
  std::string_view Help; // marbeck-cli's help line, English
  TFieldType Type = TFieldType::Line;
  TFieldNeed Need = TFieldNeed::Optional;
  // The window's caption (QT_TRANSLATE_NOOP("Messages", ...)) where the page is laid out from the
  // table (the Contact page); null where the page has its own labels.
  const char* Caption = nullptr;
  // The field's value on the kind's page; a switch is u"true" or u"false".
  std::u16string (*Get)(const TParsedPayload&) = nullptr;
  // Puts Value into the page; false when the field refuses it (Refusal says why). A switch is
  // given u"true" or u"false".
  bool (*Set)(TParsedPayload&, const std::u16string& Value) = nullptr;
  std::string_view Refusal = {}; // why Set refused, English, for marbeck-cli and the batch
};

struct TKindInfo {
  TKind Kind;
  std::string_view Name;              // "text", "url", ... : marbeck-cli's command, the kind column
  const char* Caption;                // "e-mail", "Wi-Fi": QT_TRANSLATE_NOOP("Messages", ...)
  const char* Title;                  // "Wi-Fi network": what "QR code: %1" names
  std::string_view Help;              // marbeck-cli's help line of the command
  int LowestLevel;                    // 0 (L) or 1 (M): the lowest error-correction level allowed
  TKindCharset Charset;               //
  std::span<const TFieldInfo> Fields; // in the order of the page
  // The record of the kind's page in Parsed, or why it is refused.
  TRecord (*Write)(const TParsedPayload& Parsed);
  // A note on a record that is made all the same (a Wi-Fi key phones refuse); null when none.
  TMessage (*Note)(const TParsedPayload& Parsed) = nullptr;
};

// Every kind, in the order of TKind.
std::span<const TKindInfo> Kinds();
const TKindInfo& KindInfo(TKind Kind);

// "text", "url", "email", "vcard", "wifi", "phone", "sms", "geo", "event", "pay", "mecard".
std::string_view KindName(TKind Kind);
// The kind of one of those names, in any letter case ("URL", "WiFi").
std::optional<TKind> KindFromName(std::string_view Name);
// "text, url, ..., pay or mecard": every name, for help and refusals; Last joins the last two.
std::string KindNames(std::string_view Last = " or ");
// "Text", "URL", "e-mail", "vCard", "Wi-Fi", "phone", "text message", "place", "event",
// "SEPA payment", "MeCard": the kind as a note names it.
TMessage KindCaption(TKind Kind);
// "QR code: Wi-Fi network": the title of a picture of a code of Kind.
TMessage PictureTitle(TKind Kind);

// The field Name of Kind, or null.
const TFieldInfo* FieldOf(TKind Kind, std::string_view Name);
// Whether any kind has a field Name.
bool IsFieldName(std::string_view Name);
// Every field name once, in the order of the table (a name several kinds share, such as number,
// where it first appears): the batch's columns, decode's CSV header and JSON order.
const std::vector<std::string_view>& AllFieldNames();
