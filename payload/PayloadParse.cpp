#include "payload/PayloadParse.h"

#include "payload/PayloadFiles.h"
#include "platform/TextFile.h"
#include "platform/Unicode.h"

#include <algorithm>

namespace {

constexpr std::u16string_view kMailto = u"mailto:";

bool IsBlankOrControl(char16_t C) {
  return C <= u' ' || C == 0x7F || (C >= 0x80 && C <= 0x9F) || C == 0xA0 || C == 0x2028 ||
         C == 0x2029;
}

} // namespace

std::u16string PercentDecode(std::u16string_view Text) {
  std::string Utf8;
  std::u16string Latin1;
  std::size_t Plain = 0; // start of the run of characters not yet copied
  auto Flush = [&](std::size_t End) {
    const std::u16string_view Run = Text.substr(Plain, End - Plain);
    Utf8 += Utf16ToUtf8(Run);
    Latin1 += Run;
  };
  for (std::size_t I = 0; I < Text.size(); ++I) {
    if (Text[I] != u'%' || I + 2 >= Text.size() || HexDigitValue(Text[I + 1]) < 0 ||
        HexDigitValue(Text[I + 2]) < 0)
      continue;
    Flush(I);
    const int Byte = HexDigitValue(Text[I + 1]) * 16 + HexDigitValue(Text[I + 2]);
    Utf8 += static_cast<char>(Byte);
    Latin1 += static_cast<char16_t>(Byte);
    I += 2;
    Plain = I + 1;
  }
  Flush(Text.size());
  return IsValidUtf8(Utf8) ? Utf8ToUtf16(Utf8) : Latin1;
}

namespace {

// RFC 6350 section 3.2: a line break followed by one blank or tab continues the line before it.
std::u16string Unfold(const std::u16string& Text) {
  std::u16string Out;
  Out.reserve(Text.size());
  for (std::size_t I = 0; I < Text.size();) {
    const std::size_t Break = LineBreakLength(Text, I);
    if (Break > 0 && I + Break < Text.size() &&
        (Text[I + Break] == u' ' || Text[I + Break] == u'\t')) {
      I += Break + 1;
      continue;
    }
    Out += Text[I++];
  }
  return Out;
}

} // namespace

TPayloadText DecodePayloadBytes(std::string_view Bytes, int Eci) {
  TPayloadText Result;
  if (Eci >= 0 && Eci != 26) {
    if (std::optional<std::u16string> Text = DecodeEciBytes(Bytes, Eci)) {
      Result.Text = std::move(*Text);
      Result.Eci = Eci;
      return Result;
    }
  }
  if (Eci == 26 && IsValidUtf8(Bytes)) Result.Eci = Eci; // UTF-8 as below, the mark included
  if (Bytes.starts_with("\xEF\xBB\xBF")) {
    Result.ByteOrderMark = true;
    Bytes.remove_prefix(3);
  }
  if (IsValidUtf8(Bytes)) {
    Result.Text = Utf8ToUtf16(Bytes);
    for (const char B : Bytes)
      Result.Utf8 = Result.Utf8 || static_cast<unsigned char>(B) >= 0x80;
    return Result;
  }
  Result.Text.reserve(Bytes.size());
  for (const char B : Bytes)
    Result.Text += static_cast<char16_t>(static_cast<unsigned char>(B));
  return Result;
}

