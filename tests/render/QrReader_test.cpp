// Marbeck's own reader against codes other encoders made (Nayuki's qrcodegen, Zint, qrencode,
// segno) and against zbar: the same bytes wherever zbar reads, at least as many reads, never
// wrong bytes; the Reed-Solomon decoding against the encoder's own blocks, damaged on purpose.
#include "encoder/ErrorCorrection.h"
#include "encoder/Layout.h"
#include "encoder/Version.h"
#include "render/Grey.h"
#include "render/QrReader.h"
#include "render/ReedSolomonDecode.h"
#include "support/OutsideReaders.h"
#include "support/ZbarDecode.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <qrcodegen/qrcodegen.hpp>
#include <qrencode.h>
#include <random>
#include <set>
#include <zint.h>

namespace {

// ---- Reed-Solomon decoding ----

std::vector<std::uint8_t> EncodedBlock(std::mt19937& Random, int Data, int Ec) {
  std::vector<std::uint8_t> Block(static_cast<std::size_t>(Data + Ec));
  for (int I = 0; I < Data; ++I)
    Block[static_cast<std::size_t>(I)] = static_cast<std::uint8_t>(Random() & 0xFF);
  qr::ComputeBlockEC(Block.data(), Data, Ec, Block.data() + Data);
  return Block;
}

// Every block shape of every version and level: t errors and e erasures with 2t + e up to the
// budget are corrected exactly, and the count of corrected codewords is t plus the wrong erased
// ones.
TEST(ReedSolomonDecode, CorrectsErrorsAndErasuresUpToTheBudget) {
  std::mt19937 Random(42);
  std::set<std::pair<int, int>> Shapes;
  for (int V = 1; V <= 40; ++V) {
    const std::unique_ptr<TVersion> Info = TVersion::GetVersionForNumber(V);
    for (const TECBlocks& Level : Info->GetECBlocks())
      for (const TECB& Group : Level.GetECBlocks())
        if (Group.Count > 0) Shapes.insert({Group.DataCodewords, Level.GetECCodewordsPerBlock()});
  }
  for (const auto& [Data, Ec] : Shapes) {
    for (int Erasures = 0; Erasures <= Ec; Erasures += std::max(1, Ec / 4)) {
      const int Errors = (Ec - Erasures) / 2;
      SCOPED_TRACE(std::to_string(Data) + "+" + std::to_string(Ec) + " errors " +
                   std::to_string(Errors) + " erasures " + std::to_string(Erasures));
      const std::vector<std::uint8_t> Clean = EncodedBlock(Random, Data, Ec);
      std::vector<int> Positions(Clean.size());
      std::iota(Positions.begin(), Positions.end(), 0);
      std::shuffle(Positions.begin(), Positions.end(), Random);
      std::vector<std::uint8_t> Damaged = Clean;
      int Wrong = 0;
      for (int I = 0; I < Errors + Erasures; ++I) {
        // the erased values are wrong or, one in three, right by chance
        const auto Pos = static_cast<std::size_t>(Positions[static_cast<std::size_t>(I)]);
        const bool Keep = I >= Errors && I % 3 == 0;
        if (!Keep) {
          Damaged[Pos] ^= static_cast<std::uint8_t>(1 + Random() % 255);
          ++Wrong;
        }
      }
      const std::vector<int> Erased(Positions.begin() + Errors,
                                    Positions.begin() + Errors + Erasures);
      const std::optional<TBlockDecode> Decoded = DecodeBlock(Damaged, Ec, Erased, 0);
      ASSERT_TRUE(Decoded);
      EXPECT_EQ(Damaged, Clean);
      EXPECT_EQ(Decoded->Errors, Errors);
      EXPECT_EQ(Decoded->Erasures, Erasures);
      EXPECT_EQ(Decoded->Changed, Wrong);
    }
  }
}

// One error beyond the budget (the protection codewords of the smallest symbols included) leaves
// the block as it was; so do malformed arguments.
TEST(ReedSolomonDecode, RefusesBeyondTheBudget) {
  std::mt19937 Random(7);
  const struct {
    int Data, Ec, Protection;
  } Cases[] = {{19, 7, 3},  {16, 10, 2}, {13, 13, 1}, {34, 10, 2},
               {55, 15, 1}, {15, 30, 0}, {118, 30, 0}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(std::to_string(Case.Data) + "+" + std::to_string(Case.Ec));
    const int Budget = Case.Ec - Case.Protection;
    for (int Trial = 0; Trial < 20; ++Trial) {
      const std::vector<std::uint8_t> Clean = EncodedBlock(Random, Case.Data, Case.Ec);
      std::vector<std::uint8_t> Damaged = Clean;
      std::vector<int> Positions(Clean.size());
      std::iota(Positions.begin(), Positions.end(), 0);
      std::shuffle(Positions.begin(), Positions.end(), Random);
      for (int I = 0; I < Budget / 2 + 1; ++I)
        Damaged[static_cast<std::size_t>(Positions[static_cast<std::size_t>(I)])] ^=
            static_cast<std::uint8_t>(1 + Random() % 255);
      const std::vector<std::uint8_t> Before = Damaged;
      const std::optional<TBlockDecode> Decoded =
          DecodeBlock(Damaged, Case.Ec, {}, Case.Protection);
      if (Decoded) { // another codeword within the budget: then it checks, but it is not Clean
        ADD_FAILURE() << "a block beyond its budget was corrected";
      } else {
        EXPECT_EQ(Damaged, Before);
      }
    }
  }
  std::vector<std::uint8_t> Block = EncodedBlock(Random, 10, 7);
  EXPECT_FALSE(DecodeBlock(Block, 0, {}, 0));
  EXPECT_FALSE(DecodeBlock(Block, 17, {}, 0));
  EXPECT_FALSE(DecodeBlock(Block, 7, {3, 3}, 0));
  EXPECT_FALSE(DecodeBlock(Block, 7, {17}, 0));
  EXPECT_FALSE(DecodeBlock(Block, 7, {0, 1, 2, 3, 4, 5}, 2));
}

// ---- Pictures of codes ----

// A symbol's modules, row by row, true dark.
struct TModules {
  int Side = 0;
  std::vector<std::uint8_t> Dark;
};

TModules FromQrcodegen(const qrcodegen::QrCode& Code) {
  TModules M;
  M.Side = Code.getSize();
  for (int Y = 0; Y < M.Side; ++Y)
    for (int X = 0; X < M.Side; ++X)
      M.Dark.push_back(Code.getModule(X, Y) ? 1 : 0);
  return M;
}

// How a picture is spoilt after drawing.
struct TSpoil {
  double Angle = 0;    // degrees
  bool Mirror = false; // left and right swapped
  int Blur = 0;        // passes of a 3 x 3 box blur
  double Noise = 0;    // the standard deviation of added grey noise
  int Jpeg = 0;        // JPEG quality (0: none)
};

struct TGreyPicture {
  std::vector<unsigned char> Grey;
  int Width = 0, Height = 0;
};

// The modules at Scale pixels a module with a quiet zone of four, dark on white, then spoilt.
// Cover, when given, paints over the modules in module units (the symbol's top-left corner at 0,
// 0).
TGreyPicture Picture(const TModules& M, double Scale, const TSpoil& Spoil, std::mt19937& Random,
                     const std::function<void(QPainter&)>& Cover = {}) {
  const int Side = static_cast<int>(std::lround((M.Side + 8) * Scale));
  QImage Image(Side, Side, QImage::Format_ARGB32);
  Image.fill(Qt::white);
  {
    QPainter Painter(&Image);
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(Qt::black);
    for (int Y = 0; Y < M.Side; ++Y)
      for (int X = 0; X < M.Side; ++X)
        if (M.Dark[static_cast<std::size_t>(Y * M.Side + X)])
          Painter.drawRect(QRectF((X + 4) * Scale, (Y + 4) * Scale, Scale, Scale));
    if (Cover) {
      Painter.setRenderHint(QPainter::Antialiasing);
      Painter.translate(4 * Scale, 4 * Scale);
      Painter.scale(Scale, Scale);
      Cover(Painter);
    }
  }
  if (Spoil.Angle != 0 || Spoil.Mirror) {
    QTransform T;
    T.rotate(Spoil.Angle);
    if (Spoil.Mirror) T.scale(-1, 1);
    Image = Image.transformed(T, Qt::SmoothTransformation);
  }
  Image = OnWhite(Image);
  if (Spoil.Jpeg > 0) {
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "JPG", Spoil.Jpeg);
    Image = QImage::fromData(Bytes, "JPG");
    EXPECT_FALSE(Image.isNull()) << "Qt's JPEG plugin is missing";
  }
  TGreyPicture Out{GreyPicture(Image), Image.width(), Image.height()};
  for (int Pass = 0; Pass < Spoil.Blur; ++Pass) {
    std::vector<unsigned char> Blurred = Out.Grey;
    for (int Y = 1; Y + 1 < Out.Height; ++Y)
      for (int X = 1; X + 1 < Out.Width; ++X) {
        int Sum = 0;
        for (int DY = -1; DY <= 1; ++DY)
          for (int DX = -1; DX <= 1; ++DX)
            Sum += Out.Grey[static_cast<std::size_t>((Y + DY) * Out.Width + X + DX)];
        Blurred[static_cast<std::size_t>(Y * Out.Width + X)] = static_cast<unsigned char>(Sum / 9);
      }
    Out.Grey = std::move(Blurred);
  }
  if (Spoil.Noise > 0) {
    std::normal_distribution<double> Noise(0, Spoil.Noise);
    for (unsigned char& G : Out.Grey)
      G = static_cast<unsigned char>(std::clamp(G + Noise(Random), 0.0, 255.0));
  }
  return Out;
}

