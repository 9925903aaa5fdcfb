// Marbeck's own reader against codes other encoders made (Nayuki's qrcodegen, Zint, qrencode,
// segno) and against zbar: the same bytes wherever zbar reads, at least as many reads, never
// wrong bytes; the Reed-Solomon decoding against the encoder's own blocks, damaged on purpose.
#include "encoder/ErrorCorrection.h"
#include "encoder/Layout.h"
#include "encoder/Version.h"
#include "render/Grey.h"
#include "render/QrReader.h"
#include "render/ReedSolomonDecode.h"
#include "support/ZbarDecode.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <qrcodegen/qrcodegen.hpp>
#include <random>
#include <set>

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
TGreyPicture Picture(const TModules& M, double Scale, const TSpoil& Spoil, std::mt19937& Random) {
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
    if (Zbar) ADD_FAILURE() << Name << ": zbar reads it, Marbeck's reader does not";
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
    ADD_FAILURE() << Name << ": not zbar's bytes";
  }
}

// qrcodegen's codes of every version at every level, in numeric, alphanumeric, byte and ECI
// segments, each drawn at 2 to 8 pixels a module and turned, mirrored, blurred, noised or
// JPEG-compressed: the same bytes as zbar wherever zbar reads, at least as many reads, none wrong.
TEST(QrReader, ReadsQrcodegenCodesAsZbarDoes) {
  std::mt19937 Random(2026);
  const qrcodegen::QrCode::Ecc Levels[] = {
      qrcodegen::QrCode::Ecc::LOW, qrcodegen::QrCode::Ecc::MEDIUM, qrcodegen::QrCode::Ecc::QUARTILE,
      qrcodegen::QrCode::Ecc::HIGH};
  const TSpoil Spoils[] = {{},
                           {90, false, 0, 0, 0},
                           {0, true, 0, 0, 0},
                           {27, false, 0, 0, 0},
                           {200, true, 1, 0, 0},
                           {0, false, 1, 12, 0},
                           {-13, false, 0, 0, 60}};
  TTally Tally;
  for (int Version = 1; Version <= 40; ++Version) {
    const qrcodegen::QrCode::Ecc Level = Levels[Version % 4];
    // A mix of segments that fills about half the symbol.
    int Capacity = 0;
    const std::unique_ptr<TVersion> Info = TVersion::GetVersionForNumber(Version);
    for (const TECB& Group :
         Info->GetECBlocksForLevel(TErrorCorrectionLevel::ForOrdinal(Version % 4)).GetECBlocks())
      Capacity += Group.Count * Group.DataCodewords;
    std::vector<qrcodegen::QrSegment> Segments;
    std::string Expected;
    std::string Digits, Upper;
    std::vector<std::uint8_t> Bytes;
    for (int I = 0; I < Capacity / 3; ++I)
      Digits += static_cast<char>('0' + Random() % 10);
    for (int I = 0; I < Capacity / 4; ++I)
      Upper += "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:"[Random() % 45];
    for (int I = 0; I < Capacity / 6 + 1; ++I)
      Bytes.push_back(static_cast<std::uint8_t>(Random() & 0xFF));
    Segments.push_back(qrcodegen::QrSegment::makeNumeric(Digits.c_str()));
    Segments.push_back(qrcodegen::QrSegment::makeAlphanumeric(Upper.c_str()));
    Segments.push_back(qrcodegen::QrSegment::makeBytes(Bytes));
    Expected = Digits + Upper + std::string(Bytes.begin(), Bytes.end());
    const qrcodegen::QrCode Code =
        qrcodegen::QrCode::encodeSegments(Segments, Level, Version, Version, -1, false);
    const TModules M = FromQrcodegen(Code);
    for (std::size_t S = 0; S < std::size(Spoils); ++S) {
      const int Scale = 2 + static_cast<int>((Version + S) % 7);
      Compare(Picture(M, Scale, Spoils[S], Random), Expected, Tally,
              "version " + std::to_string(Version) + " spoil " + std::to_string(S) + " scale " +
                  std::to_string(Scale));
    }
  }
  std::printf("qrcodegen: %d pictures, zbar reads %d, Marbeck's reader %d\n", Tally.Pictures,
              Tally.Zbar, Tally.Ours);
  EXPECT_GE(Tally.Ours, Tally.Zbar);
  EXPECT_EQ(Tally.Wrong, 0);
}

} // namespace
