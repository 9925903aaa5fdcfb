#include "render/QrReader.h"

#include "encoder/FunctionLayer.h"
#include "encoder/MaskUtil.h"
#include "encoder/Version.h"
#include "render/ReedSolomonDecode.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numeric>

namespace {

// ---- The symbol from its modules ----

int Popcount(std::uint32_t V) {
  int N = 0;
  for (; V != 0; V &= V - 1)
    ++N;
  return N;
}

// The codewords kept back against misdecoding (ISO/IEC 18004 Table 9, "p"): the smallest symbols
// only. Level is the ordinal, L 0 to H 3.
int Protection(int Version, int Level) {
  if (Version == 1) return Level == 0 ? 3 : Level == 1 ? 2 : 1;
  if (Version == 2 && Level == 0) return 2;
  if (Version == 3 && Level == 0) return 1;
  return 0;
}

// A cell of the grid as read: the transposed grid swaps rows and columns.
struct TGridView {
  const std::vector<std::uint8_t>& Dark;
  const std::vector<std::uint8_t>& Unsure;
  int Side;
  bool Transposed;
  std::size_t Index(int X, int Y) const {
    return Transposed ? static_cast<std::size_t>(X) * static_cast<std::size_t>(Side) +
                            static_cast<std::size_t>(Y)
                      : static_cast<std::size_t>(Y) * static_cast<std::size_t>(Side) +
                            static_cast<std::size_t>(X);
  }
  bool At(int X, int Y) const { return Dark[Index(X, Y)] != 0; }
  bool UnsureAt(int X, int Y) const { return !Unsure.empty() && Unsure[Index(X, Y)] != 0; }
};

struct TFormat {
  int Level = 0; // ordinal
  int Mask = 0;
  int Distance = 99;
};

// The format words nearest each copy, within the BCH code's three correctable bits, nearest
// first; the two copies may disagree, and both are then tried.
std::vector<TFormat> ReadFormat(const TGridView& Grid) {
  std::vector<TFormat> Found;
  for (int Copy = 0; Copy < 2; ++Copy) {
    std::uint32_t Word = 0;
    for (int I = 0; I < 15; ++I) {
      const std::array<int, 2> Cell = TFunctionLayer::FormatCell(Copy, I, Grid.Side);
      if (Grid.At(Cell[0], Cell[1])) Word |= 1u << I;
    }
    TFormat Best;
    for (int Ordinal = 0; Ordinal < 4; ++Ordinal)
      for (int Mask = 0; Mask < 8; ++Mask) {
        const int D = Popcount(
            Word ^ TFunctionLayer::FormatWord(TErrorCorrectionLevel::ForOrdinal(Ordinal), Mask));
        if (D < Best.Distance) Best = TFormat{Ordinal, Mask, D};
      }
    if (Best.Distance <= 3) Found.push_back(Best);
  }
  std::sort(Found.begin(), Found.end(),
            [](const TFormat& A, const TFormat& B) { return A.Distance < B.Distance; });
  if (Found.size() == 2 && Found[0].Level == Found[1].Level && Found[0].Mask == Found[1].Mask)
    Found.pop_back();
  return Found;
}

// The version a version-information block shows (7 to 40) within its BCH code's three
// correctable bits, or 0. Word holds the 18 bits, bit 0 first.
int DecodeVersionWord(std::uint32_t Word) {
  int Best = 0, BestDistance = 4;
  for (int V = 7; V <= 40; ++V) {
    const int D = Popcount(Word ^ TFunctionLayer::VersionWord(V));
    if (D < BestDistance) {
      BestDistance = D;
      Best = V;
    }
  }
  return Best;
}

// Whether either copy of the version information shows Version (clause 7.10).
bool VersionInfoAgrees(const TGridView& Grid, int Version) {
  for (int Copy = 0; Copy < 2; ++Copy) {
    std::uint32_t Word = 0;
    for (int I = 0; I < 18; ++I) {
      const std::array<int, 2> Cell = TFunctionLayer::VersionCell(Copy, I, Grid.Side);
      if (Grid.At(Cell[0], Cell[1])) Word |= 1u << I;
    }
    if (DecodeVersionWord(Word) == Version) return true;
  }
  return false;
}

std::optional<TQrRead> ReadView(const TGridView& Grid, int Version) {
  if (Version >= 7 && !VersionInfoAgrees(Grid, Version)) return std::nullopt;
  const std::unique_ptr<TVersion> Info = TVersion::GetVersionForNumber(Version);
  const int Total = Info->GetTotalCodewords();
  const std::vector<std::array<int, 2>> Order = PlacementOrder(Version);
  for (const TFormat& Format : ReadFormat(Grid)) {
    // The codeword stream (clause 7.7.3), unmasked (clause 7.8); a codeword with an unsure cell
    // is erased.
    std::vector<std::uint8_t> Codewords(static_cast<std::size_t>(Total), 0);
    std::vector<std::uint8_t> Unsure(static_cast<std::size_t>(Total), 0);
    for (std::size_t Bit = 0; Bit < Order.size(); ++Bit) {
      const int X = Order[Bit][0], Y = Order[Bit][1];
      if (Grid.At(X, Y) != TMaskUtil::GetDataMaskBit(Format.Mask, X, Y))
        Codewords[Bit / 8] |= static_cast<std::uint8_t>(0x80u >> (Bit % 8));
      if (Grid.UnsureAt(X, Y)) Unsure[Bit / 8] = 1;
    }
    const TECBlocks& Layouts =
        Info->GetECBlocksForLevel(TErrorCorrectionLevel::ForOrdinal(Format.Level));
    const int Ec = Layouts.GetECCodewordsPerBlock();
    std::vector<std::vector<std::uint8_t>> Blocks = SplitBlocks(Codewords, Layouts);
    const std::vector<std::vector<std::uint8_t>> UnsureBlocks = SplitBlocks(Unsure, Layouts);
    if (Blocks.empty()) continue;
    TQrRead Read;
    Read.Version = Version;
    Read.Level = Format.Level;
    Read.Mask = Format.Mask;
    Read.Mirrored = Grid.Transposed;
    std::vector<std::uint8_t> Data;
    const int Kept = Protection(Version, Format.Level);
    bool Corrected = true;
    for (std::size_t B = 0; B < Blocks.size(); ++B) {
      std::vector<int> Erased;
      for (std::size_t I = 0; I < UnsureBlocks[B].size(); ++I)
        if (UnsureBlocks[B][I]) Erased.push_back(static_cast<int>(I));
      const std::optional<TBlockDecode> Decoded = DecodeBlock(Blocks[B], Ec, Erased, Kept);
      if (!Decoded) {
        Corrected = false;
        break;
      }
      const int Length = static_cast<int>(Blocks[B].size()) - Ec;
      Read.Blocks.push_back(
          TBlockRead{Length, Ec, Decoded->Changed, Decoded->Errors, Decoded->Erasures, Ec - Kept});
      Data.insert(Data.end(), Blocks[B].begin(), Blocks[B].begin() + Length);
    }
    if (!Corrected) continue;
    std::optional<TSegmentsRead> Segments = ReadSegments(Data, Version);
    if (!Segments) continue;
    Read.Segments = std::move(*Segments);
    Read.DataCodewords = std::move(Data);
    return Read;
  }
  return std::nullopt;
}

// ---- The symbol in a picture ----

struct TPoint {
  double X = 0, Y = 0;
};
TPoint operator+(TPoint A, TPoint B) {
  return {A.X + B.X, A.Y + B.Y};
}
TPoint operator-(TPoint A, TPoint B) {
  return {A.X - B.X, A.Y - B.Y};
}
TPoint operator*(double K, TPoint A) {
  return {K * A.X, K * A.Y};
}
double Length(TPoint A) {
  return std::hypot(A.X, A.Y);
}

// A picture made two-tone: 1 dark, 0 light.
struct TBinary {
  std::vector<std::uint8_t> Dark;
  int Width = 0, Height = 0;
  bool At(int X, int Y) const {
    return Dark[static_cast<std::size_t>(Y) * static_cast<std::size_t>(Width) +
                static_cast<std::size_t>(X)] != 0;
  }
  bool Inside(int X, int Y) const { return X >= 0 && Y >= 0 && X < Width && Y < Height; }
};

// Otsu's threshold of the picture's histogram.
int OtsuThreshold(const std::vector<unsigned char>& Grey) {
  std::array<double, 256> Histogram{};
  for (const unsigned char G : Grey)
    Histogram[G] += 1;
  const double Total = static_cast<double>(Grey.size());
  double SumAll = 0;
  for (int I = 0; I < 256; ++I)
    SumAll += I * Histogram[static_cast<std::size_t>(I)];
  double Below = 0, SumBelow = 0, BestSpread = -1;
  int Best = 128;
  for (int T = 0; T < 256; ++T) {
    Below += Histogram[static_cast<std::size_t>(T)];
    SumBelow += T * Histogram[static_cast<std::size_t>(T)];
    if (Below == 0 || Below == Total) continue;
    const double MeanBelow = SumBelow / Below;
    const double MeanAbove = (SumAll - SumBelow) / (Total - Below);
    const double Spread =
        Below * (Total - Below) * (MeanBelow - MeanAbove) * (MeanBelow - MeanAbove);
    if (Spread > BestSpread) {
      BestSpread = Spread;
      Best = T;
    }
  }
  return Best; // dark: at or below
}

// Local: each pixel against the mean of the square around it, the global threshold deciding
// where the square is nearly flat (inside a large module, in the margin).
TBinary Binarise(const std::vector<unsigned char>& Grey, int Width, int Height, bool Local) {
  TBinary Out;
  Out.Width = Width;
  Out.Height = Height;
  Out.Dark.assign(Grey.size(), 0);
  const int Global = OtsuThreshold(Grey);
  if (!Local) {
    for (std::size_t I = 0; I < Grey.size(); ++I)
      Out.Dark[I] = Grey[I] <= Global ? 1 : 0;
    return Out;
  }
  // The sums of blocks of 8 x 8 pixels, as a summed-area table over the blocks (a 64th of the
  // picture's memory); the mean around a pixel is the mean of the blocks within Reach of its own.
  constexpr int kBlock = 8;
  const int BW = (Width + kBlock - 1) / kBlock, BH = (Height + kBlock - 1) / kBlock;
  const std::size_t Stride = static_cast<std::size_t>(BW) + 1;
  std::vector<std::uint64_t> Sum(Stride * (static_cast<std::size_t>(BH) + 1), 0);
  std::vector<std::uint64_t> Count(Sum.size(), 0);
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X) {
      const std::size_t Cell = static_cast<std::size_t>(Y / kBlock + 1) * Stride +
                               static_cast<std::size_t>(X / kBlock + 1);
      Sum[Cell] += Grey[static_cast<std::size_t>(Y) * static_cast<std::size_t>(Width) +
                        static_cast<std::size_t>(X)];
      ++Count[Cell];
    }
  for (int J = 1; J <= BH; ++J)
    for (int I = 1; I <= BW; ++I) {
      const std::size_t C = static_cast<std::size_t>(J) * Stride + static_cast<std::size_t>(I);
      Sum[C] += Sum[C - 1] + Sum[C - Stride] - Sum[C - Stride - 1];
      Count[C] += Count[C - 1] + Count[C - Stride] - Count[C - Stride - 1];
    }
  const int Reach = std::clamp(std::min(Width, Height) / 20 / kBlock, 1, 5);
  const auto At = [&](const std::vector<std::uint64_t>& T, int J, int I) {
    return T[static_cast<std::size_t>(J) * Stride + static_cast<std::size_t>(I)];
  };
  for (int Y = 0; Y < Height; ++Y) {
    const int J0 = std::max(0, Y / kBlock - Reach), J1 = std::min(BH, Y / kBlock + Reach + 1);
    for (int X = 0; X < Width; ++X) {
      const int I0 = std::max(0, X / kBlock - Reach), I1 = std::min(BW, X / kBlock + Reach + 1);
      const std::uint64_t S = At(Sum, J1, I1) - At(Sum, J0, I1) - At(Sum, J1, I0) + At(Sum, J0, I0);
      const std::uint64_t N =
          At(Count, J1, I1) - At(Count, J0, I1) - At(Count, J1, I0) + At(Count, J0, I0);
      const double Mean = static_cast<double>(S) / static_cast<double>(N);
      const std::size_t I = static_cast<std::size_t>(Y) * static_cast<std::size_t>(Width) +
                            static_cast<std::size_t>(X);
      const int G = Grey[I];
      Out.Dark[I] = std::abs(G - Mean) < 12 ? (G <= Global ? 1 : 0) : (G < Mean ? 1 : 0);
    }
  }
  return Out;
}

