// The MeCard record: written as the format wants it (escapes, birthday, the order of fields),
// refused without a name or with a birthday that is no date, and read back; segno's records of the
// same contacts (python3-segno, which orders, escapes and lays out the address its own way) read
// as the same page, field by field.
#include "payload/MeCard.h"
#include "platform/Unicode.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string U8(const std::u16string& Text) {
  return Utf16ToUtf8(Text);
}

// A JSON string of UTF-8 text (quotes, backslashes and control characters escaped).
std::string Json(const std::u16string& Value) {
  std::string Out = "\"";
  for (const char C : U8(Value)) {
    if (C == '"' || C == '\\')
      (Out += '\\') += C;
    else if (static_cast<unsigned char>(C) < 0x20) {
      char Escape[8];
      std::snprintf(Escape, sizeof Escape, "\\u%04x", C);
      Out += Escape;
    } else
      Out += C;
  }
  return Out + "\"";
}

// segno's records of Pages, one a page.
std::vector<std::u16string> SegnoRecords(const std::vector<TMeCardPage>& Pages) {
  std::string Input;
  for (const TMeCardPage& P : Pages) {
    // segno takes the birthday as written; it writes no escape before a comma, so the name's
    // comma is the record's own.
    std::u16string Birthday = P.Birthday;
    std::erase(Birthday, u'.');
    Input += "{\"name\":" + Json(P.LastName + u"," + P.FirstName) + ",\"phone\":" + Json(P.Phone) +
             ",\"email\":" + Json(P.Email) + ",\"url\":" + Json(P.Url) +
             ",\"address\":" + Json(P.Address) + ",\"birthday\":" + Json(Birthday) +
             ",\"note\":" + Json(P.Note) + "}\n";
  }
  const std::string In = ::testing::TempDir() + "mecard_in.jsonl";
  if (FILE* F = std::fopen(In.c_str(), "wb")) {
    std::fwrite(Input.data(), 1, Input.size(), F);
    std::fclose(F);
  }
  const std::string Command =
      std::string("'") + MARBECK_PYTHON3 + "' '" + MARBECK_MECARD_SEGNO + "' < '" + In + "'";
  std::vector<std::u16string> Records;
  FILE* Pipe = ::popen(Command.c_str(), "r");
  if (!Pipe) return Records;
  std::string Line;
  for (int C; (C = std::fgetc(Pipe)) != EOF;) {
    if (C != '\n') {
      Line += static_cast<char>(C);
      continue;
    }
    // A JSON string of segno's: only \\ \" and \uXXXX below U+0020 can stand in it here.
    std::string Text;
    for (std::size_t I = 1; I + 1 < Line.size(); ++I) {
      if (Line[I] != '\\') {
        Text += Line[I];
      } else if (Line[I + 1] == 'u') {
        Text += static_cast<char>(std::stoi(Line.substr(I + 2, 4), nullptr, 16));
        I += 5;
      } else if (Line[I + 1] == 'n') {
        Text += '\n';
        ++I;
      } else if (Line[I + 1] == 'r') {
        Text += '\r';
        ++I;
      } else {
        Text += Line[++I];
      }
    }
    Records.push_back(Utf8ToUtf16(Text));
    Line.clear();
  }
  ::pclose(Pipe);
  return Records;
}

} // namespace

