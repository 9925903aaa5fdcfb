// The small contact record phone cameras read: NTT DOCOMO's MeCard,
//   MECARD:N:Last,First;TEL:...;EMAIL:...;URL:...;ADR:...;BDAY:YYYYMMDD;NOTE:...;;
// It fits a smaller code than a vCard of the same contact. In every value a backslash, ";", ":"
// and "," are escaped with a backslash; the comma between last and first name is the record's
// own. Widget-free, standard library only; safe from any thread.
#pragma once

#include "payload/Payload.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The MeCard choice of the Contact page: one member per field.
struct TMeCardPage {
  std::u16string LastName;
  std::u16string FirstName;
  std::u16string Phone;
  std::u16string Email;
  std::u16string Url;
  std::u16string Address;  // one line: street, postcode and town as the user writes them
  std::u16string Birthday; // yyyy.mm.dd, yyyy-mm-dd or yyyymmdd; written YYYYMMDD
  std::u16string Note;     // any text

  bool operator==(const TMeCardPage&) const = default;
};

// The record, fields in the order above, a field left out when empty, ";;" at the end; N is
// "Last,First", "Last" or ",First". Refused:
// no name (last and first both empty), a birthday that is no date of the Gregorian calendar in
// one of the three forms.
TRecord MeCardRecord(const TMeCardPage& Page);

struct TMeCardRead {
  TMeCardPage Page;
  std::vector<std::u16string> NotKept; // SOUND, NICKNAME, a second TEL ...
};
// Reads a record that begins "MECARD:" (in any letter case): fields up to ";;" or the end, names
// in any letter case; NOTE or MEMO (as some makers write the note) is the note; a name without a
// comma is the last name; the parts of a seven-part address (as segno writes it) are joined by ",
// ". A birthday of 8 digits is shown yyyy.mm.dd, any other as written. Empty for text that is no
// MeCard.
std::optional<TMeCardRead> ReadMeCard(std::u16string_view Text);
