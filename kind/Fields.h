// The fields of a kind filled from outside: marbeck-cli's options (--first-name ...) and a batch
// row's cells (first-name ...), by the kind table (payload/Kind.h). The payload is made by the
// kind's own record writer, the one the window's pages use, so equal fields give equal bytes.
// Standard library only; safe from any thread.
#pragma once

#include "payload/Kind.h"
#include "payload/PayloadParse.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

// Field values by name, UTF-8, as given on the command line or in a CSV row.
using TFieldValues = std::map<std::string, std::string, std::less<>>;

struct TPayloadResult {
  std::u16string Payload;
  std::string Error;   // empty on success
  std::string Warning; // a Wi-Fi key phones refuse; the code is made all the same
  int LowestLevel = 0; // the lowest error-correction level the kind allows (M for a payment)
};

// Why Value, given as Where ("column \"url\"", "standard input"), is refused for holding a NUL
// byte (phones cut the text there), naming the first one's byte (counted from 1); "" when it
// holds none.
std::string NulRefusal(std::string_view Where, std::string_view Value);

// The payload of a code of Kind. Refused, with the reason: a value for a field no kind has, a
// value for a field of another kind, a value that is not UTF-8 or holds a NUL byte, a value a
// field refuses (a Wifi type other than WPA, SAE, WEP or nopass in any letter case; a switch
// other than true/false, yes/no, 1/0 or empty), a required field missing (for a vCard and a
// MeCard, at least one of the name fields), and whatever the kind's record refuses (a wrong IBAN,
// letters in a phone number, an end before the start, a key for an open network). A memo field's
// line breaks become CR LF. Without contact-name, a vCard takes the name the page composes from
// first, middle and last name.
TPayloadResult MakePayload(TKind Kind, const TFieldValues& Values);

// The other way: the fields of a code read back (payload/PayloadParse.h), every field of its
// kind, UTF-8, by name, as MakePayload takes them, so that MakePayload(Parsed.Kind,
// FieldsOf(Parsed)) makes the same content again: the same text for Text and URL, the same fields
// for the others. A Wi-Fi type is WPA, WEP, SAE or nopass, switches are true or false.
TFieldValues FieldsOf(const TParsedPayload& Parsed);