// What the reader gives, as zbar gives it in binary mode: a designated segment's bytes either as
// they are or converted to UTF-8.
bool SameAsZbar(const TSegmentsRead& Ours, const std::string& Zbar) {
  return Ours.Bytes == Zbar || (!Ours.Utf8.empty() && Ours.Utf8 == Zbar);
}

// The tally of one comparison against zbar.
struct TTally {
  int Pictures = 0, Zbar = 0, Ours = 0, Wrong = 0, Disagree = 0;
};

// Reads Picture with both and checks them against Expected (the bytes the encoder was given):
// wrong bytes and a disagreement are failures; the reads are counted.
void Compare(const TGreyPicture& P, const std::string& Expected, TTally& Tally,
             const std::string& Name) {
  ++Tally.Pictures;
  const auto T0 = std::chrono::steady_clock::now();
  const std::optional<std::string> Zbar = DecodeGreyImage(P.Grey, P.Width, P.Height);
  const auto T1 = std::chrono::steady_clock::now();
  const std::vector<TQrRead> Ours = ReadQrCodes(P.Grey, P.Width, P.Height);
  const auto T2 = std::chrono::steady_clock::now();
  if (getenv("RD_DEBUG"))
    std::printf("%s %dx%d zbar %d %.1f ms ours %d %.1f ms\n", Name.c_str(), P.Width, P.Height,
                Zbar.has_value(), std::chrono::duration<double, std::milli>(T1 - T0).count(),
                !Ours.empty(), std::chrono::duration<double, std::milli>(T2 - T1).count());
  if (Zbar) ++Tally.Zbar;
  if (Ours.empty()) {
    if (Zbar) {
      ADD_FAILURE() << Name << ": zbar reads it, Marbeck's reader does not";
      if (const char* Dump = getenv("RD_DUMP")) {
        FILE* F = std::fopen(Dump, "wb");
        std::fprintf(F, "P5\n%d %d\n255\n", P.Width, P.Height);
        std::fwrite(P.Grey.data(), 1, P.Grey.size(), F);
        std::fclose(F);
      }
    }
    return;
  }
  ++Tally.Ours;
  if (Ours.size() != 1 || !SameAsZbar(Ours[0].Segments, Expected)) {
    ++Tally.Wrong;
    ADD_FAILURE() << Name << ": wrong bytes (" << Ours.size() << " reads, first of version "
                  << Ours[0].Version << ")";
  }
  if (Zbar && !SameAsZbar(Ours[0].Segments, *Zbar)) {
    ++Tally.Disagree;
    ADD_FAILURE() << Name
                  << ": not zbar's bytes: " << testing::PrintToString(Ours[0].Segments.Bytes)
                  << " against " << testing::PrintToString(*Zbar);
  }
}

