// The kind table: one row a kind in the order of TKind, names that do not clash, and for every
// kind a record made from fields, read back as the same kind, whose fields make the same record
// again; the refusals the table itself makes (missing fields, switches, a field of another kind).
#include "kind/Fields.h"
#include "kind/KindEncoding.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>

TEST(KindTable, OneRowAKindInOrderWithNamesThatDoNotClash) {
  ASSERT_EQ(Kinds().size(), static_cast<std::size_t>(kKindCount));
  std::set<std::string_view> Names;
  for (std::size_t I = 0; I < Kinds().size(); ++I) {
    const TKindInfo& Kind = Kinds()[I];
    EXPECT_EQ(static_cast<std::size_t>(Kind.Kind), I) << Kind.Name;
    EXPECT_TRUE(Names.insert(Kind.Name).second) << Kind.Name;
    EXPECT_EQ(KindFromName(Kind.Name), Kind.Kind);
    EXPECT_TRUE(Kind.Caption && *Kind.Caption && Kind.Title && *Kind.Title && Kind.Write);
    std::set<std::string_view> Fields;
    for (const TFieldInfo& Field : Kind.Fields) {
      EXPECT_TRUE(Fields.insert(Field.Name).second) << Kind.Name << " " << Field.Name;
      EXPECT_TRUE(Field.Get && Field.Set) << Field.Name;
      // A field name is never a column of the batch's own (kind, file) nor a kind's name used as
      // a column would be read as one.
      EXPECT_NE(Field.Name, "kind");
      EXPECT_NE(Field.Name, "file");
    }
  }
  EXPECT_EQ(KindFromName("WiFi"), TKind::Wifi);
  EXPECT_EQ(KindFromName("MECARD"), TKind::MeCard);
  EXPECT_FALSE(KindFromName("fax"));
  EXPECT_EQ(PictureTitle(TKind::Wifi).Utf8(), "QR code: Wi-Fi network");
}

TEST(KindTable, EveryKindReadsBackIntoFieldsThatMakeTheSameRecord) {
  const std::pair<TKind, TFieldValues> Cases[] = {
      {TKind::Text, {{"text", "two\nlines"}}},
      {TKind::Url, {{"url", "https://example.org/a?b=c"}}},
      {TKind::Email, {{"to", "a@example.org"}, {"subject", "Hi"}, {"body", "x\ny"}}},
      {TKind::VCard, {{"first-name", "Ada"}, {"last-name", "Lovelace"}, {"company", "Engines"}}},
      {TKind::Wifi,
       {{"ssid", "Home;Net"}, {"key", "secret:123"}, {"type", "sae"}, {"hidden", "1"}}},
      {TKind::Phone, {{"number", "+49 30 1234-567"}, {"extension", "12"}}},
      {TKind::Sms, {{"number", "555"}, {"message", "Time: 10:30"}}},
      {TKind::Geo, {{"lat", "52.5163"}, {"lon", "13.3777"}, {"label", "Gate"}}},
      {TKind::Event, {{"summary", "Fair"}, {"start", "2026-05-01"}, {"all-day", "yes"}}},
      {TKind::Pay, {{"name", "Ann"}, {"iban", "DE89370400440532013000"}, {"amount", "5"}}},
      {TKind::MeCard,
       {{"last-name", "Doe"},
        {"first-name", "Jo"},
        {"phone", "1"},
        {"birthday", "2000.01.31"},
        {"note", "a,b;c"}}},
  };
  std::set<TKind> Covered;
  for (const auto& [Kind, Values] : Cases) {
    SCOPED_TRACE(std::string(KindName(Kind)));
    Covered.insert(Kind);
    const TPayloadResult Made = MakePayload(Kind, Values);
    ASSERT_EQ(Made.Error, "");
    EXPECT_EQ(Made.LowestLevel, KindInfo(Kind).LowestLevel);
    const TParsedPayload Parsed = ParsePayload(Made.Payload);
    EXPECT_EQ(Parsed.Kind, Kind);
    const TPayloadResult Again = MakePayload(Parsed.Kind, FieldsOf(Parsed));
    EXPECT_EQ(Again.Error, "");
    EXPECT_TRUE(Again.Payload == Made.Payload);
  }
  EXPECT_EQ(Covered.size(), static_cast<std::size_t>(kKindCount)) << "a kind without a case";
}