TKind DetectKind(std::u16string_view Text) {
  if (Text.starts_with(u"WIFI:")) return TKind::Wifi;
  if (StartsWithIgnoringAsciiCase(Text, u"BEGIN:VCARD")) return TKind::VCard;
  if (StartsWithIgnoringAsciiCase(Text, u"MECARD:")) return TKind::MeCard;
  if (StartsWithIgnoringAsciiCase(Text, kMailto)) return TKind::Email;
  if (StartsWithIgnoringAsciiCase(Text, u"tel:")) return TKind::Phone;
  if (StartsWithIgnoringAsciiCase(Text, u"SMSTO:") || StartsWithIgnoringAsciiCase(Text, u"sms:"))
    return TKind::Sms;
  if (StartsWithIgnoringAsciiCase(Text, u"geo:")) return TKind::Geo;
  if (StartsWithIgnoringAsciiCase(Text, u"BEGIN:VEVENT") ||
      StartsWithIgnoringAsciiCase(Text, u"BEGIN:VCALENDAR"))
    return TKind::Event;
  if (Text.starts_with(u"BCD\n") || Text.starts_with(u"BCD\r\n")) return TKind::Pay;
  for (const std::u16string_view Start : {u"http://", u"https://", u"www."}) {
    if (!StartsWithIgnoringAsciiCase(Text, Start) || Text.size() == Start.size()) continue;
    bool Plain = true;
    for (const char16_t C : Text)
      Plain = Plain && !IsBlankOrControl(C);
    if (Plain) return TKind::Url;
  }
  return TKind::Text;
}

TMailto ParseMailto(std::u16string_view Text) {
  TMailto Result;
  if (!StartsWithIgnoringAsciiCase(Text, kMailto)) return Result;
  Text.remove_prefix(kMailto.size());
  const std::size_t Question = Text.find(u'?');
  std::u16string Address = PercentDecode(Text.substr(0, Question));
  if (Question == std::u16string_view::npos) {
    Result.Page.EditAddress = std::move(Address);
    return Result;
  }
  // The query: the raw pieces, a piece without "=" joined to the one before it.
  std::vector<std::u16string> Pieces;
  const std::u16string_view Query = Text.substr(Question + 1);
  for (std::size_t Start = 0;;) {
    const std::size_t Amp = Query.find(u'&', Start);
    const std::u16string_view Piece = Query.substr(Start, Amp - Start);
    if (Piece.find(u'=') == std::u16string_view::npos && !Pieces.empty())
      (Pieces.back() += u'&') += Piece;
    else
      Pieces.emplace_back(Piece);
    if (Amp == std::u16string_view::npos) break;
    Start = Amp + 1;
  }
  for (const std::u16string& Piece : Pieces) {
    const std::size_t Equals = Piece.find(u'=');
    const std::u16string Name = PercentDecode(std::u16string_view(Piece).substr(0, Equals));
    const std::u16string Value = Equals == std::u16string::npos
                                     ? std::u16string()
                                     : PercentDecode(std::u16string_view(Piece).substr(Equals + 1));
    if (EqualIgnoringAsciiCase(Name, u"subject")) {
      Result.Page.EditSubject = Value;
    } else if (EqualIgnoringAsciiCase(Name, u"body")) {
      Result.Page.MemoMessage = ReplaceLineBreaks(Value, u"\r\n");
    } else if (EqualIgnoringAsciiCase(Name, u"to")) {
      if (!Value.empty()) Address += (Address.empty() ? u"" : u",") + Value;
    } else if (!Name.empty()) {
      bool Listed = false;
      for (const std::u16string& Kept : Result.NotKept)
        Listed = Listed || EqualIgnoringAsciiCase(Kept, Name);
      if (!Listed) Result.NotKept.push_back(Name);
    }
  }
  Result.Page.EditAddress = std::move(Address);
  return Result;
}

namespace {

// The "name=value" pieces of Text split at Separator, as written.
std::vector<std::u16string_view> Pieces(std::u16string_view Text, char16_t Separator) {
  std::vector<std::u16string_view> Out;
  for (std::size_t Start = 0; Start < Text.size();) {
    const std::size_t End = std::min(Text.find(Separator, Start), Text.size());
    if (End > Start) Out.push_back(Text.substr(Start, End - Start));
    Start = End + 1;
  }
  return Out;
}

} // namespace

TPhoneRead ReadTel(std::u16string_view Text) {
  TPhoneRead Read;
  if (StartsWithIgnoringAsciiCase(Text, u"tel:")) Text.remove_prefix(4);
  const std::size_t Semicolon = Text.find(u';');
  Read.Page.Number = PercentDecode(Text.substr(0, Semicolon));
  if (Semicolon == std::u16string_view::npos) return Read;
  for (const std::u16string_view Piece : Pieces(Text.substr(Semicolon + 1), u';')) {
    if (StartsWithIgnoringAsciiCase(Piece, u"ext=") && Read.Page.Extension.empty())
      Read.Page.Extension = PercentDecode(Piece.substr(4));
    else // isub=, phone-context= and any other parameter
      Read.NotKept.push_back(PercentDecode(Piece));
  }
  return Read;
}