// A code an outside encoder made, and the bytes it was given (as zbar gives them back).
struct TOutsideCode {
  std::string Maker;
  TModules Modules;
  std::string Expected;
};

const TSpoil kSpoils[] = {{},
                          {90, false, 0, 0, 0},
                          {0, true, 0, 0, 0},
                          {27, false, 0, 0, 0},
                          {200, true, 1, 0, 0},
                          {0, false, 1, 12, 0},
                          {-13, false, 0, 0, 60}};

// Each code drawn at 2 to 8 pixels a module under every spoil: the same bytes as zbar wherever
// zbar reads, at least as many reads, none wrong.
void CompareAll(const std::vector<TOutsideCode>& Codes, const char* Maker) {
  std::mt19937 Random(2026);
  TTally Tally;
  for (std::size_t C = 0; C < Codes.size(); ++C)
    for (std::size_t S = 0; S < std::size(kSpoils); ++S) {
      const int Scale = 2 + static_cast<int>((C + S) % 7);
      Compare(Picture(Codes[C].Modules, Scale, kSpoils[S], Random), Codes[C].Expected, Tally,
              std::string(Maker) + " code " + std::to_string(C) + " (side " +
                  std::to_string(Codes[C].Modules.Side) + ") spoil " + std::to_string(S) + " at " +
                  std::to_string(Scale) + " px");
    }
  std::printf("%s: %d pictures, zbar reads %d, Marbeck's reader %d\n", Maker, Tally.Pictures,
              Tally.Zbar, Tally.Ours);
  EXPECT_GE(Tally.Ours, Tally.Zbar);
  EXPECT_EQ(Tally.Wrong, 0);
  EXPECT_EQ(Tally.Disagree, 0);
}

