// Marbeck's own QR reader on any module grid and any small grey picture: never a wrong read.
// Whatever it answers for a grid is checked against the symbol made again from its answer (the
// data codewords given, their EC codewords computed by the encoder, placed and masked as read):
// the codewords that differ from the grid given are exactly the ones it says it corrected, no
// block spent more than its budget, and the segments parse again to the same bytes. For a
// picture the answer holds together the same way (version, level, mask in range, budgets kept,
// the segments those of its data codewords).
//
// The first byte chooses: even, a grid (the next byte the version, then the modules eight to a
// byte, row by row, missing ones light); odd, a picture (the next two bytes width and height, 8 to
// 135, then one byte a pixel, missing ones white).
#include "FuzzInput.h"
#include "encoder/ErrorCorrection.h"
#include "encoder/MaskUtil.h"
#include "encoder/Version.h"
#include "render/QrReader.h"
#include "render/SymbolRead.h"

#include <array>
#include <cstdint>
#include <vector>

namespace {

void CheckBudgets(const TQrRead& Read) {
  FUZZ_CHECK(Read.Version >= 1 && Read.Version <= 40);
  FUZZ_CHECK(Read.Level >= 0 && Read.Level <= 3 && Read.Mask >= 0 && Read.Mask <= 7);
  for (const TBlockRead& Block : Read.Blocks) {
    FUZZ_CHECK(Block.Used() <= Block.Capacity);
    FUZZ_CHECK(Block.Corrected <= Block.Errors + Block.Erasures);
  }
  const std::optional<TSegmentsRead> Again = ReadSegments(Read.DataCodewords, Read.Version);
  FUZZ_CHECK(Again && Again->Bytes == Read.Segments.Bytes);
  FUZZ_CHECK(UnusedErrorCorrection(Read) >= 0 && UnusedErrorCorrection(Read) <= 1);
}

// The symbol made again from Read: its interleaved codeword stream.
std::vector<std::uint8_t> StreamOf(const TQrRead& Read) {
  const std::unique_ptr<TVersion> Info = TVersion::GetVersionForNumber(Read.Version);
  const TECBlocks& Blocks =
      Info->GetECBlocksForLevel(TErrorCorrectionLevel::ForOrdinal(Read.Level));
  std::vector<std::uint8_t> Stream(static_cast<std::size_t>(Info->GetTotalCodewords()));
  FUZZ_CHECK(qr::InterleaveWithEC(Read.DataCodewords.data(), Info->GetTotalCodewords(),
                                  static_cast<int>(Read.DataCodewords.size()),
                                  Blocks.GetNumBlocks(), Stream.data()));
  return Stream;
}

void CheckGridRead(const std::vector<std::uint8_t>& Dark, int Side, const TQrRead& Read) {
  CheckBudgets(Read);
  FUZZ_CHECK(Side == 17 + 4 * Read.Version);
  const std::vector<std::uint8_t> Stream = StreamOf(Read);
  // The grid's own codewords, read as the reader read them (transposed when mirrored).
  std::vector<std::uint8_t> Given(Stream.size(), 0);
  const std::vector<std::array<int, 2>> Order = PlacementOrder(Read.Version);
  for (std::size_t Bit = 0; Bit < Order.size(); ++Bit) {
    const int X = Order[Bit][0], Y = Order[Bit][1];
    const std::size_t At = Read.Mirrored ? static_cast<std::size_t>(X * Side + Y)
                                         : static_cast<std::size_t>(Y * Side + X);
    if ((Dark[At] != 0) != TMaskUtil::GetDataMaskBit(Read.Mask, X, Y))
      Given[Bit / 8] |= static_cast<std::uint8_t>(0x80u >> (Bit % 8));
  }
  std::vector<std::uint8_t> Differs(Stream.size());
  for (std::size_t I = 0; I < Stream.size(); ++I)
    Differs[I] = Stream[I] != Given[I] ? 1 : 0;
  const std::unique_ptr<TVersion> Info = TVersion::GetVersionForNumber(Read.Version);
  const std::vector<std::vector<std::uint8_t>> PerBlock = SplitBlocks(
      Differs, Info->GetECBlocksForLevel(TErrorCorrectionLevel::ForOrdinal(Read.Level)));
  FUZZ_CHECK(PerBlock.size() == Read.Blocks.size());
  for (std::size_t B = 0; B < PerBlock.size(); ++B) {
    int Count = 0;
    for (const std::uint8_t D : PerBlock[B])
      Count += D;
    FUZZ_CHECK(Count == Read.Blocks[B].Corrected && Read.Blocks[B].Erasures == 0);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  TFuzzInput In(Data, Size);
  if ((In.Byte() & 1) == 0) {
    const int Version = 1 + In.Pick(40);
    const int Side = 17 + 4 * Version;
    std::vector<std::uint8_t> Dark(static_cast<std::size_t>(Side * Side), 0);
    for (std::size_t I = 0; I < Dark.size() && !In.Empty(); I += 8) {
      const std::uint8_t Bits = In.Byte();
      for (std::size_t K = 0; K < 8 && I + K < Dark.size(); ++K)
        Dark[I + K] = (Bits >> (7 - K)) & 1;
    }
    if (const std::optional<TQrRead> Read = ReadModuleGrid(Dark, Side))
      CheckGridRead(Dark, Side, *Read);
    return 0;
  }
  const int Width = 8 + In.Pick(128), Height = 8 + In.Pick(128);
  std::vector<unsigned char> Grey(static_cast<std::size_t>(Width * Height), 255);
  for (std::size_t I = 0; I < Grey.size() && !In.Empty(); ++I)
    Grey[I] = In.Byte();
  for (const TQrRead& Read : ReadQrCodes(Grey, Width, Height))
    CheckBudgets(Read);
  return 0;
}