// Whether five runs (dark, light, dark, light, dark) stand in the ratio Ratio.
bool RunsMatch(const std::array<int, 5>& Runs, const std::array<int, 5>& Ratio) {
  const int Total = std::accumulate(Runs.begin(), Runs.end(), 0);
  const int Units = std::accumulate(Ratio.begin(), Ratio.end(), 0);
  if (Total < Units) return false;
  const double Module = static_cast<double>(Total) / Units;
  for (std::size_t I = 0; I < 5; ++I) {
    if (Runs[I] == 0) return false;
    if (std::abs(Runs[I] - Module * Ratio[I]) > Module * (Ratio[I] == 1 ? 0.75 : 1.5) + 0.5)
      return false;
  }
  return true;
}

// The five runs through (X, Y) along (DX, DY), the middle run the one holding (X, Y) (dark), and
// the middle run's centre as an offset along the step; empty when a run does not end within
// MaxRun pixels or the picture's edge comes first.
struct TCross {
  std::array<int, 5> Runs{};
  double Centre = 0; // offset of the middle run's centre from (X, Y), in steps
};
std::optional<TCross> CrossAt(const TBinary& B, int X, int Y, int DX, int DY, int MaxRun) {
  if (!B.Inside(X, Y) || !B.At(X, Y)) return std::nullopt;
  TCross Out;
  std::array<int, 2> Ends{}; // the middle run's reach backwards and forwards
  for (int Dir = -1; Dir <= 1; Dir += 2) {
    int Step = 0;
    bool Colour = true; // dark
    for (int Run = 0; Run < 3; ++Run) {
      int Length = 0;
      while (true) {
        const int PX = X + Dir * (Step + 1) * DX, PY = Y + Dir * (Step + 1) * DY;
        if (!B.Inside(PX, PY)) {
          if (Run < 2) return std::nullopt;
          break; // the outer dark run may end at the picture's edge
        }
        if (B.At(PX, PY) != Colour) break;
        if (Length >= MaxRun) {
          if (Run < 2) return std::nullopt;
          break; // the outer dark run may go on into dark modules beside the pattern
        }
        ++Step;
        ++Length;
      }
      if (Run == 0) {
        Ends[static_cast<std::size_t>((Dir + 1) / 2)] = Length;
      } else {
        Out.Runs[static_cast<std::size_t>(2 + Dir * Run)] = Length;
      }
      Colour = !Colour;
    }
  }
  Out.Runs[2] = Ends[0] + Ends[1] + 1;
  Out.Centre = (Ends[1] - Ends[0]) / 2.0;
  return Out;
}