int DataCapacity(int Version, int Ordinal) {
  const std::unique_ptr<TVersion> Info = TVersion::GetVersionForNumber(Version);
  int Capacity = 0;
  for (const TECB& Group :
       Info->GetECBlocksForLevel(TErrorCorrectionLevel::ForOrdinal(Ordinal)).GetECBlocks())
    Capacity += Group.Count * Group.DataCodewords;
  return Capacity;
}

std::string RandomText(std::mt19937& Random, const char* Alphabet, int Length) {
  const std::string A = Alphabet;
  std::string Out;
  for (int I = 0; I < Length; ++I)
    Out += A[Random() % A.size()];
  return Out;
}

constexpr char kDigits[] = "0123456789";
constexpr char kAlnum[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";

// qrcodegen: every version at every level (in turn), numeric, alphanumeric, byte and ECI segments.
TEST(QrReader, ReadsQrcodegenCodesAsZbarDoes) {
  std::mt19937 Random(1);
  const qrcodegen::QrCode::Ecc Levels[] = {
      qrcodegen::QrCode::Ecc::LOW, qrcodegen::QrCode::Ecc::MEDIUM, qrcodegen::QrCode::Ecc::QUARTILE,
      qrcodegen::QrCode::Ecc::HIGH};
  std::vector<TOutsideCode> Codes;
  for (int Version = 1; Version <= 40; ++Version) {
    const int Capacity = DataCapacity(Version, Version % 4);
    const std::string Digits = RandomText(Random, kDigits, Capacity / 3);
    const std::string Upper = RandomText(Random, kAlnum, Capacity / 4);
    std::vector<std::uint8_t> Bytes;
    for (int I = 0; I < Capacity / 6 + 1; ++I)
      Bytes.push_back(static_cast<std::uint8_t>(Random() & 0xFF));
    std::vector<qrcodegen::QrSegment> Segments;
    if (Version % 5 == 0) Segments.push_back(qrcodegen::QrSegment::makeEci(26));
    Segments.push_back(qrcodegen::QrSegment::makeNumeric(Digits.c_str()));
    Segments.push_back(qrcodegen::QrSegment::makeAlphanumeric(Upper.c_str()));
    if (Version % 5 == 0) { // UTF-8 under the designator: zbar gives the bytes as they are
      Bytes.assign({0xC3, 0xA4, 'x', 0xE2, 0x82, 0xAC});
    }
    Segments.push_back(qrcodegen::QrSegment::makeBytes(Bytes));
    const qrcodegen::QrCode Code = qrcodegen::QrCode::encodeSegments(Segments, Levels[Version % 4],
                                                                     Version, Version, -1, false);
    Codes.push_back({"qrcodegen", FromQrcodegen(Code),
                     Digits + Upper + std::string(Bytes.begin(), Bytes.end())});
  }
  CompareAll(Codes, "qrcodegen");
}

// qrencode (libqrencode): byte, kanji-free text in its own choice of modes, every fifth version.
TEST(QrReader, ReadsQrencodeCodesAsZbarDoes) {
  std::mt19937 Random(2);
  std::vector<TOutsideCode> Codes;
  for (int Version = 1; Version <= 40; Version += 3) {
    const auto Level = static_cast<QRecLevel>(Version % 4);
    const int Capacity = DataCapacity(Version, Version % 4);
    const std::string Text = RandomText(Random, kDigits, Capacity / 2) +
                             RandomText(Random, "abcdefghijklmnopqrstuvwxyz .,", Capacity / 4);
    QRcode* Code = QRcode_encodeString(Text.c_str(), Version, Level, QR_MODE_8, 1);
    ASSERT_NE(Code, nullptr);
    TModules M;
    M.Side = Code->width;
    for (int I = 0; I < M.Side * M.Side; ++I)
      M.Dark.push_back(Code->data[I] & 1);
    QRcode_free(Code);
    Codes.push_back({"qrencode", M, Text});
  }
  CompareAll(Codes, "qrencode");
}

// Zint: designators (ISO-8859-2, UTF-8, Shift JIS in kanji mode), GS1 (FNC1 in first position)
// and structured append.
TEST(QrReader, ReadsZintCodesAsZbarDoes) {
  struct TCase {
    int Eci;
    int Mode; // Zint's input mode
    std::string Text;
    int Version, Level; // Zint's option_2 and option_1 (1 L to 4 H)
    int AppendCount = 0;
    std::string Expected = Text; // GS1: the element strings, a variable one ended by GS (0x1D)
  };
  const TCase Cases[] = {
      {4, UNICODE_MODE,
       "\xC5\x81\xC3\xB3"
       "d\xC5\xBA",
       3, 2},
      {26, UNICODE_MODE,
       "Gr\xC3\xBC\xC3\x9F"
       "e \xE2\x82\xAC aus Z\xC3\xBCrich",
       8, 3},
      {20, UNICODE_MODE, "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88\xE6\x97\xA5\xE6\x9C\xAC", 12, 4},
      {0, UNICODE_MODE, std::string(900, '7'), 21, 1},
      {0, DATA_MODE, "Structured append part one", 5, 2, 3},
      {0, UNICODE_MODE, "HTTPS://EXAMPLE.ORG/ALPHANUMERIC/" + std::string(200, 'Q'), 30, 3},
      {0, UNICODE_MODE, std::string(1500, 'z'), 40, 2},
      {0, GS1_MODE, "[01]09501101530003[10]ABC%1[17]250101", 4, 2, 0,
       "010950110153000310ABC%1\x1D"
       "17250101"},
  };
  std::vector<TOutsideCode> Codes;
  for (const TCase& Case : Cases) {
    zint_symbol* Symbol = ZBarcode_Create();
    Symbol->symbology = BARCODE_QRCODE;
    Symbol->eci = Case.Eci;
    Symbol->input_mode = Case.Mode;
    Symbol->option_1 = Case.Level;
    Symbol->option_2 = Case.Version;
    if (Case.AppendCount > 0) {
      Symbol->structapp.count = Case.AppendCount;
      Symbol->structapp.index = 2;
    }
    ASSERT_EQ(ZBarcode_Encode(Symbol, reinterpret_cast<const unsigned char*>(Case.Text.data()),
                              static_cast<int>(Case.Text.size())),
              0)
        << Symbol->errtxt;
    TModules M;
    M.Side = Symbol->width;
    for (int Y = 0; Y < Symbol->rows; ++Y)
      for (int X = 0; X < Symbol->width; ++X)
        M.Dark.push_back((Symbol->encoded_data[Y][X >> 3] >> (X & 7)) & 1);
    ZBarcode_Delete(Symbol);
    Codes.push_back({"Zint", M, Case.Expected});
  }
  CompareAll(Codes, "Zint");
}

// segno: numeric, alphanumeric, byte, kanji and UTF-8 under its designator, mixed, at every
// third version and each level; made in one run of Python, each code's bytes (as zbar gives them:
// kanji as UTF-8) in hexadecimal, then its rows.
TEST(QrReader, ReadsSegnoCodesAsZbarDoes) {
  const QString Script = QStringLiteral(
      "import random, segno\n"
      "r = random.Random(5)\n"
      "kanji = '\u65e5\u672c\u8a9e\u6f22\u5b57\u8868\u793a\u691c\u67fb'\n"
      "for v in range(1, 41, 3):\n"
      "  for level in 'LMQH':\n"
      "    n = 6 + v * 6\n"
      "    kind = (v + 'LMQH'.index(level)) % 5\n"
      "    if kind == 0: text = ''.join(r.choice('0123456789') for _ in range(n * 2))\n"
      "    elif kind == 1: text = ''.join(r.choice('ABCDEFXYZ0123 $%*+-./:') for _ in range(n))\n"
      "    elif kind == 2: text = ''.join(r.choice('abcdefghij0123456789?!') for _ in range(n))\n"
      "    elif kind == 3: text = ''.join(r.choice(kanji) for _ in range(n // 2))\n"
      "    else: text = 'Gr\u00fc\u00dfe ' + ''.join(r.choice('0123456789ABC\u20ac') for _ in "
      "range(n // 2))\n"
      "    try:\n"
      "      q = segno.make(text, error=level, version=v, micro=False, boost_error=False,\n"
      "                     eci=(kind == 4), encoding=('utf-8' if kind == 4 else None))\n"
      "    except Exception:\n"
      "      continue\n"
      "    print(text.encode('utf-8').hex())\n"
      "    for row in q.matrix: print(''.join('1' if c else '0' for c in row))\n"
      "    print()\n");
  const TToolRun Run = RunTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), Script});
  ASSERT_EQ(Run.ExitCode, 0) << Run.Err.toStdString();
  std::vector<TOutsideCode> Codes;
  TOutsideCode Code{"segno", {}, {}};
  for (const QByteArray& Line : Run.Out.split('\n')) {
    if (Line.isEmpty()) {
      if (Code.Modules.Side > 0) Codes.push_back(Code);
      Code = TOutsideCode{"segno", {}, {}};
    } else if (Code.Expected.empty() && Code.Modules.Side == 0) {
      Code.Expected = QByteArray::fromHex(Line).toStdString();
    } else {
      Code.Modules.Side = static_cast<int>(Line.size());
      for (const char C : Line)
        Code.Modules.Dark.push_back(C == '1' ? 1 : 0);
    }
  }
  ASSERT_GE(Codes.size(), 40u);
  CompareAll(Codes, "segno");
}