TEST(MeCard, RecordsAsTheFormatWritesThem) {
  struct TCase {
    TMeCardPage Page;
    std::u16string Record;
  };
  const TCase Cases[] = {
      {{u"Lovelace", u"Ada", u"+44 20 7946 0000", u"ada@example.org", u"https://example.org/ada",
        u"12 St James's Square, London", u"1815.12.10", u"Engines"},
       u"MECARD:N:Lovelace,Ada;TEL:+44 20 7946 0000;EMAIL:ada@example.org;"
       u"URL:https\\://example.org/ada;ADR:12 St James's Square\\, London;BDAY:18151210;"
       u"NOTE:Engines;;"},
      // Only a last name, or only a first one; the birthday in either other form.
      {{u"Curie", u"", u"", u"", u"", u"", u"1867-11-07", u""}, u"MECARD:N:Curie;BDAY:18671107;;"},
      {{u"", u"Hypatia", u"", u"", u"", u"", u"", u""}, u"MECARD:N:,Hypatia;;"},
      // Each of \ ; : , escaped in every value, the name's parts included; other text as it is.
      {{u"O\\Brien;Jr", u"J:R,R", u"", u"", u"", u"", u"20000229", u"a;b\r\nc\u00e9"},
       u"MECARD:N:O\\\\Brien\\;Jr,J\\:R\\,R;BDAY:20000229;NOTE:a\\;b\r\nc\u00e9;;"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(U8(C.Record));
    const TRecord Made = MeCardRecord(C.Page);
    ASSERT_TRUE(Made.Made) << Made.Refusal.Utf8();
    EXPECT_EQ(U8(Made.Payload), U8(C.Record));
    const std::optional<TMeCardRead> Back = ReadMeCard(Made.Payload);
    ASSERT_TRUE(Back);
    TMeCardPage Expected = C.Page;
    if (Expected.Birthday.size() == 10) Expected.Birthday[4] = Expected.Birthday[7] = u'.';
    if (Expected.Birthday.size() == 8)
      Expected.Birthday = Expected.Birthday.substr(0, 4) + u'.' + Expected.Birthday.substr(4, 2) +
                          u'.' + Expected.Birthday.substr(6);
    EXPECT_EQ(Back->Page, Expected);
    EXPECT_TRUE(Back->NotKept.empty());
  }

  struct TRefusal {
    TMeCardPage Page;
    std::string Says;
  };
  const TRefusal Refusals[] = {
      {{u"", u"", u"+1 555", u"", u"", u"", u"", u""}, "needs a last or a first name"},
      {{u"Curie", u"", u"", u"", u"", u"", u"1867.02.29", u""}, "1867.02.29 is no date"},
      {{u"Curie", u"", u"", u"", u"", u"", u"7.11.1867", u""}, "is no date"},
      {{u"Curie", u"", u"", u"", u"", u"", u"1867.13.01", u""}, "is no date"},
      {{u"Curie", u"", u"", u"", u"", u"", u"1867-11.07", u""}, "is no date"},
  };
  for (const TRefusal& R : Refusals) {
    const TRecord Made = MeCardRecord(R.Page);
    EXPECT_FALSE(Made.Made) << R.Says;
    EXPECT_NE(Made.Refusal.Utf8().find(R.Says), std::string::npos) << Made.Refusal.Utf8();
  }
}

TEST(MeCard, SegnosRecordsReadAsTheSamePage) {
  const std::vector<TMeCardPage> Pages = {
      {u"Lovelace", u"Ada", u"+44 20 7946 0000", u"ada@example.org", u"https://example.org/ada",
       u"12 St James's Square", u"1815.12.10", u"Analytical engines"},
      {u"M\u00fcller", u"J\u00fcrgen", u"+49 30 1234-567", u"", u"", u"", u"", u""},
      {u"Doe", u"Jane", u"", u"j@example.org", u"", u"", u"", u"Call me: after 5; not before"},
      {u"\u5c71\u7530", u"\u592a\u90ce", u"03-1234-5678", u"", u"http://example.jp/?a=1&b=2", u"",
       u"1990.01.31", u"back\\slash"},
  };
  const std::vector<std::u16string> Records = SegnoRecords(Pages);
  ASSERT_EQ(Records.size(), Pages.size()) << "segno did not answer";
  for (std::size_t I = 0; I < Pages.size(); ++I) {
    SCOPED_TRACE(U8(Records[I]));
    const std::optional<TMeCardRead> FromSegno = ReadMeCard(Records[I]);
    ASSERT_TRUE(FromSegno);
    EXPECT_EQ(FromSegno->Page, Pages[I]);
    EXPECT_TRUE(FromSegno->NotKept.empty());
    // Ours carries the same fields, read by the same reader.
    const TRecord Ours = MeCardRecord(Pages[I]);
    ASSERT_TRUE(Ours.Made);
    EXPECT_EQ(ReadMeCard(Ours.Payload)->Page, FromSegno->Page);
  }
}

TEST(MeCard, TheReaderNamesWhatThePageCannotKeep) {
  const std::optional<TMeCardRead> Read =
      ReadMeCard(u"mecard:n:Doe,John;SOUND:doe;TEL:1;TEL:2;MEMO:hi;NICKNAME:JD;ADR:,,1 Main St,"
                 u"Springfield,,12345,US;;");
  ASSERT_TRUE(Read);
  EXPECT_EQ(U8(Read->Page.LastName), "Doe");
  EXPECT_EQ(U8(Read->Page.FirstName), "John");
  EXPECT_EQ(U8(Read->Page.Phone), "1");
  EXPECT_EQ(U8(Read->Page.Note), "hi");
  EXPECT_EQ(U8(Read->Page.Address), "1 Main St, Springfield, 12345, US");
  std::vector<std::string> NotKept;
  for (const std::u16string& Name : Read->NotKept)
    NotKept.push_back(U8(Name));
  EXPECT_EQ(NotKept, (std::vector<std::string>{"SOUND", "a second TEL", "NICKNAME"}));
  EXPECT_FALSE(ReadMeCard(u"BEGIN:VCARD\r\n"));
}
