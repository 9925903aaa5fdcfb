#include "payload/MeCard.h"

#include "platform/Unicode.h"

namespace {

std::u16string Escape(const std::u16string& Value) {
  std::u16string Out;
  Out.reserve(Value.size());
  for (const char16_t C : Value) {
    if (C == u'\\' || C == u';' || C == u':' || C == u',') Out += u'\\';
    Out += C;
  }
  return Out;
}

bool IsDigit(char16_t C) {
  return C >= u'0' && C <= u'9';
}

// The birthday's eight digits YYYYMMDD, or nothing when it is no date in one of the page's forms.
std::optional<std::u16string> BirthdayDigits(const std::u16string& Text) {
  std::u16string Digits;
  if (Text.size() == 10 && (Text[4] == u'.' || Text[4] == u'-') && Text[7] == Text[4])
    Digits = Text.substr(0, 4) + Text.substr(5, 2) + Text.substr(8, 2);
  else if (Text.size() == 8)
    Digits = Text;
  else
    return std::nullopt;
  for (const char16_t C : Digits)
    if (!IsDigit(C)) return std::nullopt;
  const auto Number = [&Digits](std::size_t At, std::size_t Count) {
    int Value = 0;
    for (std::size_t I = At; I < At + Count; ++I)
      Value = Value * 10 + (Digits[I] - u'0');
    return Value;
  };
  if (!IsGregorianDate(Number(0, 4), Number(4, 2), Number(6, 2))) return std::nullopt;
  return Digits;
}

std::u16string Upper(std::u16string_view Text) {
  std::u16string Out(Text);
  for (char16_t& C : Out)
    if (C >= u'a' && C <= u'z') C = static_cast<char16_t>(C - u'a' + u'A');
  return Out;
}

} // namespace

TRecord MeCardRecord(const TMeCardPage& Page) {
  if (Page.LastName.empty() && Page.FirstName.empty())
    return Refused(Say(QT_TRANSLATE_NOOP("Messages", "A MeCard needs a last or a first name.")));
  std::u16string Birthday;
  if (!Page.Birthday.empty()) {
    const std::optional<std::u16string> Digits = BirthdayDigits(Page.Birthday);
    if (!Digits)
      return Refused(
          Say(QT_TRANSLATE_NOOP("Messages",
                                "The birthday %1 is no date: write it as yyyy.mm.dd (1990.12.31)."),
              {Plain(Page.Birthday)}));
    Birthday = *Digits;
  }
  std::u16string Record = u"MECARD:N:";
  // "Last,First"; a first name alone after the comma, so that it is read as a first name.
  Record += Escape(Page.LastName);
  if (!Page.FirstName.empty()) (Record += u',') += Escape(Page.FirstName);
  Record += u';';
  const auto Field = [&Record](std::u16string_view Name, const std::u16string& Value) {
    if (Value.empty()) return;
    (Record += Name) += u':';
    (Record += Escape(Value)) += u';';
  };
  Field(u"TEL", Page.Phone);
  Field(u"EMAIL", Page.Email);
  Field(u"URL", Page.Url);
  Field(u"ADR", Page.Address);
  Field(u"BDAY", Birthday);
  Field(u"NOTE", Page.Note);
  Record += u';';
  return MadeRecord(std::move(Record));
}

std::optional<TMeCardRead> ReadMeCard(std::u16string_view Text) {
  constexpr std::u16string_view kStart = u"MECARD:";
  if (!StartsWithIgnoringAsciiCase(Text, kStart)) return std::nullopt;
  TMeCardRead Read;
  TMeCardPage& Page = Read.Page;
  bool HasName = false, HasPhone = false, HasEmail = false, HasUrl = false, HasAddress = false,
       HasBirthday = false, HasNote = false;
  // Each field: its name up to the first ":", its value up to the next unescaped ";". The name's
  // comma (last,first) is found while the value is unescaped.
  std::size_t At = kStart.size();
  while (At < Text.size()) {
    if (Text[At] == u';') break; // ";;": the record's end
    const std::size_t Colon = Text.find(u':', At);
    if (Colon == std::u16string_view::npos) {
      Read.NotKept.push_back(std::u16string(Text.substr(At)));
      break;
    }
    const std::u16string Name = Upper(Text.substr(At, Colon - At));
    // The value's parts between unescaped commas: N's last and first name, ADR's seven parts
    // (post office box, room, house, town, region, postcode, country); in other fields a comma is
    // the value's own.
    std::vector<std::u16string> Parts(1);
    std::size_t I = Colon + 1;
    for (; I < Text.size() && Text[I] != u';'; ++I) {
      if (Text[I] == u'\\' && I + 1 < Text.size())
        Parts.back() += Text[++I];
      else if (Text[I] == u',')
        Parts.emplace_back();
      else
        Parts.back() += Text[I];
    }
    const auto Joined = [&Parts](std::u16string_view Between, bool SkipEmpty) {
      std::u16string Out;
      bool First = true;
      for (const std::u16string& Part : Parts) {
        if (SkipEmpty && Part.empty()) continue;
        if (!First) Out += Between;
        Out += Part;
        First = false;
      }
      return Out;
    };
    const std::u16string Value = Joined(u",", false);
    At = I + 1; // past the ";"
    const auto Take = [&](bool& Seen, std::u16string& Slot, std::u16string What) {
      if (Seen) {
        Read.NotKept.push_back(u"a second " + Name);
        return;
      }
      Seen = true;
      Slot = std::move(What);
    };
    if (Name == u"N") {
      if (HasName) {
        Read.NotKept.push_back(u"a second N");
        continue;
      }
      HasName = true;
      Page.LastName = Parts[0];
      Parts.erase(Parts.begin());
      Page.FirstName = Joined(u",", false);
    } else if (Name == u"TEL") {
      Take(HasPhone, Page.Phone, Value);
    } else if (Name == u"EMAIL") {
      Take(HasEmail, Page.Email, Value);
    } else if (Name == u"URL") {
      Take(HasUrl, Page.Url, Value);
    } else if (Name == u"ADR") {
      Take(HasAddress, Page.Address, Joined(u", ", true));
    } else if (Name == u"BDAY") {
      std::u16string Shown = Value;
      if (Value.size() == 8 && BirthdayDigits(Value))
        Shown = Value.substr(0, 4) + u'.' + Value.substr(4, 2) + u'.' + Value.substr(6, 2);
      Take(HasBirthday, Page.Birthday, Shown);
    } else if (Name == u"NOTE" || Name == u"MEMO") {
      Take(HasNote, Page.Note, Value);
    } else {
      Read.NotKept.push_back(Name);
    }
  }
  return Read;
}
