#include "payload/Kind.h"
#include "payload/PayloadParse.h"
#include "payload/VCardFields.h"
#include "platform/Unicode.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// A text field: Member of the parsed payload, read and written as it is.
#define MARBECK_TEXT_FIELD(Member)                                                                 \
  [](const TParsedPayload& P) { return P.Member; },                                                \
      [](TParsedPayload& P, const std::u16string& V) {                                             \
        P.Member = V;                                                                              \
        return true;                                                                               \
      }
// A switch: Member, a bool, as u"true" or u"false".
#define MARBECK_SWITCH_FIELD(Member)                                                               \
  [](const TParsedPayload& P) { return std::u16string(P.Member ? u"true" : u"false"); },           \
      [](TParsedPayload& P, const std::u16string& V) {                                             \
        P.Member = V == u"true";                                                                   \
        return true;                                                                               \
      }

const TFieldInfo kTextFields[] = {
    {"text", "the text (Text page)", TFieldType::Memo, TFieldNeed::Argument, nullptr,
     MARBECK_TEXT_FIELD(Text)},
};

const TFieldInfo kUrlFields[] = {
    {"url", "the web address (URL page)", TFieldType::Line, TFieldNeed::Argument, nullptr,
     MARBECK_TEXT_FIELD(Text)},
};

const TFieldInfo kEmailFields[] = {
    {"to", "eMail Address", TFieldType::Line, TFieldNeed::Required, nullptr,
     MARBECK_TEXT_FIELD(EMail.EditAddress)},
    {"subject", "Subject", TFieldType::Line, TFieldNeed::Optional, nullptr,
     MARBECK_TEXT_FIELD(EMail.EditSubject)},
    {"body", "Message", TFieldType::Memo, TFieldNeed::Optional, nullptr,
     MARBECK_TEXT_FIELD(EMail.MemoMessage)},
};

// The vCard's fields come from its own table (payload/VCardFields.h), in its order; the three
// names and the contact name: at least one of them.
template <std::size_t I> constexpr TFieldInfo VCardField() {
  constexpr TVCardField Field = kVCardFields[I];
  constexpr bool Name = Field.Member == &TVCardPage::ContactName ||
                        Field.Member == &TVCardPage::FirstName ||
                        Field.Member == &TVCardPage::LastName;
  return {Field.Option,
          Field.Caption,
          TFieldType::Line,
          Name ? TFieldNeed::OneOf : TFieldNeed::Optional,
          Field.Caption,
          [](const TParsedPayload& P) { return P.VCard.*(kVCardFields[I].Member); },
          [](TParsedPayload& P, const std::u16string& V) {
            P.VCard.*(kVCardFields[I].Member) = V;
            return true;
          }};
}
template <std::size_t... I>
constexpr std::array<TFieldInfo, sizeof...(I)> VCardFieldTable(std::index_sequence<I...>) {
  return {VCardField<I>()...};
}
const auto kVCardFieldInfos = VCardFieldTable(std::make_index_sequence<kVCardFields.size()>());

const TFieldInfo kMeCardFields[] = {
    {"last-name", "Last Name", TFieldType::Line, TFieldNeed::OneOf,
     QT_TRANSLATE_NOOP("Messages", "Last Name"), MARBECK_TEXT_FIELD(MeCard.LastName)},
    {"first-name", "First Name", TFieldType::Line, TFieldNeed::OneOf,
     QT_TRANSLATE_NOOP("Messages", "First Name"), MARBECK_TEXT_FIELD(MeCard.FirstName)},
    {"phone", "a phone number", TFieldType::Line, TFieldNeed::Optional,
     QT_TRANSLATE_NOOP("Messages", "Phone"), MARBECK_TEXT_FIELD(MeCard.Phone)},
    {"email", "an e-mail address", TFieldType::Line, TFieldNeed::Optional,
     QT_TRANSLATE_NOOP("Messages", "eMail"), MARBECK_TEXT_FIELD(MeCard.Email)},
    {"url", "a web address", TFieldType::Line, TFieldNeed::Optional,
     QT_TRANSLATE_NOOP("Messages", "Website"), MARBECK_TEXT_FIELD(MeCard.Url)},
    {"address", "the postal address on one line", TFieldType::Line, TFieldNeed::Optional,
     QT_TRANSLATE_NOOP("Messages", "Address"), MARBECK_TEXT_FIELD(MeCard.Address)},
    {"birthday", "the birthday, yyyy.mm.dd (written YYYYMMDD)", TFieldType::Line,
     TFieldNeed::Optional, QT_TRANSLATE_NOOP("Messages", "Birthday [yyyy.mm.dd]"),
     MARBECK_TEXT_FIELD(MeCard.Birthday)},
    {"note", "a note", TFieldType::Memo, TFieldNeed::Optional,
     QT_TRANSLATE_NOOP("Messages", "Note"), MARBECK_TEXT_FIELD(MeCard.Note)},
};