struct TFinder {
  TPoint Centre;
  double Size = 0; // the pattern's width through its centre, in pixels (7 modules along a row)
  int Count = 0;
};

// The finder patterns: 1:1:3:1:1 on a row, confirmed down the column, along the row again and
// on a diagonal.
std::vector<TFinder> FindFinders(const TBinary& B) {
  std::vector<TFinder> Found;
  const int MaxRun = std::max(B.Width, B.Height);
  std::vector<int> Starts; // the row's runs by their first pixel; the first run is light or dark
  for (int Y = 0; Y < B.Height; ++Y) {
    Starts.clear();
    for (int X = 0; X < B.Width; ++X)
      if (X == 0 || B.At(X, Y) != B.At(X - 1, Y)) Starts.push_back(X);
    Starts.push_back(B.Width);
    for (std::size_t First = B.At(0, Y) ? 0 : 1; First + 5 < Starts.size(); First += 2) {
      std::array<int, 5> Runs{};
      for (std::size_t I = 0; I < 5; ++I)
        Runs[I] = Starts[First + I + 1] - Starts[First + I];
      if (!RunsMatch(Runs, {1, 1, 3, 1, 1})) continue;
      const int Total = std::accumulate(Runs.begin(), Runs.end(), 0);
      const int CX = Starts[First + 2] + Runs[2] / 2;
      const std::optional<TCross> Down = CrossAt(B, CX, Y, 0, 1, MaxRun);
      if (!Down || !RunsMatch(Down->Runs, {1, 1, 3, 1, 1})) continue;
      const int VTotal = std::accumulate(Down->Runs.begin(), Down->Runs.end(), 0);
      if (VTotal * 2 < Total || VTotal > Total * 2) continue;
      const int CY = Y + static_cast<int>(std::lround(Down->Centre));
      const std::optional<TCross> Across = CrossAt(B, CX, CY, 1, 0, MaxRun);
      if (!Across || !RunsMatch(Across->Runs, {1, 1, 3, 1, 1})) continue;
      const double FX = CX + 0.5 + Across->Centre;
      const double FY = Y + 0.5 + Down->Centre;
      const int HTotal = std::accumulate(Across->Runs.begin(), Across->Runs.end(), 0);
      const std::optional<TCross> Diagonal = CrossAt(
          B, static_cast<int>(std::floor(FX)), static_cast<int>(std::floor(FY)), 1, 1, MaxRun);
      if (!Diagonal || !RunsMatch(Diagonal->Runs, {1, 1, 3, 1, 1})) continue;
      const std::optional<TCross> Other = CrossAt(B, static_cast<int>(std::floor(FX)),
                                                  static_cast<int>(std::floor(FY)), 1, -1, MaxRun);
      if (!Other || !RunsMatch(Other->Runs, {1, 1, 3, 1, 1})) continue;
      // A square crosses alike along any two perpendicular lines through its centre: the row and
      // the column, and the two diagonals.
      const double Size = (HTotal + VTotal) / 2.0;
      const auto Alike = [Size](double A, double C) {
        return std::abs(A - C) <= std::max(2.0, 0.2 * Size);
      };
      const int D1 = std::accumulate(Diagonal->Runs.begin(), Diagonal->Runs.end(), 0);
      const int D2 = std::accumulate(Other->Runs.begin(), Other->Runs.end(), 0);
      if (!Alike(HTotal, VTotal) || !Alike(D1 * std::sqrt(2.0), D2 * std::sqrt(2.0))) continue;
      bool Merged = false;
      for (TFinder& F : Found)
        if (Length(F.Centre - TPoint{FX, FY}) < Size / 7 * 2 &&
            std::abs(F.Size - Size) < Size * 0.5) {
          const double K = F.Count;
          F.Centre = (1 / (K + 1)) * (K * F.Centre + TPoint{FX, FY});
          F.Size = (F.Size * K + Size) / (K + 1);
          ++F.Count;
          Merged = true;
          break;
        }
      if (!Merged) Found.push_back(TFinder{{FX, FY}, Size, 1});
    }
  }
  std::sort(Found.begin(), Found.end(),
            [](const TFinder& A, const TFinder& B2) { return A.Count > B2.Count; });
  return Found;
}

