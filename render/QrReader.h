// Marbeck's own QR reader, for the codes zbar does not find (a covered centre, a logo, a
// QR-bill's cross), written from the decoding procedure of ISO/IEC 18004 (clause 12 and its
// annexes). In a grey picture (one byte a pixel, any rotation and mirror, dark on light or light
// on dark) it locates the finder patterns by their 1:1:3:1:1 runs, builds the sampling grid from
// the three finder patterns and whichever alignment patterns it finds (a covered one is
// estimated from the others), reads the format and version information and corrects them by
// their BCH codes, unmasks the data cells, takes the codewords out in placement order and out of
// their blocks, corrects each block by Reed-Solomon decoding (render/ReedSolomonDecode.h) and
// parses the segments with the one segment parser (render/SymbolRead.h, ReadSegments).
//
// Never a wrong read: a result is given only when its format information and (from version 7)
// version information decode within their BCH codes, every block checks after correction within
// its budget, and the segments parse. Pure functions of their arguments: safe from any thread;
// no display, no zbar.
#pragma once

#include "render/SymbolRead.h"

#include <QPolygonF>
#include <cstdint>
#include <optional>
#include <vector>

// What the correction of one Reed-Solomon block spent.
struct TBlockRead {
  int DataCodewords = 0;
  int EcCodewords = 0;
  int Corrected = 0; // codewords whose value was corrected
  int Errors = 0;    // codewords corrected at positions not known beforehand (each costs two)
  int Erasures = 0;  // codewords known to be unreadable (each costs one)
  // The EC codewords that may be spent on correction: EcCodewords less the ones the smallest
  // symbols keep back against misdecoding (ISO/IEC 18004 Table 9, "p").
  int Capacity = 0;
  int Used() const { return 2 * Errors + Erasures; }
};

struct TQrRead {
  TSegmentsRead Segments;         // the bytes and ECI designators, parsed by ReadSegments
  int Version = 0;                // 1 to 40
  int Level = 0;                  // 0 to 3: L, M, Q, H
  int Mask = 0;                   // 0 to 7
  bool Mirrored = false;          // the modules were read transposed
  std::vector<TBlockRead> Blocks; // in block order, the shorter blocks first
  // The corrected data codewords, block after block (not interleaved), as ReadSegments parsed them.
  std::vector<std::uint8_t> DataCodewords;
  // The symbol's corners in picture pixels (top-left, top-right, bottom-right, bottom-left of the
  // symbol as read); empty for a read of a module grid.
  QPolygonF Where;
  bool Inverted = false; // light modules on a dark ground
};

// The share (0 to 1) of the correction capacity left in the block that spent most of its own:
// 1 - Used / Capacity, the least over the blocks (ISO/IEC 15415 "unused error correction").
double UnusedErrorCorrection(const TQrRead& Read);

// The grade of an unused share (ISO/IEC 15415): A from 0.62, B from 0.50, C from 0.37, D from
// 0.25, F below.
enum class TUecGrade { A, B, C, D, F };
TUecGrade GradeUnusedErrorCorrection(double Unused);
char GradeLetter(TUecGrade Grade);

// Reads a symbol given as its modules: Dark holds Side x Side cells row by row (non-zero dark),
// Side = 17 + 4 x version; Unsure (empty, or the same size) marks cells whose value is not known
// (their codewords are decoded as erasures). The grid is tried as given and transposed.
std::optional<TQrRead> ReadModuleGrid(const std::vector<std::uint8_t>& Dark, int Side,
                                      const std::vector<std::uint8_t>& Unsure = {});

// Every QR symbol the reader finds in the grey picture (Width x Height, one byte a pixel), at most
// a few: each read passes every check above. Nothing for an empty or malformed picture.
std::vector<TQrRead> ReadQrCodes(const std::vector<unsigned char>& Grey, int Width, int Height);