// ---- Damage on purpose ----

// Where each codeword of a symbol of Version lies: the stream index (interleaved, clause 7.6) of
// every data cell, from the encoder's placement (one placement per bit of the index), -1 for
// every other cell. Row by row.
std::vector<int> CodewordOfCell(int Version) {
  const qr::TVersionLayout& Layout = qr::LayoutFor(Version);
  const int N = Layout.Side;
  const std::unique_ptr<TVersion> Info = TVersion::GetVersionForNumber(Version);
  const int Total = Info->GetTotalCodewords();
  std::vector<int> Index(static_cast<std::size_t>(N * N), -1);
  for (int Y = 0; Y < N; ++Y)
    for (int X = 0; X < N; ++X)
      if (Layout.Data.Get(Y, X)) Index[static_cast<std::size_t>(Y * N + X)] = 0;
  for (int Bit = 0; (1 << Bit) < Total; ++Bit) {
    std::vector<std::uint8_t> Stream(static_cast<std::size_t>(Total));
    for (int I = 0; I < Total; ++I)
      Stream[static_cast<std::size_t>(I)] = ((I >> Bit) & 1) ? 0xFF : 0;
    qr::TBitGrid Cols;
    Cols.Side = N;
    qr::PlaceCodewords(Layout, Stream.data(), Cols);
    for (int Y = 0; Y < N; ++Y)
      for (int X = 0; X < N; ++X)
        if (Index[static_cast<std::size_t>(Y * N + X)] >= 0 && Cols.Get(X, Y))
          Index[static_cast<std::size_t>(Y * N + X)] |= 1 << Bit;
  }
  // Remainder cells hold no codeword: they carry index bits of codewords beyond the total.
  for (int& I : Index)
    if (I >= Total) I = -1;
  return Index;
}