// The width of the finder pattern at Centre along the unit direction Dir, in pixels: the five runs
// through it, measured by stepping half a pixel at a time.
double WidthAlong(const TBinary& B, TPoint Centre, TPoint Dir) {
  double Total = 0;
  for (const double Sign : {-1.0, 1.0}) {
    bool Colour = true;
    int Changes = 0;
    double T = 0;
    const double Limit = std::max(B.Width, B.Height);
    while (Changes < 3 && T < Limit) {
      T += 0.5;
      const TPoint P = Centre + (Sign * T) * Dir;
      const int X = static_cast<int>(std::floor(P.X)), Y = static_cast<int>(std::floor(P.Y));
      if (!B.Inside(X, Y)) break;
      if (B.At(X, Y) != Colour) {
        Colour = !Colour;
        ++Changes;
      }
    }
    Total += T;
  }
  return Total;
}

// A projective map from module coordinates to picture pixels.
struct THomography {
  std::array<double, 9> H{};
  TPoint Map(double U, double V) const {
    const double W = H[6] * U + H[7] * V + H[8];
    return {(H[0] * U + H[1] * V + H[2]) / W, (H[3] * U + H[4] * V + H[5]) / W};
  }
};

// The map sending the four module points From to the picture points To; empty when degenerate.
std::optional<THomography> Solve(const std::array<TPoint, 4>& From,
                                 const std::array<TPoint, 4>& To) {
  double A[8][9] = {};
  for (int I = 0; I < 4; ++I) {
    const double U = From[static_cast<std::size_t>(I)].X, V = From[static_cast<std::size_t>(I)].Y;
    const double X = To[static_cast<std::size_t>(I)].X, Y = To[static_cast<std::size_t>(I)].Y;
    const double R1[9] = {U, V, 1, 0, 0, 0, -U * X, -V * X, X};
    const double R2[9] = {0, 0, 0, U, V, 1, -U * Y, -V * Y, Y};
    std::copy(R1, R1 + 9, A[2 * I]);
    std::copy(R2, R2 + 9, A[2 * I + 1]);
  }
  for (int C = 0; C < 8; ++C) {
    int Pivot = C;
    for (int R = C + 1; R < 8; ++R)
      if (std::abs(A[R][C]) > std::abs(A[Pivot][C])) Pivot = R;
    if (std::abs(A[Pivot][C]) < 1e-12) return std::nullopt;
    std::swap(A[C], A[Pivot]);
    for (int R = 0; R < 8; ++R) {
      if (R == C) continue;
      const double F = A[R][C] / A[C][C];
      for (int K = C; K < 9; ++K)
        A[R][K] -= F * A[C][K];
    }
  }
  THomography Out;
  for (int I = 0; I < 8; ++I)
    Out.H[static_cast<std::size_t>(I)] = A[I][8] / A[I][I];
  Out.H[8] = 1;
  return Out;
}