const TFieldInfo kWifiFields[] = {
    {"ssid", "Network Name (SSID)", TFieldType::Line, TFieldNeed::Required, nullptr,
     MARBECK_TEXT_FIELD(Wifi.SSID)},
    {"key", "Network Key", TFieldType::Line, TFieldNeed::Optional, nullptr,
     MARBECK_TEXT_FIELD(Wifi.NetworkKey)},
    {"type",
     "Network Encryption Type: WPA (WPA/WPA2, the default), SAE (WPA3 only), WEP or nopass (an "
     "open network, without --key)",
     TFieldType::Line, TFieldNeed::Optional, nullptr,
     [](const TParsedPayload& P) { return WifiType(P.Wifi.WPA); },
     [](TParsedPayload& P, const std::u16string& V) {
       if (V.empty()) {
         P.Wifi.WPA = kWifiWPA;
         return true;
       }
       for (const int Index : {kWifiWPA, kWifiSAE, kWifiWEP, kWifiOpen})
         if (EqualIgnoringAsciiCase(V, WifiType(Index))) {
           P.Wifi.WPA = Index;
           return true;
         }
       return false;
     },
     "type must be WPA, SAE, WEP or nopass"},
    {"hidden", "a hidden network (it does not announce its name)", TFieldType::Switch,
     TFieldNeed::Optional, nullptr, MARBECK_SWITCH_FIELD(Wifi.Hidden)},
};

const TFieldInfo kPhoneFields[] = {
    {"number", "the phone number, as dialled (+49 30 1234-567)", TFieldType::Line,
     TFieldNeed::Argument, nullptr, MARBECK_TEXT_FIELD(Phone.Number)},
    {"extension", "an extension dialled after the call connects (;ext=, optional)",
     TFieldType::Line, TFieldNeed::Optional, nullptr, MARBECK_TEXT_FIELD(Phone.Extension)},
};

const TFieldInfo kSmsFields[] = {
    {"number", "the phone number, as dialled (+49 30 1234-567)", TFieldType::Line,
     TFieldNeed::Required, nullptr, MARBECK_TEXT_FIELD(Sms.Number)},
    {"message", "the text message", TFieldType::Memo, TFieldNeed::Optional, nullptr,
     MARBECK_TEXT_FIELD(Sms.Message)},
};

const TFieldInfo kGeoFields[] = {
    {"lat", "latitude in decimal degrees, -90 to 90 (north positive)", TFieldType::Line,
     TFieldNeed::Required, nullptr, MARBECK_TEXT_FIELD(Geo.Latitude)},
    {"lon", "longitude in decimal degrees, -180 to 180 (east positive)", TFieldType::Line,
     TFieldNeed::Required, nullptr, MARBECK_TEXT_FIELD(Geo.Longitude)},
    {"label", "a name map apps show for the place", TFieldType::Line, TFieldNeed::Optional, nullptr,
     MARBECK_TEXT_FIELD(Geo.Label)},
};

const TFieldInfo kEventFields[] = {
    {"summary", "the event's title", TFieldType::Line, TFieldNeed::Required, nullptr,
     MARBECK_TEXT_FIELD(Event.Summary)},
    {"start", "the start in local time, 2026-12-24T18:00 (a date with --all-day)", TFieldType::Line,
     TFieldNeed::Required, nullptr, MARBECK_TEXT_FIELD(Event.Start)},
    {"end", "the end in local time (with --all-day the last day)", TFieldType::Line,
     TFieldNeed::Optional, nullptr, MARBECK_TEXT_FIELD(Event.End)},
    {"all-day", "an all-day event: start and end are dates, 2026-12-31", TFieldType::Switch,
     TFieldNeed::Optional, nullptr, MARBECK_SWITCH_FIELD(Event.AllDay)},
    {"location", "where the event takes place", TFieldType::Line, TFieldNeed::Optional, nullptr,
     MARBECK_TEXT_FIELD(Event.Location)},
    {"description", "a description of the event", TFieldType::Memo, TFieldNeed::Optional, nullptr,
     MARBECK_TEXT_FIELD(Event.Description)},
};