// The block (shorter blocks first) of each stream index, for a level's layout.
std::vector<int> BlockOfCodeword(const TECBlocks& Blocks) {
  std::vector<int> Lengths;
  for (const TECB& Group : Blocks.GetECBlocks())
    for (int K = 0; K < Group.Count; ++K)
      Lengths.push_back(Group.DataCodewords);
  const int Count = static_cast<int>(Lengths.size());
  std::vector<int> Of;
  for (int I = 0; I < Lengths.back(); ++I)
    for (int B = 0; B < Count; ++B)
      if (I < Lengths[static_cast<std::size_t>(B)]) Of.push_back(B);
  for (int I = 0; I < Blocks.GetECCodewordsPerBlock(); ++I)
    for (int B = 0; B < Count; ++B)
      Of.push_back(B);
  return Of;
}

qrcodegen::QrCode FullCode(std::mt19937& Random, int Version, int Ordinal) {
  const qrcodegen::QrCode::Ecc Levels[] = {
      qrcodegen::QrCode::Ecc::LOW, qrcodegen::QrCode::Ecc::MEDIUM, qrcodegen::QrCode::Ecc::QUARTILE,
      qrcodegen::QrCode::Ecc::HIGH};
  std::vector<std::uint8_t> Bytes(static_cast<std::size_t>(DataCapacity(Version, Ordinal) - 3));
  for (std::uint8_t& B : Bytes)
    B = static_cast<std::uint8_t>(Random() & 0xFF);
  return qrcodegen::QrCode::encodeSegments({qrcodegen::QrSegment::makeBytes(Bytes)},
                                           Levels[Ordinal], Version, Version, -1, false);
}