TSmsPage ReadSms(std::u16string_view Text) {
  TSmsPage Page;
  const bool Smsto = StartsWithIgnoringAsciiCase(Text, u"SMSTO:");
  if (Smsto) {
    Text.remove_prefix(6);
  } else if (StartsWithIgnoringAsciiCase(Text, u"sms:")) {
    Text.remove_prefix(4);
  }
  // "SMSTO:NUMBER:MESSAGE", and "SMS:NUMBER:MESSAGE" as other makers write it: a number holds no
  // colon, so a colon before any "?" tells this form from RFC 5724's.
  const std::size_t Colon = Text.find(u':');
  if (Smsto || (Colon != std::u16string_view::npos && Colon < Text.find(u'?'))) {
    Page.Number = Text.substr(0, Colon);
    if (Colon != std::u16string_view::npos)
      Page.Message = ReplaceLineBreaks(Text.substr(Colon + 1), u"\r\n");
    return Page;
  }
  const std::size_t Question = Text.find(u'?');
  Page.Number = PercentDecode(Text.substr(0, Question));
  if (Question == std::u16string_view::npos) return Page;
  for (const std::u16string_view Piece : Pieces(Text.substr(Question + 1), u'&'))
    if (StartsWithIgnoringAsciiCase(Piece, u"body="))
      Page.Message = ReplaceLineBreaks(PercentDecode(Piece.substr(5)), u"\r\n");
  return Page;
}

TGeoRead ReadGeo(std::u16string_view Text) {
  TGeoRead Read;
  TGeoPage& Page = Read.Page;
  if (StartsWithIgnoringAsciiCase(Text, u"geo:")) Text.remove_prefix(4);
  const std::size_t Question = Text.find(u'?');
  const std::u16string_view Query =
      Question == std::u16string_view::npos ? std::u16string_view() : Text.substr(Question + 1);
  const std::u16string_view Path = Text.substr(0, Question);
  const std::size_t Semicolon = Path.find(u';');
  std::u16string_view Point = Path.substr(0, Semicolon);
  const std::size_t Comma = Point.find(u',');
  Page.Latitude = Point.substr(0, Comma);
  if (Comma != std::u16string_view::npos) {
    Point.remove_prefix(Comma + 1);
    const std::size_t Altitude = Point.find(u',');
    Page.Longitude = Point.substr(0, Altitude);
    if (Altitude != std::u16string_view::npos)
      Read.NotKept.push_back(u"altitude " + std::u16string(Point.substr(Altitude + 1)));
  }
  // RFC 5870's parameters: crs=, u= and any other.
  if (Semicolon != std::u16string_view::npos)
    for (const std::u16string_view Piece : Pieces(Path.substr(Semicolon + 1), u';'))
      Read.NotKept.push_back(PercentDecode(Piece));
  // The query map apps read: q= a place ("LAT,LON(LABEL)", or a name), z= a zoom, and others.
  const std::optional<std::u16string> Lat = CanonicalDegrees(Page.Latitude, 90);
  const std::optional<std::u16string> Lon = CanonicalDegrees(Page.Longitude, 180);
  for (const std::u16string_view Piece : Pieces(Query, u'&')) {
    if (!StartsWithIgnoringAsciiCase(Piece, u"q=")) {
      Read.NotKept.push_back(PercentDecode(Piece));
      continue;
    }
    std::u16string Raw(Piece.substr(2));
    std::replace(Raw.begin(), Raw.end(), u'+', u' '); // a query's blank
    const std::u16string Q = PercentDecode(Raw);
    const std::size_t Open = Q.find(u'(');
    const bool Labelled = Open != std::u16string::npos && Q.back() == u')';
    const std::u16string Place = Labelled ? Q.substr(0, Open) : Q;
    const std::size_t PlaceComma = Place.find(u',');
    const std::optional<std::u16string> QLat =
        PlaceComma == std::u16string::npos ? std::nullopt
                                           : CanonicalDegrees(Place.substr(0, PlaceComma), 90);
    const std::optional<std::u16string> QLon =
        PlaceComma == std::u16string::npos ? std::nullopt
                                           : CanonicalDegrees(Place.substr(PlaceComma + 1), 180);
    if (QLat && QLon) { // coordinates, and a label after them
      if (Labelled) Page.Label = Q.substr(Open + 1, Q.size() - Open - 2);
      if (QLat != Lat || QLon != Lon) Read.NotKept.push_back(u"q=" + Place);
    } else if (!Q.empty()) { // a place by name
      Page.Label = Q;
    }
  }
  return Read;
}