const TFieldInfo kPayFields[] = {
    {"name", "the beneficiary's name (at most 70 characters)", TFieldType::Line,
     TFieldNeed::Required, nullptr, MARBECK_TEXT_FIELD(Payment.Name)},
    {"iban", "the beneficiary's IBAN (checked)", TFieldType::Line, TFieldNeed::Required, nullptr,
     MARBECK_TEXT_FIELD(Payment.IBAN)},
    {"bic", "the beneficiary bank's BIC (optional)", TFieldType::Line, TFieldNeed::Optional,
     nullptr, MARBECK_TEXT_FIELD(Payment.BIC)},
    {"amount", "the amount in euro, 0.01 to 999999999.99", TFieldType::Line, TFieldNeed::Optional,
     nullptr, MARBECK_TEXT_FIELD(Payment.Amount)},
    {"reference", "a creditor reference RF... (ISO 11649, checked), not with --remittance",
     TFieldType::Line, TFieldNeed::Optional, nullptr, MARBECK_TEXT_FIELD(Payment.Reference)},
    {"remittance", "remittance text (at most 140 characters), not with --reference",
     TFieldType::Line, TFieldNeed::Optional, nullptr, MARBECK_TEXT_FIELD(Payment.Remittance)},
    {"purpose", "a purpose code of 4 letters (CHAR, GDDS ...)", TFieldType::Line,
     TFieldNeed::Optional, nullptr, MARBECK_TEXT_FIELD(Payment.Purpose)},
    {"info", "a note for the payer (at most 70 characters)", TFieldType::Line, TFieldNeed::Optional,
     nullptr, MARBECK_TEXT_FIELD(Payment.Info)},
};

#undef MARBECK_TEXT_FIELD
#undef MARBECK_SWITCH_FIELD

TRecord Made(std::u16string Payload) {
  return MadeRecord(std::move(Payload));
}

