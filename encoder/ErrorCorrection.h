// The encoder's Reed-Solomon coding (ISO/IEC 18004 clause 7.5.2 and Annex A), level L only
// in practice but general in the block sizes: GF(256) and the generator polynomials are tables
// made at compile time, and each block's EC codewords come from a shift register that adds one
// precomputed product row per data codeword. Gives exactly TEncoder::ComputeBlockEC and
// TEncoder::InterleaveBlocks.
//
// Thread safety: a generator's product table is built on first use under std::call_once and
// never changes afterwards.
#pragma once

#include <cstdint>

namespace qr {

// GF(256) of the codes (x^8 + x^4 + x^3 + x^2 + 1, ISO/IEC 18004 clause 7.5.2), for the reader's
// decoding: alpha^I for any I >= 0 (taken modulo 255), the logarithm 0..254 of A (A != 0; 0 for
// A == 0) and a product. Constant tables: safe from any thread.
std::uint8_t FieldExp(int I);
int FieldLog(std::uint8_t A);
std::uint8_t FieldMul(std::uint8_t A, std::uint8_t B);

// Writes the NumEC error-correction codewords (1..30) of the NumData data codewords to EC.
void ComputeBlockEC(const std::uint8_t* Data, int NumData, int NumEC, std::uint8_t* EC);

// Splits NumDataBytes data codewords into NumRSBlocks blocks (short blocks first), adds each
// block's EC codewords and writes the interleaved sequence of NumTotalBytes codewords to Out.
// False when the totals do not split into blocks of one EC length (nothing is written then).
bool InterleaveWithEC(const std::uint8_t* Data, int NumTotalBytes, int NumDataBytes,
                      int NumRSBlocks, std::uint8_t* Out);

} // namespace qr
