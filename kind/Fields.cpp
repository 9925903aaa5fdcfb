#include "kind/Fields.h"

#include "kind/Options.h"
#include "payload/Payload.h"
#include "platform/TextFile.h"
#include "platform/Unicode.h"

#include <cctype>

namespace {

// "a, b or c": the names of Kind's OneOf fields.
std::string OneOfNames(const TKindInfo& Kind) {
  std::vector<std::string_view> Names;
  for (const TFieldInfo& Field : Kind.Fields)
    if (Field.Need == TFieldNeed::OneOf) Names.push_back(Field.Name);
  std::string Out;
  for (std::size_t I = 0; I < Names.size(); ++I)
    (Out += I == 0 ? "" : I + 1 == Names.size() ? " or " : ", ") += Names[I];
  return Out;
}

// The note of a record made all the same, in a message's case ("phones refuse ...").
std::string NoteOf(const TKindInfo& Kind, const TParsedPayload& Parsed) {
  if (!Kind.Note) return {};
  std::string Note = Kind.Note(Parsed).Utf8();
  if (!Note.empty()) Note[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(Note[0])));
  return Note;
}

} // namespace

std::string NulRefusal(std::string_view Where, std::string_view Value) {
  const std::size_t At = Value.find('\0');
  if (At == std::string_view::npos) return {};
  return std::string(Where) + " holds a NUL byte at byte " + std::to_string(At + 1) +
         " (phones cut the text there)";
}

TPayloadResult MakePayload(TKind Kind, const TFieldValues& Values) {
  const TKindInfo& Info = KindInfo(Kind);
  TPayloadResult Result;
  TParsedPayload Page;
  Page.Kind = Kind;
  const auto Refuse = [&Result](std::string Why) {
    Result.Error = std::move(Why);
    return Result;
  };
  bool OneOfFilled = false;
  for (const auto& [Name, Value] : Values) {
    const TFieldInfo* Field = FieldOf(Kind, Name);
    if (!Field) {
      if (!IsFieldName(Name)) return Refuse("unknown field " + Name);
      if (Value.empty()) continue; // a column of another kind, left empty in this row
      return Refuse(Name + " is not a field of " + std::string(Info.Name) + " codes");
    }
    if (!IsValidUtf8(Value)) return Refuse("invalid UTF-8 in " + Name);
    if (std::string Nul = NulRefusal(Name, Value); !Nul.empty()) return Refuse(std::move(Nul));
    std::u16string Text = Utf8ToUtf16(Value);
    if (Field->Type == TFieldType::Memo) Text = ReplaceLineBreaks(Text, u"\r\n");
    if (Field->Type == TFieldType::Switch) {
      const std::optional<bool> On = Value.empty() ? false : ParseSwitch(Value);
      if (!On) return Refuse(Name + " must be true or false (yes or no, 1 or 0)");
      Text = *On ? u"true" : u"false";
    }
    if (!Field->Set(Page, Text)) return Refuse(std::string(Field->Refusal));
    if (Field->Need == TFieldNeed::OneOf && !Value.empty()) OneOfFilled = true;
  }
  for (const TFieldInfo& Field : Info.Fields) {
    if (Field.Need != TFieldNeed::Required && Field.Need != TFieldNeed::Argument) continue;
    // A line of blanks names nothing (a text's blanks are its own).
    const auto It = Values.find(Field.Name);
    if (It == Values.end() || It->second.empty() ||
        (Field.Type == TFieldType::Line &&
         Field.Get(Page).find_first_not_of(u" \t\u00A0") == std::u16string::npos))
      return Refuse("missing field " + std::string(Field.Name));
  }
  if (!OneOfFilled && !OneOfNames(Info).empty()) return Refuse("missing field " + OneOfNames(Info));
  // Two rules of fields given from outside, which the window's pages keep by their controls: a
  // key typed for an open network is kept on the page but never written, so given here it is a
  // mistake; and the page's contact name follows the three name fields as they are typed.
  if (Kind == TKind::Wifi && Page.Wifi.WPA == kWifiOpen && !Page.Wifi.NetworkKey.empty())
    return Refuse("an open network (type nopass) takes no key");
  if (Kind == TKind::VCard && Page.VCard.ContactName.empty())
    Page.VCard.ContactName =
        ContactNameFor(Page.VCard.FirstName, Page.VCard.MiddleName, Page.VCard.LastName);

  const TRecord Record = Info.Write(Page);
  if (!Record.Made) return Refuse(Record.Refusal.Utf8());
  Result.Payload = Record.Payload;
  Result.Warning = NoteOf(Info, Page);
  Result.LowestLevel = Info.LowestLevel;
  return Result;
}

TFieldValues FieldsOf(const TParsedPayload& Parsed) {
  TFieldValues Values;
  for (const TFieldInfo& Field : KindInfo(Parsed.Kind).Fields)
    Values[std::string(Field.Name)] = Utf16ToUtf8(Field.Get(Parsed));
  return Values;
}