// k codewords of one block turned over (every cell inverted): the reader corrects exactly k in
// that block and none elsewhere, and the margin falls to 1 - 2k / capacity; one more than the
// block's budget gives nothing or the right bytes, never other bytes.
TEST(QrReader, CorrectsExactlyTheCodewordsDamaged) {
  std::mt19937 Random(11);
  const struct {
    int Version, Ordinal;
  } Cases[] = {{1, 0}, {2, 1}, {5, 2}, {7, 3}, {15, 1}, {26, 2}, {40, 0}};
  for (const auto& Case : Cases) {
    std::mt19937 Same(static_cast<unsigned>(Case.Version));
    const qrcodegen::QrCode Code = FullCode(Same, Case.Version, Case.Ordinal);
    const TModules Clean = FromQrcodegen(Code);
    const std::vector<int> Cell = CodewordOfCell(Case.Version);
    const std::unique_ptr<TVersion> Info = TVersion::GetVersionForNumber(Case.Version);
    const TECBlocks& Layout =
        Info->GetECBlocksForLevel(TErrorCorrectionLevel::ForOrdinal(Case.Ordinal));
    const std::vector<int> Block = BlockOfCodeword(Layout);
    const int Blocks = Layout.GetNumBlocks();
    const int Target = Blocks - 1; // the last block: a longer one where there are two lengths
    std::vector<int> Members;
    for (std::size_t I = 0; I < Block.size(); ++I)
      if (Block[I] == Target) Members.push_back(static_cast<int>(I));
    std::shuffle(Members.begin(), Members.end(), Random);
    const std::optional<TQrRead> Reference = ReadModuleGrid(Clean.Dark, Clean.Side);
    ASSERT_TRUE(Reference);
    const int Capacity = Reference->Blocks[static_cast<std::size_t>(Target)].Capacity;
    for (int K = 0; K <= Capacity / 2 + 1; ++K) {
      SCOPED_TRACE("version " + std::to_string(Case.Version) + " level " +
                   std::to_string(Case.Ordinal) + ", " + std::to_string(K) + " codewords");
      TModules Damaged = Clean;
      for (int J = 0; J < K; ++J)
        for (std::size_t C = 0; C < Cell.size(); ++C)
          if (Cell[C] == Members[static_cast<std::size_t>(J)]) Damaged.Dark[C] ^= 1;
      const TGreyPicture P = Picture(Damaged, 4, TSpoil{}, Random);
      const std::vector<TQrRead> Reads = ReadQrCodes(P.Grey, P.Width, P.Height);
      if (K > Capacity / 2) {
        for (const TQrRead& Read : Reads)
          EXPECT_EQ(Read.Segments.Bytes, Reference->Segments.Bytes);
        continue;
      }
      ASSERT_EQ(Reads.size(), 1u);
      EXPECT_EQ(Reads[0].Segments.Bytes, Reference->Segments.Bytes);
      ASSERT_EQ(static_cast<int>(Reads[0].Blocks.size()), Blocks);
      for (int B = 0; B < Blocks; ++B) {
        EXPECT_EQ(Reads[0].Blocks[static_cast<std::size_t>(B)].Corrected, B == Target ? K : 0);
        EXPECT_EQ(Reads[0].Blocks[static_cast<std::size_t>(B)].Errors, B == Target ? K : 0);
      }
      EXPECT_DOUBLE_EQ(UnusedErrorCorrection(Reads[0]), 1 - 2.0 * K / Capacity);
    }
  }
}

// The unused share graded as print-quality verifiers grade it.
TEST(QrReader, GradesTheUnusedErrorCorrection) {
  const struct {
    double Unused;
    char Grade;
  } Cases[] = {{1.0, 'A'},  {0.62, 'A'}, {0.6199, 'B'}, {0.5, 'B'},    {0.4999, 'C'},
               {0.37, 'C'}, {0.36, 'D'}, {0.25, 'D'},   {0.2499, 'F'}, {0.0, 'F'}};
  for (const auto& Case : Cases)
    EXPECT_EQ(GradeLetter(GradeUnusedErrorCorrection(Case.Unused)), Case.Grade) << Case.Unused;
}

// ---- A covered centre ----

// The codewords of each block with at least one cell inside the square Rect (module units).
std::vector<int> CoveredPerBlock(int Version, const TECBlocks& Layout, const QRectF& Rect) {
  const std::vector<int> Cell = CodewordOfCell(Version);
  const std::vector<int> Block = BlockOfCodeword(Layout);
  const int N = 17 + 4 * Version;
  std::set<int> Covered;
  for (int Y = 0; Y < N; ++Y)
    for (int X = 0; X < N; ++X)
      if (Cell[static_cast<std::size_t>(Y * N + X)] >= 0 && Rect.intersects(QRectF(X, Y, 1, 1)))
        Covered.insert(Cell[static_cast<std::size_t>(Y * N + X)]);
  std::vector<int> Per(static_cast<std::size_t>(Layout.GetNumBlocks()), 0);
  for (const int C : Covered)
    ++Per[static_cast<std::size_t>(Block[static_cast<std::size_t>(C)])];
  return Per;
}