const std::array<TKindInfo, kKindCount> kKinds{{
    {TKind::Text, "text", QT_TRANSLATE_NOOP("Messages", "Text"),
     QT_TRANSLATE_NOOP("Messages", "Text"), "a plain text (TEXT, or - to read standard input)", 0,
     TKindCharset::Chosen, kTextFields,
     [](const TParsedPayload& P) { return Made(TextPayload(P.Text)); }},
    {TKind::Url, "url", QT_TRANSLATE_NOOP("Messages", "URL"), QT_TRANSLATE_NOOP("Messages", "URL"),
     "a web address", 0, TKindCharset::Record, kUrlFields,
     [](const TParsedPayload& P) { return Made(URLPayload(TURLPage{P.Text})); }},
    {TKind::Email, "email", QT_TRANSLATE_NOOP("Messages", "e-mail"),
     QT_TRANSLATE_NOOP("Messages", "e-mail"), "a mailto: link with subject and message", 0,
     TKindCharset::Record, kEmailFields,
     [](const TParsedPayload& P) { return Made(EMailPayload(P.EMail)); }},
    {TKind::VCard, "vcard", QT_TRANSLATE_NOOP("Messages", "vCard"),
     QT_TRANSLATE_NOOP("Messages", "vCard"), "a contact as a vCard 4.0 record", 0,
     TKindCharset::RecordUtf8, kVCardFieldInfos,
     [](const TParsedPayload& P) { return Made(VCardPayload(P.VCard)); }},
    {TKind::Wifi, "wifi", QT_TRANSLATE_NOOP("Messages", "Wi-Fi"),
     QT_TRANSLATE_NOOP("Messages", "Wi-Fi network"),
     "the network record phones join a Wi-Fi network with", 0, TKindCharset::Record, kWifiFields,
     [](const TParsedPayload& P) { return Made(WifiPayload(P.Wifi)); },
     [](const TParsedPayload& P) { return WifiKeyNote(P.Wifi); }},
    {TKind::Phone, "phone", QT_TRANSLATE_NOOP("Messages", "phone"),
     QT_TRANSLATE_NOOP("Messages", "phone number"),
     "a phone number to call (a tel: link, NUMBER as dialled)", 0, TKindCharset::Record,
     kPhoneFields, [](const TParsedPayload& P) { return PhoneRecord(P.Phone); }},
    {TKind::Sms, "sms", QT_TRANSLATE_NOOP("Messages", "text message"),
     QT_TRANSLATE_NOOP("Messages", "text message"), "a text message to send (SMSTO:)", 0,
     TKindCharset::RecordUtf8, kSmsFields,
     [](const TParsedPayload& P) { return SmsRecord(P.Sms); }},
    {TKind::Geo, "geo", QT_TRANSLATE_NOOP("Messages", "place"),
     QT_TRANSLATE_NOOP("Messages", "place"), "a place on the map (a geo: link)", 0,
     TKindCharset::Record, kGeoFields, [](const TParsedPayload& P) { return GeoRecord(P.Geo); }},
    {TKind::Event, "event", QT_TRANSLATE_NOOP("Messages", "event"),
     QT_TRANSLATE_NOOP("Messages", "event"),
     "a calendar event (an iCalendar VEVENT, times in local time)", 0, TKindCharset::RecordUtf8,
     kEventFields, [](const TParsedPayload& P) { return EventRecord(P.Event); }},
    {TKind::Pay, "pay", QT_TRANSLATE_NOOP("Messages", "SEPA payment"),
     QT_TRANSLATE_NOOP("Messages", "SEPA payment"),
     "a SEPA credit transfer (the EPC QR code banking apps read; level M at least)",
     kPaymentLowestLevel, TKindCharset::Utf8, kPayFields,
     [](const TParsedPayload& P) { return PaymentRecord(P.Payment); }},
    {TKind::MeCard, "mecard", QT_TRANSLATE_NOOP("Messages", "MeCard"),
     QT_TRANSLATE_NOOP("Messages", "MeCard"),
     "a contact as a MeCard (MECARD:), smaller than a vCard", 0, TKindCharset::RecordUtf8,
     kMeCardFields, [](const TParsedPayload& P) { return MeCardRecord(P.MeCard); }},
}};

} // namespace

std::span<const TKindInfo> Kinds() {
  return kKinds;
}

// The table stands in the order of TKind (its test checks it), so that a kind is an index.
const TKindInfo& KindInfo(TKind Kind) {
  return kKinds[static_cast<std::size_t>(Kind)];
}

std::string_view KindName(TKind Kind) {
  return KindInfo(Kind).Name;
}

std::optional<TKind> KindFromName(std::string_view Name) {
  for (const TKindInfo& Info : kKinds)
    if (EqualIgnoringAsciiCase(Info.Name, Name)) return Info.Kind;
  return std::nullopt;
}

std::string KindNames(std::string_view Last) {
  std::string Names;
  for (std::size_t I = 0; I < kKinds.size(); ++I)
    (Names += I == 0 ? std::string_view() : I + 1 == kKinds.size() ? Last : ", ") += kKinds[I].Name;
  return Names;
}

TMessage KindCaption(TKind Kind) {
  return Say(KindInfo(Kind).Caption);
}

TMessage PictureTitle(TKind Kind) {
  return Say(QT_TRANSLATE_NOOP("Messages", "QR code: %1"), {Say(KindInfo(Kind).Title)});
}

const TFieldInfo* FieldOf(TKind Kind, std::string_view Name) {
  for (const TFieldInfo& Field : KindInfo(Kind).Fields)
    if (Field.Name == Name) return &Field;
  return nullptr;
}

bool IsFieldName(std::string_view Name) {
  for (const TKindInfo& Info : kKinds)
    if (FieldOf(Info.Kind, Name)) return true;
  return false;
}

const std::vector<std::string_view>& AllFieldNames() {
  static const std::vector<std::string_view> Names = [] {
    std::vector<std::string_view> All;
    for (const TKindInfo& Info : kKinds)
      for (const TFieldInfo& Field : Info.Fields)
        if (std::find(All.begin(), All.end(), Field.Name) == All.end()) All.push_back(Field.Name);
    return All;
  }();
  return Names;
}