namespace {
std::vector<TMessage> RecordProblems(const TParsedPayload& Parsed);
} // namespace

TParsedPayload ParsePayload(const std::u16string& Text) {
  TParsedPayload Result;
  Result.Kind = DetectKind(Text);
  Result.Text = Text;
  switch (Result.Kind) {
  case TKind::Text:
  case TKind::Url:
    break;
  case TKind::Email: {
    TMailto Mailto = ParseMailto(Text);
    Result.EMail = std::move(Mailto.Page);
    Result.NotKept = std::move(Mailto.NotKept);
    break;
  }
  case TKind::VCard: {
    const std::u16string Unfolded = Unfold(Text);
    Result.VCard = ReadVCardFields(Unfolded, TVCardPage{});
    Result.NotKept = VCardPropertiesNotRead(Unfolded);
    break;
  }
  case TKind::Wifi: {
    std::size_t End = Text.size();
    while (End > 0 && (Text[End - 1] == u'\r' || Text[End - 1] == u'\n'))
      --End;
    Result.Wifi = ReadNetworkRecord(Text.substr(0, End), /*Outside=*/true);
    break;
  }
  case TKind::Phone: {
    TPhoneRead Read = ReadTel(Text);
    Result.Phone = std::move(Read.Page);
    Result.NotKept = std::move(Read.NotKept);
    break;
  }
  case TKind::Sms:
    Result.Sms = ReadSms(Text);
    break;
  case TKind::Geo: {
    TGeoRead Read = ReadGeo(Text);
    Result.Geo = std::move(Read.Page);
    Result.NotKept = std::move(Read.NotKept);
    break;
  }
  case TKind::MeCard:
    if (std::optional<TMeCardRead> Read = ReadMeCard(Text)) {
      Result.MeCard = std::move(Read->Page);
      Result.NotKept = std::move(Read->NotKept);
    }
    break;
  case TKind::Event:
    if (std::optional<TEventRead> Read = ReadEvent(Text)) {
      Result.Event = std::move(Read->Page);
      Result.NotKept = std::move(Read->NotKept);
      Result.Problems = std::move(Read->Problems);
    } else {
      Result.Kind = TKind::Text; // "BEGIN:VCALENDAR" without an event
    }
    break;
  case TKind::Pay:
    if (std::optional<TPaymentRead> Read = ReadPayment(Text)) {
      Result.Payment = std::move(Read->Page);
      Result.NotKept = std::move(Read->NotKept);
    } else {
      Result.Kind = TKind::Text; // "BCD" but not a credit transfer
    }
    break;
  }
  Result.Problems = RecordProblems(Result);
  return Result;
}

namespace {

// Parsed.Problems and the reason the kind's record writer refuses the fields read.
std::vector<TMessage> RecordProblems(const TParsedPayload& Parsed) {
  std::vector<TMessage> Problems = Parsed.Problems;
  const TRecord Record = KindInfo(Parsed.Kind).Write(Parsed);
  if (!Record.Made)
    Problems.push_back(Record.Refusal);
  else if (Parsed.Kind == TKind::Pay && Utf16ToUtf8(Parsed.Text).size() > kMaxPaymentBytes)
    Problems.push_back(PaymentTooLong());
  return Problems;
}

} // namespace