// A Swiss QR-bill's cross at level M (a white square of 7/46 of the side, a black one of 6/46 and
// a white cross in it) and a logo of 10, 20 or 30 % of the area at level H, on qrcodegen's codes of
// versions 7 to 40: read, with the right bytes, whenever the codewords the cover touches are within
// every block's correction, each block correcting no more codewords than it has covered; never
// other bytes. zbar's reads are counted beside.
TEST(QrReader, ReadsCodesWithTheirCentreCovered) {
  std::mt19937 Random(46);
  for (const bool Cross : {true, false}) {
    int Within = 0, Read = 0, ZbarRead = 0, Pictures = 0;
    for (int Version = 7; Version <= 40; ++Version) {
      const int Ordinal = Cross ? 1 : 3;
      const qrcodegen::QrCode Code = FullCode(Random, Version, Ordinal);
      const TModules M = FromQrcodegen(Code);
      const std::optional<TQrRead> Reference = ReadModuleGrid(M.Dark, M.Side);
      ASSERT_TRUE(Reference);
      const double Share = Cross ? 7.0 / 46 : std::sqrt(0.1 + 0.1 * (Version % 3));
      const double Side = M.Side * Share, Corner = (M.Side - Side) / 2;
      const QRectF Covered(Corner, Corner, Side, Side);
      const auto Paint = [&](QPainter& P) {
        P.setPen(Qt::NoPen);
        P.setBrush(Qt::white);
        P.drawRect(Covered);
        P.setBrush(Qt::black);
        const double Black = M.Side * 6.0 / 46, Inner = (M.Side - Black) / 2;
        if (Cross) {
          P.drawRect(QRectF(Inner, Inner, Black, Black));
          P.setBrush(Qt::white);
          const double Long = Black * 0.65, Thick = Black * 0.2;
          P.drawRect(QRectF(M.Side / 2.0 - Long / 2, M.Side / 2.0 - Thick / 2, Long, Thick));
          P.drawRect(QRectF(M.Side / 2.0 - Thick / 2, M.Side / 2.0 - Long / 2, Thick, Long));
        } else { // a ring and a bar: shapes of their own size, not modules
          P.drawEllipse(Covered.adjusted(Side * 0.1, Side * 0.1, -Side * 0.1, -Side * 0.1));
          P.setBrush(QColor(200, 60, 60));
          P.drawRect(Covered.adjusted(Side * 0.05, Side * 0.4, -Side * 0.05, -Side * 0.4));
        }
      };
      const std::unique_ptr<TVersion> Info = TVersion::GetVersionForNumber(Version);
      const TECBlocks& Layout =
          Info->GetECBlocksForLevel(TErrorCorrectionLevel::ForOrdinal(Ordinal));
      const std::vector<int> Per = CoveredPerBlock(Version, Layout, Covered);
      const int Capacity = Reference->Blocks.front().Capacity;
      const bool Correctable =
          std::all_of(Per.begin(), Per.end(), [&](int C) { return 2 * C <= Capacity; });
      for (const double Scale : {3.0, 4.5}) {
        SCOPED_TRACE(std::string(Cross ? "cross" : "logo") + " version " + std::to_string(Version) +
                     " at " + std::to_string(Scale));
        ++Pictures;
        const TGreyPicture P = Picture(M, Scale, TSpoil{}, Random, Paint);
        const std::vector<TQrRead> Reads = ReadQrCodes(P.Grey, P.Width, P.Height);
        if (DecodeGreyImage(P.Grey, P.Width, P.Height)) ++ZbarRead;
        for (const TQrRead& R : Reads)
          EXPECT_EQ(R.Segments.Bytes, Reference->Segments.Bytes);
        if (!Reads.empty()) ++Read;
        if (!Correctable) continue;
        ++Within;
        ASSERT_EQ(Reads.size(), 1u) << "covered codewords per block within " << Capacity / 2;
        for (std::size_t B = 0; B < Per.size(); ++B)
          EXPECT_LE(Reads[0].Blocks[B].Corrected, Per[B]);
      }
    }
    std::printf("%s: %d pictures, %d within correction, Marbeck's reader reads %d, zbar %d\n",
                Cross ? "Swiss cross at M" : "logo at H", Pictures, Within, Read, ZbarRead);
    EXPECT_GT(Within, 0);
  }
}

} // namespace