// Whether five runs through a dark module show an alignment pattern of modules about Module wide:
// light, dark, light of one module each in the middle, and dark on both sides (which may run on
// into dark modules beside the pattern).
bool AlignmentRuns(const std::array<int, 5>& Runs, double Module) {
  const int Inner = Runs[1] + Runs[2] + Runs[3];
  if (Inner < Module * 3 * 0.6 || Inner > Module * 3 * 1.6) return false;
  const double Unit = Inner / 3.0;
  for (std::size_t I = 1; I <= 3; ++I)
    if (std::abs(Runs[I] - Unit) > Unit * 0.75 + 0.5) return false;
  return Runs[0] >= Unit * 0.5 && Runs[4] >= Unit * 0.5;
}

// The centre of the alignment pattern nearest Predicted within Radius pixels (1:1:1:1:1 across and
// down through its dark centre), or empty.
// Whether the 5 x 5 modules around Centre, a module being Across by Down, show an alignment
// pattern (a dark ring, a light ring, a dark centre), all but three of them.
bool AlignmentTemplate(const TBinary& B, TPoint Centre, TPoint Across, TPoint Down) {
  int Right = 0;
  for (int J = -2; J <= 2; ++J)
    for (int I = -2; I <= 2; ++I) {
      const TPoint P = Centre + static_cast<double>(I) * Across + static_cast<double>(J) * Down;
      const int X = static_cast<int>(std::floor(P.X)), Y = static_cast<int>(std::floor(P.Y));
      if (!B.Inside(X, Y)) return false;
      const bool Dark = std::max(std::abs(I), std::abs(J)) != 1;
      Right += B.At(X, Y) == Dark ? 1 : 0;
    }
  return Right >= 22;
}

std::optional<TPoint> FindAlignment(const TBinary& B, TPoint Predicted, TPoint Across, TPoint Down,
                                    double Radius) {
  const double Module = (Length(Across) + Length(Down)) / 2;
  const int R = static_cast<int>(std::ceil(Radius));
  const int PX = static_cast<int>(std::floor(Predicted.X)),
            PY = static_cast<int>(std::floor(Predicted.Y));
  const int MaxRun = static_cast<int>(Module * 2.5) + 2;
  // Square rings outward from the prediction; in the first ring that holds one, the nearest.
  std::optional<TPoint> Best;
  double BestDistance = 0;
  for (int Ring = 0; Ring <= R && !Best; ++Ring)
    for (int DY = -Ring; DY <= Ring; ++DY)
      for (int DX = -Ring; DX <= Ring; DX += (std::abs(DY) == Ring ? 1 : 2 * Ring)) {
        const int X = PX + DX, Y = PY + DY;
        if (!B.Inside(X, Y) || !B.At(X, Y)) continue;
        const std::optional<TCross> Horizontal = CrossAt(B, X, Y, 1, 0, MaxRun);
        if (!Horizontal || !AlignmentRuns(Horizontal->Runs, Module)) continue;
        const std::optional<TCross> Vertical = CrossAt(B, X, Y, 0, 1, MaxRun);
        if (!Vertical || !AlignmentRuns(Vertical->Runs, Module)) continue;
        const TPoint Centre{X + 0.5 + Horizontal->Centre, Y + 0.5 + Vertical->Centre};
        const double Distance = std::hypot(DX, DY);
        if ((!Best || Distance < BestDistance) && AlignmentTemplate(B, Centre, Across, Down)) {
          Best = Centre;
          BestDistance = Distance;
        }
      }
  return Best;
}

