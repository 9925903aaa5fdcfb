#include "render/ReedSolomonDecode.h"

#include "encoder/ErrorCorrection.h"

#include <algorithm>
#include <cstddef>

namespace {

using TPoly = std::vector<std::uint8_t>; // coefficients, lowest power first

std::uint8_t Inverse(std::uint8_t A) {
  return qr::FieldExp(255 - qr::FieldLog(A));
}

// P at alpha^Power.
std::uint8_t EvalAtPower(const TPoly& P, int Power) {
  std::uint8_t Sum = 0;
  const std::uint8_t X = qr::FieldExp(((Power % 255) + 255) % 255);
  for (std::size_t I = P.size(); I-- > 0;)
    Sum = static_cast<std::uint8_t>(qr::FieldMul(Sum, X) ^ P[I]);
  return Sum;
}

int Degree(const TPoly& P) {
  for (std::size_t I = P.size(); I-- > 0;)
    if (P[I] != 0) return static_cast<int>(I);
  return -1;
}

// The syndromes S_0 .. S_{NumEC-1}: the block read as a polynomial at alpha^j.
TPoly Syndromes(const std::vector<std::uint8_t>& Block, int NumEC, bool& AllZero) {
  TPoly S(static_cast<std::size_t>(NumEC));
  AllZero = true;
  for (int J = 0; J < NumEC; ++J) {
    const std::uint8_t X = qr::FieldExp(J);
    std::uint8_t Sum = 0;
    for (const std::uint8_t C : Block)
      Sum = static_cast<std::uint8_t>(qr::FieldMul(Sum, X) ^ C);
    S[static_cast<std::size_t>(J)] = Sum;
    AllZero = AllZero && Sum == 0;
  }
  return S;
}

} // namespace

std::optional<TBlockDecode> DecodeBlock(std::vector<std::uint8_t>& Block, int NumEC,
                                        const std::vector<int>& Erased, int Protection) {
  const int N = static_cast<int>(Block.size());
  if (N < 2 || N > 255 || NumEC < 1 || NumEC >= N || Protection < 0) return std::nullopt;
  const int Budget = NumEC - Protection;
  const int E = static_cast<int>(Erased.size());
  if (E > Budget) return std::nullopt;
  for (std::size_t I = 0; I < Erased.size(); ++I) {
    if (Erased[I] < 0 || Erased[I] >= N) return std::nullopt;
    for (std::size_t K = 0; K < I; ++K)
      if (Erased[K] == Erased[I]) return std::nullopt;
  }
  bool Clean = false;
  const TPoly S = Syndromes(Block, NumEC, Clean);
  if (Clean) return TBlockDecode{0, E, 0};
  // The position of codeword I is the power N - 1 - I; its locator is alpha to that power.
  // The erasure locator: the product of (1 + X_k x).
  TPoly Lambda{1};
  for (const int Pos : Erased) {
    const std::uint8_t X = qr::FieldExp(N - 1 - Pos);
    TPoly Next(Lambda.size() + 1, 0);
    for (std::size_t I = 0; I < Lambda.size(); ++I) {
      Next[I] ^= Lambda[I];
      Next[I + 1] ^= qr::FieldMul(Lambda[I], X);
    }
    Lambda = std::move(Next);
  }
  // Berlekamp-Massey, started from the erasure locator with the erasures counted in its length.
  TPoly B = Lambda;
  int L = E;
  int M = 1;
  std::uint8_t LastDiscrepancy = 1;
  for (int R = E; R < NumEC; ++R) {
    std::uint8_t Delta = 0;
    for (int I = 0; I <= L && I < static_cast<int>(Lambda.size()); ++I)
      if (R - I >= 0)
        Delta ^=
            qr::FieldMul(Lambda[static_cast<std::size_t>(I)], S[static_cast<std::size_t>(R - I)]);
    if (Delta == 0) {
      ++M;
      continue;
    }
    const std::uint8_t Factor = qr::FieldMul(Delta, Inverse(LastDiscrepancy));
    TPoly Next = Lambda;
    if (Next.size() < B.size() + static_cast<std::size_t>(M))
      Next.resize(B.size() + static_cast<std::size_t>(M), 0);
    for (std::size_t I = 0; I < B.size(); ++I)
      Next[I + static_cast<std::size_t>(M)] ^= qr::FieldMul(Factor, B[I]);
    if (2 * L <= R + E) {
      B = Lambda;
      L = R + 1 + E - L;
      LastDiscrepancy = Delta;
      M = 1;
    } else {
      ++M;
    }
    Lambda = std::move(Next);
  }
  const int Deg = Degree(Lambda);
  if (Deg != L || Deg < E) return std::nullopt;
  const int Errors = L - E;
  if (2 * Errors + E > Budget) return std::nullopt;
  // Chien search: the positions whose inverse locator is a root.
  std::vector<int> Positions;
  for (int Pos = 0; Pos < N; ++Pos)
    if (EvalAtPower(Lambda, -(N - 1 - Pos)) == 0) Positions.push_back(Pos);
  if (static_cast<int>(Positions.size()) != Deg) return std::nullopt;
  // Forney: the evaluator Omega = S Lambda mod x^NumEC; with the first root alpha^0 the value at
  // X_k is X_k Omega(1 / X_k) / Lambda'(1 / X_k).
  TPoly Omega(static_cast<std::size_t>(NumEC), 0);
  for (std::size_t I = 0; I < S.size(); ++I)
    for (std::size_t K = 0; K < Lambda.size() && I + K < Omega.size(); ++K)
      Omega[I + K] ^= qr::FieldMul(S[I], Lambda[K]);
  TPoly Derivative(Lambda.size() > 1 ? Lambda.size() - 1 : 1, 0);
  for (std::size_t I = 1; I < Lambda.size(); I += 2)
    Derivative[I - 1] = Lambda[I];
  std::vector<std::uint8_t> Corrected = Block;
  int Changed = 0;
  for (const int Pos : Positions) {
    const int Power = N - 1 - Pos;
    const std::uint8_t Denominator = EvalAtPower(Derivative, -Power);
    if (Denominator == 0) return std::nullopt;
    const std::uint8_t Value = qr::FieldMul(
        qr::FieldMul(qr::FieldExp(Power), EvalAtPower(Omega, -Power)), Inverse(Denominator));
    if (Value != 0) ++Changed;
    Corrected[static_cast<std::size_t>(Pos)] ^= Value;
  }
  // Every erased position is a root of the locator it started from; an error found at a
  // position whose value comes out unchanged is no error.
  int Found = 0;
  for (const int Pos : Positions)
    if (std::find(Erased.begin(), Erased.end(), Pos) == Erased.end()) ++Found;
  if (Found != Errors) return std::nullopt;
  bool Checks = false;
  Syndromes(Corrected, NumEC, Checks);
  if (!Checks) return std::nullopt;
  Block = std::move(Corrected);
  return TBlockDecode{Errors, E, Changed};
}