TEST(KindTable, RefusalsOfFieldsGivenFromOutside) {
  const struct {
    TKind Kind;
    TFieldValues Values;
    std::string Error;
  } Cases[] = {
      {TKind::Geo, {{"lat", "1"}}, "missing field lon"},
      {TKind::VCard, {{"company", "X"}}, "missing field contact-name, first-name or last-name"},
      {TKind::MeCard, {{"phone", "1"}}, "missing field last-name or first-name"},
      {TKind::Wifi,
       {{"ssid", "s"}, {"hidden", "maybe"}},
       "hidden must be true or false (yes or no, 1 or 0)"},
      {TKind::Wifi, {{"ssid", "s"}, {"type", "WPA3"}}, "type must be WPA, SAE, WEP or nopass"},
      {TKind::Wifi,
       {{"ssid", "s"}, {"type", "nopass"}, {"key", "k"}},
       "an open network (type nopass) takes no key"},
      {TKind::Url, {{"url", "x"}, {"ssid", "s"}}, "ssid is not a field of url codes"},
      {TKind::Url, {{"url", "x"}, {"nickname", "s"}}, "unknown field nickname"},
      {TKind::Text,
       {{"text", std::string("a\0b", 3)}},
       "text holds a NUL byte at byte 2 (phones cut the text there)"},
      {TKind::MeCard,
       {{"last-name", "Doe"}, {"birthday", "31.01.2000"}},
       "The birthday 31.01.2000 is no date: write it as yyyy.mm.dd (1990.12.31)."},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(MakePayload(C.Kind, C.Values).Error, C.Error);
  // A column of another kind left empty in this row is no refusal.
  EXPECT_EQ(MakePayload(TKind::Url, {{"url", "x"}, {"ssid", ""}}).Error, "");
}

// The man page names every command of the table and every option of its fields.
TEST(KindTable, TheManPageNamesEveryKindAndField) {
  std::ifstream File(MARBECK_CLI_MAN);
  ASSERT_TRUE(File) << MARBECK_CLI_MAN;
  const std::string Page((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
  for (const TKindInfo& Kind : Kinds()) {
    EXPECT_NE(Page.find("*marbeck-cli* *" + std::string(Kind.Name) + "*"), std::string::npos)
        << Kind.Name << " has no line in the synopsis";
    for (const TFieldInfo& Field : Kind.Fields) {
      if (Field.Need == TFieldNeed::Argument) continue;
      EXPECT_NE(Page.find("*--" + std::string(Field.Name) + "*"), std::string::npos)
          << Kind.Name << " --" << Field.Name;
    }
  }
}

// A payment is always UTF-8: an encoding asked for another is named as not used, not dropped
// silently; auto and UTF-8 need no word, nor does any kind that takes the choice.
TEST(KindTable, AnEncodingAPaymentCannotTakeIsNamed) {
  EXPECT_EQ(EncodingNotUsed(TKind::Pay, qrISO88591).Utf8(),
            "a SEPA payment code is always UTF-8, as its record declares: the encoding asked for "
            "is not used");
  EXPECT_TRUE(EncodingNotUsed(TKind::Pay, qrUTF8ECI));
  EXPECT_FALSE(EncodingNotUsed(TKind::Pay, qrAuto));
  EXPECT_FALSE(EncodingNotUsed(TKind::Pay, qrUTF8NoBOM));
  EXPECT_FALSE(EncodingNotUsed(TKind::Text, qrISO88591));
  EXPECT_EQ(KindEncoding(TKind::Pay, qrISO88591, u"BCD"), qrUTF8NoBOM);
}