// The sampling grid: the projective map of the finder patterns (and the bottom-right alignment
// pattern), corrected near every alignment pattern found by its offset from the map; the offsets
// of covered ones are estimated from their neighbours.
struct TGrid {
  THomography Map;
  std::vector<double> Anchors; // alignment centres in module coordinates (x.5)
  std::vector<TPoint> Offsets; // Anchors.size()^2, row by row
  TPoint At(double U, double V) const {
    TPoint P = Map.Map(U, V);
    const std::size_t K = Anchors.size();
    if (K < 2) return P;
    const auto Cell = [&](double T, std::size_t& I, double& F) {
      I = 0;
      while (I + 2 < K && T > Anchors[I + 1])
        ++I;
      F = std::clamp((T - Anchors[I]) / (Anchors[I + 1] - Anchors[I]), 0.0, 1.0);
    };
    std::size_t I = 0, J = 0;
    double FU = 0, FV = 0;
    Cell(U, I, FU);
    Cell(V, J, FV);
    const auto O = [&](std::size_t Row, std::size_t Col) { return Offsets[Row * K + Col]; };
    const TPoint Top = (1 - FU) * O(J, I) + FU * O(J, I + 1);
    const TPoint Bottom = (1 - FU) * O(J + 1, I) + FU * O(J + 1, I + 1);
    return P + (1 - FV) * Top + FV * Bottom;
  }
};

// Refine: whether the alignment patterns are sought at all (without, the finder patterns' map).
std::optional<TGrid> BuildGrid(const TBinary& B, TPoint TL, TPoint TR, TPoint BL, int Version,
                               bool Refine) {
  const int N = 17 + 4 * Version;
  const double Far = N - 3.5;
  std::array<TPoint, 4> From{TPoint{3.5, 3.5}, TPoint{Far, 3.5}, TPoint{3.5, Far}, TPoint{}};
  std::array<TPoint, 4> To{TL, TR, BL, TPoint{}};
  // The affine map of the three finder centres gives the fourth corner.
  From[3] = TPoint{Far, Far};
  To[3] = TR + BL - TL;
  std::optional<THomography> Map = Solve(From, To);
  if (!Map) return std::nullopt;
  TGrid Grid;
  Grid.Map = *Map;
  if (Version < 2 || !Refine) return Grid;
  const auto Steps = [&](double U, double V, TPoint& Across, TPoint& Down) {
    Across = 0.5 * (Grid.Map.Map(U + 1, V) - Grid.Map.Map(U - 1, V));
    Down = 0.5 * (Grid.Map.Map(U, V + 1) - Grid.Map.Map(U, V - 1));
  };
  TPoint Across, Down;
  // The bottom-right alignment pattern, searched near where the finder patterns put it; farther
  // from the finders the search is wider (a perspective shifts it most).
  const double Corner = N - 6.5;
  Steps(Corner, Corner, Across, Down);
  const double Module = (Length(Across) + Length(Down)) / 2;
  if (const std::optional<TPoint> Found = FindAlignment(B, Grid.Map.Map(Corner, Corner), Across,
                                                        Down, Module * (4 + Version / 8.0))) {
    From[3] = TPoint{Corner, Corner};
    To[3] = *Found;
    if (const std::optional<THomography> Better = Solve(From, To)) Grid.Map = *Better;
  }
  if (Version < 7) return Grid;
  const std::unique_ptr<TVersion> Info = TVersion::GetVersionForNumber(Version);
  const std::vector<int> Centres = Info->GetAlignmentPatternCenters();
  const std::size_t K = Centres.size();
  Grid.Anchors.clear();
  for (const int C : Centres)
    Grid.Anchors.push_back(C + 0.5);
  Grid.Offsets.assign(K * K, TPoint{});
  std::vector<std::uint8_t> Known(K * K, 0);
  for (std::size_t J = 0; J < K; ++J)
    for (std::size_t I = 0; I < K; ++I) {
      // The three corners under the finder patterns hold none; the map is exact there.
      if ((I == 0 && J == 0) || (I == 0 && J == K - 1) || (I == K - 1 && J == 0)) {
        Known[J * K + I] = 1;
        continue;
      }
      const TPoint Predicted = Grid.Map.Map(Grid.Anchors[I], Grid.Anchors[J]);
      Steps(Grid.Anchors[I], Grid.Anchors[J], Across, Down);
      if (const std::optional<TPoint> Found =
              FindAlignment(B, Predicted, Across, Down, Module * 2.5)) {
        Grid.Offsets[J * K + I] = *Found - Predicted;
        Known[J * K + I] = 1;
      }
    }
  // A covered pattern takes the mean offset of its known neighbours, repeatedly, outward.
  for (bool Changed = true; Changed;) {
    Changed = false;
    std::vector<std::uint8_t> Now = Known;
    for (std::size_t J = 0; J < K; ++J)
      for (std::size_t I = 0; I < K; ++I) {
        if (Known[J * K + I]) continue;
        TPoint Sum;
        int Count = 0;
        const auto Add = [&](std::size_t JJ, std::size_t II) {
          if (Known[JJ * K + II]) {
            Sum = Sum + Grid.Offsets[JJ * K + II];
            ++Count;
          }
        };
        if (I > 0) Add(J, I - 1);
        if (I + 1 < K) Add(J, I + 1);
        if (J > 0) Add(J - 1, I);
        if (J + 1 < K) Add(J + 1, I);
        if (Count > 0) {
          Grid.Offsets[J * K + I] = (1.0 / Count) * Sum;
          Now[J * K + I] = 1;
          Changed = true;
        }
      }
    Known = std::move(Now);
  }
  return Grid;
}

