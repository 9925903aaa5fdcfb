// The Phone and SMS pages: a number to call as a tel: URI (RFC 3966) and a text message to send
// as the SMSTO: record phone scanners read. Widget-free; the readers of these records are in
// PayloadParse.h.
#pragma once

#include "payload/Payload.h"

#include <string>

// Phone page (tab index 5).
struct TPhonePage {
  std::u16string Number;
  std::u16string Extension{}; // optional: digits dialled after the call connects (RFC 3966 ext)

  bool operator==(const TPhonePage&) const = default;
};

// SMS page (tab index 6).
struct TSmsPage {
  std::u16string Number;
  std::u16string Message; // any text; its line breaks are written as LF

  bool operator==(const TSmsPage&) const = default;
};

// The number as a record takes it: blanks (spaces, tabs, no-break spaces) removed, the rest as
// typed, visual separators "-" "." "(" ")" included.
std::u16string CompactPhoneNumber(const std::u16string& Number);
// Why Number cannot be called, or "": it is empty, holds no digit, holds a letter or another
// character than the digits, "+" (first only), "-" "." "(" ")" "*" "#" and blanks.
TMessage PhoneNumberRefusal(const std::u16string& Number);

// Why Extension cannot be written as an extension, or "": it holds something else than digits
// and the visual separators "-" "." "(" ")" (RFC 3966 section 3), or no digit. Blanks are removed.
TMessage PhoneExtensionRefusal(const std::u16string& Extension);

// "tel:" and the compact number, "#" written %23 (RFC 3966 section 3), then ";ext=" and the
// compact extension when there is one.
TRecord PhoneRecord(const TPhonePage& Page);
// "SMSTO:" number ":" message, the message exact (colons included), its line breaks LF.
TRecord SmsRecord(const TSmsPage& Page);
