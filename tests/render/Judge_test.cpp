// The verdict at several sizes: a code that reads at every size is Exact, one lost at some sizes
// is Borderline and names them, one lost at all keeps its own kind; the colours decide first.
// The sizes of print and of a PNG file.
#include "render/Code.h"
#include "render/Judge.h"
#include "render/Raster.h"
#include "render/SymbolRead.h"
#include "support/OutsideReaders.h"

#include <gtest/gtest.h>

namespace {

TCode Sample(const TCodeStyle& Style) {
  return MakeCode(u"https://example.org/judged", qrAuto, Style, ecM);
}

QImage Blank(int Side) {
  QImage Picture(Side, Side, QImage::Format_RGB32);
  Picture.fill(Qt::white);
  return Picture;
}

} // namespace

TEST(VerifyAtSizes, AllSomeOrNoneReadBack) {
  const TCodeStyle Style;
  const TCode Code = Sample(Style);
  const QImage Good = RenderRaster(Code.Grid, Style, Code.Grid.Side * 4);
  EXPECT_EQ(VerifyAtSizes(Code.Grid, Style, Code.Bytes, PrintSizes(1.0)).Kind, TVerdictKind::Exact);

  const TVerdict Some = VerifyAtSizes(Code.Grid, Style, Code.Bytes,
                                      {{4, PixelsAModule(4), Good},
                                       {3, PlainUtf8("96 dpi"), Blank(100)},
                                       {8, PlainUtf8("300 dpi"), Blank(300)}});
  EXPECT_EQ(Some.Kind, TVerdictKind::Borderline);
  EXPECT_EQ(Some.Reason.Utf8(), "borderline: nothing found at 96 dpi, nothing found at 300 dpi");

  const TVerdict None =
      VerifyAtSizes(Code.Grid, Style, Code.Bytes,
                    {{3, PlainUtf8("a"), Blank(90)}, {4, PlainUtf8("b"), Blank(120)}});
  EXPECT_EQ(None.Kind, TVerdictKind::NothingFound);
  EXPECT_EQ(None.Reason.Utf8(), "nothing found (at every size judged)");

  TCodeStyle Pale;
  Pale.Dark = qRgb(0xdd, 0xdd, 0xdd);
  const TVerdict Colours = VerifyAtSizes(Code.Grid, Pale, Code.Bytes, PrintSizes(1.0));
  EXPECT_EQ(Colours.Kind, TVerdictKind::WeakContrast);
}

TEST(VerifyAtSizes, PrintAndPixelSizes) {
  const std::vector<TJudgedSize> Print = PrintSizes(1.0);
  std::vector<std::string> Names;
  for (const TJudgedSize& Size : Print)
    Names.push_back(Size.Name.Utf8());
  EXPECT_EQ(Names, (std::vector<std::string>{"2.8 pixels a module", "96 dpi", "150 dpi", "200 dpi",
                                             "254 dpi", "300 dpi", "17.7 pixels a module"}));
  EXPECT_NEAR(Print[1].PixelsPerModule, 96 / 25.4, 1e-9);
  // 0.3 mm a module: what falls below two pixels a module is not judged.
  for (const TJudgedSize& Size : PrintSizes(0.3))
    EXPECT_GE(Size.PixelsPerModule, kMinJudgedPixelsPerModule) << Size.Name.Utf8();
  EXPECT_EQ(PrintSizes(0.3).front().Name.Utf8(), "200 dpi");
  EXPECT_EQ(PrintSizes(0.05).size(), 1u); // the largest, when none reaches two pixels

  const QImage Own = Blank(10);
  const std::vector<TJudgedSize> Png = PixelSizes(8, Own);
  ASSERT_EQ(Png.size(), 3u);
  EXPECT_EQ(Png[0].PixelsPerModule, 6);
  EXPECT_EQ(Png[1].Name.Utf8(), "the file's own pixels");
  EXPECT_EQ(Png[1].Picture.size(), Own.size());
  EXPECT_EQ(Png[2].PixelsPerModule, 12);
}

// The margin: a clean code keeps all its error correction (grade A); two codewords turned over in
// a version 1-M symbol (one block of 10 EC codewords, 2 kept against misdecoding, so 8 to spend at
// two an error) leave half (grade B), at every size judged.
TEST(VerifyAtSizes, SaysTheErrorCorrectionLeft) {
  const TCodeStyle Style;
  const TCode Code = MakeCode(u"HELLO 15415", qrAuto, Style, ecM);
  ASSERT_EQ(Code.Version, 1);
  const TVerdict Clean = VerifyAtSizes(Code.Grid, Style, Code.Bytes, PrintSizes(1.0));
  ASSERT_EQ(Clean.Kind, TVerdictKind::Exact);
  EXPECT_EQ(Clean.Unused, 1.0);
  EXPECT_EQ(ExactMessage(Clean).Utf8(),
            "reads back exactly, 100 % of its error correction unused (grade A)");

  TModuleGrid Damaged = Code.Grid;
  const int Quiet = (Damaged.Side - 21) / 2;
  const std::vector<std::array<int, 2>> Order = PlacementOrder(1);
  for (const int Codeword : {3, 17})
    for (int Bit = 0; Bit < 8; ++Bit) {
      const std::array<int, 2> Cell = Order[static_cast<std::size_t>(Codeword * 8 + Bit)];
      Damaged.Cells[static_cast<std::size_t>((Cell[1] + Quiet) * Damaged.Side + Cell[0] + Quiet)] ^=
          1;
    }
  const TVerdict Spent = VerifyAtSizes(Damaged, Style, Code.Bytes, PrintSizes(1.0));
  ASSERT_EQ(Spent.Kind, TVerdictKind::Exact);
  EXPECT_EQ(Spent.Unused, 0.5);
  EXPECT_EQ(ExactMessage(Spent).Utf8(),
            "reads back exactly, 50 % of its error correction unused (grade B)");
  EXPECT_EQ(MarginMessage(0.8275).Utf8(), "82 % of its error correction unused (grade A)");
  EXPECT_EQ(MarginMessage(0.3699).Utf8(), "36 % of its error correction unused (grade D)");
}

// A code zbar cannot read but Marbeck's reader can (a Swiss QR-bill's cross over the centre of a
// code at level M): not verified, and the reason says who reads it and with what margin.
TEST(VerifyAtSizes, SaysWhenOnlyMarbecksReaderReadsIt) {
  TCodeStyle Style;
  Style.QuietZone = 4;
  bool Seen = false;
  for (int Length = 150; Length <= 400 && !Seen; Length += 10) {
    const TCode Code =
        MakeCode(std::u16string(static_cast<std::size_t>(Length), u'7') + u"x", qrAuto, Style, ecM);
    const int Scale = 3;
    QImage Picture = RenderRaster(Code.Grid, Style, Code.Grid.Side * Scale);
    DrawSwissCross(Picture, Code.Grid.Side - 8, 4, Scale);
    const TVerdict Verdict = VerifyAtSizes(Code.Grid, Style, Code.Bytes,
                                           {{Scale * 1.0, PlainUtf8("its own pixels"), Picture}});
    if (Verdict.Kind != TVerdictKind::NothingFound || Verdict.Unused < 0) continue;
    Seen = true;
    EXPECT_EQ(Verdict.Reason.Utf8(), "zbar cannot read it; Marbeck's reader does, with " +
                                         Verdict.Margin.Utf8() + " (at the size judged)");
    EXPECT_GT(Verdict.Unused, 0.0);
    EXPECT_LT(Verdict.Unused, 1.0);
  }
  EXPECT_TRUE(Seen) << "no length gave a code only Marbeck's reader reads";
}