// The version (7 to 40) the version information beside a finder pattern at Centre shows, its
// cells sampled along the module steps Across and Down: copy 0 beside the bottom-left finder
// pattern, copy 1 beside the top-right one. 0 when unreadable.
int VersionNear(const TBinary& B, TPoint Centre, TPoint Across, TPoint Down, int Copy) {
  // The cells relative to their finder pattern's centre do not depend on the side.
  constexpr int Side = 177;
  const TPoint Finder = Copy == 0 ? TPoint{3.5, Side - 3.5} : TPoint{Side - 3.5, 3.5};
  std::uint32_t Word = 0;
  for (int I = 0; I < 18; ++I) {
    const std::array<int, 2> Cell = TFunctionLayer::VersionCell(Copy, I, Side);
    const TPoint P =
        Centre + (Cell[0] + 0.5 - Finder.X) * Across + (Cell[1] + 0.5 - Finder.Y) * Down;
    const int X = static_cast<int>(std::floor(P.X)), Y = static_cast<int>(std::floor(P.Y));
    if (!B.Inside(X, Y)) return 0;
    if (B.At(X, Y)) Word |= 1u << I;
  }
  return DecodeVersionWord(Word);
}

// The symbol of Version on the grid of the finder patterns TL, TR and BL (and the alignment
// patterns when Refine), as given and mirrored.
std::optional<TQrRead> ReadGrid(const TBinary& B, TPoint TL, TPoint TR, TPoint BL, int Version,
                                bool Refine) {
  {
    const std::optional<TGrid> Grid = BuildGrid(B, TL, TR, BL, Version, Refine);
    if (!Grid) return std::nullopt;
    const int N = 17 + 4 * Version;
    std::vector<std::uint8_t> Dark(static_cast<std::size_t>(N * N), 0);
    std::vector<std::uint8_t> Unsure(static_cast<std::size_t>(N * N), 0);
    for (int Y = 0; Y < N; ++Y)
      for (int X = 0; X < N; ++X) {
        const TPoint P = Grid->At(X + 0.5, Y + 0.5);
        const int PX = static_cast<int>(std::floor(P.X)), PY = static_cast<int>(std::floor(P.Y));
        const std::size_t I = static_cast<std::size_t>(Y * N + X);
        if (!std::isfinite(P.X) || !std::isfinite(P.Y) || !B.Inside(PX, PY))
          Unsure[I] = 1;
        else
          Dark[I] = B.At(PX, PY) ? 1 : 0;
      }
    for (const bool Transposed : {false, true}) {
      const TGridView View{Dark, Unsure, N, Transposed};
      if (std::optional<TQrRead> Read = ReadView(View, Version)) {
        const TPoint Corners[4] = {Grid->At(0, 0), Grid->At(N, 0), Grid->At(N, N), Grid->At(0, N)};
        for (const TPoint& C : Corners)
          Read->Where << QPointF(C.X, C.Y);
        if (Transposed) std::swap(Read->Where[1], Read->Where[3]);
        return Read;
      }
    }
  }
  return std::nullopt;
}

std::optional<TQrRead> ReadTriple(const TBinary& B, TPoint TL, TPoint TR, TPoint BL) {
  const TPoint AB = TR - TL, AC = BL - TL;
  const double LengthAB = Length(AB), LengthAC = Length(AC);
  if (LengthAB < 1 || LengthAC < 1) return std::nullopt;
  const TPoint UnitAB = (1 / LengthAB) * AB, UnitAC = (1 / LengthAC) * AC;
  const double ModuleAB = (WidthAlong(B, TL, UnitAB) + WidthAlong(B, TR, UnitAB)) / 14;
  const double ModuleAC = (WidthAlong(B, TL, UnitAC) + WidthAlong(B, BL, UnitAC)) / 14;
  if (ModuleAB <= 0 || ModuleAC <= 0) return std::nullopt;
  const double Side = (LengthAB / ModuleAB + LengthAC / ModuleAC) / 2 + 7;
  const int Estimate = static_cast<int>(std::lround((Side - 17) / 4));
  std::vector<int> Versions;
  if (Estimate >= 6) {
    for (const int V : {VersionNear(B, TR, ModuleAB * UnitAB, ModuleAC * UnitAC, 1),
                        VersionNear(B, BL, ModuleAB * UnitAB, ModuleAC * UnitAC, 0)})
      if (V > 0 && std::find(Versions.begin(), Versions.end(), V) == Versions.end())
        Versions.push_back(V);
  }
  for (const int D : {0, -1, 1, -2, 2}) {
    const int V = Estimate + D;
    if (V >= 1 && V <= 40 && std::find(Versions.begin(), Versions.end(), V) == Versions.end())
      Versions.push_back(V);
  }
  for (const int Version : Versions) {
    for (const bool Refine : {true, false}) {
      if (!Refine && Version < 2) break;
      if (std::optional<TQrRead> Read = ReadGrid(B, TL, TR, BL, Version, Refine)) return Read;
    }
  }
  return std::nullopt;
}

