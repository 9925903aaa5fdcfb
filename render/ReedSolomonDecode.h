// Reed-Solomon decoding of one block of a QR symbol (ISO/IEC 18004 clause 7.5.2 and the
// decoding procedure of its clause 12): the syndromes, the Berlekamp-Massey algorithm started
// from the locator of the erased positions, the Chien search for the error positions and
// Forney's formula for the values, over the encoder's GF(256) (encoder/ErrorCorrection.h). The
// generator's roots are alpha^0 .. alpha^(NumEC - 1), as the encoder uses them.
//
// A block is corrected only within its budget: 2 x errors + erasures <= NumEC - Protection, where
// Protection is the codewords the standard keeps back against misdecoding in the smallest symbols
// (0 to 3); beyond it, or when the corrected block does not check, it is left as it was. Pure
// function of its arguments: safe from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

struct TBlockDecode {
  int Errors = 0;   // codewords corrected at positions that were not known beforehand
  int Erasures = 0; // erased positions given (each costs one EC codeword, wrong or not)
  int Changed = 0;  // codewords whose value changed: the errors and the erasures that were wrong
};

// Corrects Block (its data codewords, then its NumEC EC codewords, the first codeword the
// highest power; 2 <= size <= 255, 1 <= NumEC < size) in place. Erased holds distinct positions
// 0 .. size - 1 whose values are unknown. Empty, with Block unchanged, when the block cannot be
// corrected within the budget.
std::optional<TBlockDecode> DecodeBlock(std::vector<std::uint8_t>& Block, int NumEC,
                                        const std::vector<int>& Erased, int Protection);