// The symbols in a two-tone picture: every three finder patterns of like size that stand at the
// corners of a right isosceles triangle, the most regular first.
std::vector<TQrRead> ReadBinary(const TBinary& B) {
  std::vector<TQrRead> Reads;
  std::vector<TFinder> Finders = FindFinders(B);
  if (Finders.size() > 24) Finders.resize(24);
  struct TTriple {
    double Score;
    std::size_t A, B, C; // the right angle at A
  };
  std::vector<TTriple> Triples;
  for (std::size_t I = 0; I < Finders.size(); ++I)
    for (std::size_t J = I + 1; J < Finders.size(); ++J)
      for (std::size_t K = J + 1; K < Finders.size(); ++K) {
        const double Sizes[3] = {Finders[I].Size, Finders[J].Size, Finders[K].Size};
        const double Small = *std::min_element(Sizes, Sizes + 3);
        const double Large = *std::max_element(Sizes, Sizes + 3);
        if (Large > Small * 1.6) continue;
        const std::size_t Id[3] = {I, J, K};
        for (int Corner = 0; Corner < 3; ++Corner) {
          const std::size_t A = Id[Corner], P = Id[(Corner + 1) % 3], Q = Id[(Corner + 2) % 3];
          const TPoint U = Finders[P].Centre - Finders[A].Centre;
          const TPoint V = Finders[Q].Centre - Finders[A].Centre;
          const double LU = Length(U), LV = Length(V);
          if (LU < Small || LV < Small) continue; // closer than a finder's width
          const double Cosine = (U.X * V.X + U.Y * V.Y) / (LU * LV);
          const double Ratio = std::max(LU, LV) / std::min(LU, LV);
          if (std::abs(Cosine) > 0.35 || Ratio > 1.5) continue;
          Triples.push_back({std::abs(Cosine) + (Ratio - 1), A, P, Q});
        }
      }
  std::sort(Triples.begin(), Triples.end(),
            [](const TTriple& X, const TTriple& Y) { return X.Score < Y.Score; });
  std::vector<std::uint8_t> Used(Finders.size(), 0);
  int Tries = 0;
  for (const TTriple& T : Triples) {
    if (Used[T.A] || Used[T.B] || Used[T.C]) continue;
    if (++Tries > 40) break;
    TPoint TL = Finders[T.A].Centre, TR = Finders[T.B].Centre, BL = Finders[T.C].Centre;
    const TPoint U = TR - TL, V = BL - TL;
    if (U.X * V.Y - U.Y * V.X < 0) std::swap(TR, BL); // top-right clockwise from top-left
    if (std::optional<TQrRead> Read = ReadTriple(B, TL, TR, BL)) {
      // Every finder pattern within the symbol read is taken: a pattern found twice, a pattern
      // of the data, and the symbol's own.
      const QPolygonF Where = Read->Where;
      Used[T.A] = Used[T.B] = Used[T.C] = 1;
      for (std::size_t I = 0; I < Finders.size(); ++I)
        if (Where.containsPoint(QPointF(Finders[I].Centre.X, Finders[I].Centre.Y), Qt::OddEvenFill))
          Used[I] = 1;
      Reads.push_back(std::move(*Read));
    }
  }
  return Reads;
}

} // namespace

double UnusedErrorCorrection(const TQrRead& Read) {
  double Least = 1;
  for (const TBlockRead& Block : Read.Blocks)
    if (Block.Capacity > 0)
      Least = std::min(Least, 1 - static_cast<double>(Block.Used()) / Block.Capacity);
  return std::max(0.0, Least);
}

TUecGrade GradeUnusedErrorCorrection(double Unused) {
  if (Unused >= 0.62) return TUecGrade::A;
  if (Unused >= 0.50) return TUecGrade::B;
  if (Unused >= 0.37) return TUecGrade::C;
  if (Unused >= 0.25) return TUecGrade::D;
  return TUecGrade::F;
}

char GradeLetter(TUecGrade Grade) {
  switch (Grade) {
  case TUecGrade::A:
    return 'A';
  case TUecGrade::B:
    return 'B';
  case TUecGrade::C:
    return 'C';
  case TUecGrade::D:
    return 'D';
  case TUecGrade::F:
    return 'F';
  }
  return 'F';
}

std::optional<TQrRead> ReadModuleGrid(const std::vector<std::uint8_t>& Dark, int Side,
                                      const std::vector<std::uint8_t>& Unsure) {
  if (Side < 21 || Side > 177 || (Side - 17) % 4 != 0) return std::nullopt;
  const std::size_t Cells = static_cast<std::size_t>(Side) * static_cast<std::size_t>(Side);
  if (Dark.size() != Cells || (!Unsure.empty() && Unsure.size() != Cells)) return std::nullopt;
  for (const bool Transposed : {false, true})
    if (std::optional<TQrRead> Read =
            ReadView(TGridView{Dark, Unsure, Side, Transposed}, (Side - 17) / 4))
      return Read;
  return std::nullopt;
}

std::vector<TQrRead> ReadQrCodes(const std::vector<unsigned char>& Grey, int Width, int Height) {
  if (Width <= 0 || Height <= 0 ||
      Grey.size() != static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height))
    return {};
  for (const bool Local : {false, true}) {
    TBinary B = Binarise(Grey, Width, Height, Local);
    for (const bool Inverted : {false, true}) {
      if (Inverted)
        for (std::uint8_t& D : B.Dark)
          D = D ? 0 : 1;
      std::vector<TQrRead> Reads = ReadBinary(B);
      if (!Reads.empty()) {
        for (TQrRead& R : Reads)
          R.Inverted = Inverted;
        return Reads;
      }
    }
  }
  return {};
}
