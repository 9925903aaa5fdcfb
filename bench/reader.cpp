// marbeck_reader_bench: Marbeck's own QR reader (render/QrReader.h) against zbar on the same grey
// pictures, in three groups: qrcodegen's codes of versions 1 to 40 at every level, 2 to 8 pixels a
// module, some turned; the same codes at level M with a Swiss QR-bill's cross over their centre;
// and pictures with no code (grey noise and stripes), where a reader looks longest. The goal: at
// most twice zbar's time. Each round times zbar over every picture, then our
// reader over every picture, alternating, so that a change of the machine's load falls on both;
// the table gives the median round and the load average before and after.
//
//   marbeck_reader_bench [--rounds N]   (default 9)
//   marbeck_reader_bench --smoke        one round, and the check only
//
// Before anything is timed, every picture is read by both once: the run stops with exit code 2
// when our reader gives other bytes than the code carries, or reads fewer pictures than zbar.
#include "render/QrReader.h"
#include "render/Scan.h"

#include <QImage>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <qrcodegen/qrcodegen.hpp>
#include <random>
#include <string>
#include <vector>

namespace {

struct TPicture {
  std::vector<unsigned char> Grey;
  int Width = 0, Height = 0;
  std::string Bytes;
};

TPicture Draw(const qrcodegen::QrCode& Code, int Scale, double Angle, std::string Bytes,
              bool Cross = false) {
  const int Side = (Code.getSize() + 8) * Scale;
  QImage Image(Side, Side, QImage::Format_RGB32);
  Image.fill(Qt::white);
  {
    QPainter Painter(&Image);
    for (int Y = 0; Y < Code.getSize(); ++Y)
      for (int X = 0; X < Code.getSize(); ++X)
        if (Code.getModule(X, Y))
          Painter.fillRect((X + 4) * Scale, (Y + 4) * Scale, Scale, Scale, Qt::black);
    if (Cross) { // white 7/46 of the side, black 6/46, a white cross in it
      const double Symbol = Code.getSize() * Scale, Middle = Side / 2.0;
      const double White = Symbol * 7 / 46, Black = Symbol * 6 / 46;
      Painter.fillRect(QRectF(Middle - White / 2, Middle - White / 2, White, White), Qt::white);
      Painter.fillRect(QRectF(Middle - Black / 2, Middle - Black / 2, Black, Black), Qt::black);
      Painter.fillRect(
          QRectF(Middle - Black * 0.325, Middle - Black * 0.1, Black * 0.65, Black * 0.2),
          Qt::white);
      Painter.fillRect(
          QRectF(Middle - Black * 0.1, Middle - Black * 0.325, Black * 0.2, Black * 0.65),
          Qt::white);
    }
  }
  if (Angle != 0) {
    QImage Turned = Image.transformed(QTransform().rotate(Angle), Qt::SmoothTransformation);
    Image = QImage(Turned.size(), QImage::Format_RGB32);
    Image.fill(Qt::white);
    QPainter(&Image).drawImage(0, 0, Turned);
  }
  TPicture P;
  P.Width = Image.width();
  P.Height = Image.height();
  for (int Y = 0; Y < P.Height; ++Y)
    for (int X = 0; X < P.Width; ++X)
      P.Grey.push_back(static_cast<unsigned char>(qGray(Image.pixel(X, Y))));
  P.Bytes = std::move(Bytes);
  return P;
}

// Group 0 the plain codes, 1 the crossed ones at level M, 2 no code at all.
std::vector<TPicture> Pictures(int Group) {
  std::mt19937 Random(40);
  std::vector<TPicture> All;
  if (Group == 2) {
    for (int Side = 200; Side <= 1000; Side += 200) {
      TPicture P;
      P.Width = P.Height = Side;
      for (int Y = 0; Y < Side; ++Y)
        for (int X = 0; X < Side; ++X)
          P.Grey.push_back(static_cast<unsigned char>((X / 7 + Y / 13) % 2 ? 60 + Random() % 60
                                                                           : 150 + Random() % 90));
      All.push_back(std::move(P));
    }
    return All;
  }
  const qrcodegen::QrCode::Ecc Levels[] = {
      qrcodegen::QrCode::Ecc::LOW, qrcodegen::QrCode::Ecc::MEDIUM, qrcodegen::QrCode::Ecc::QUARTILE,
      qrcodegen::QrCode::Ecc::HIGH};
  for (int Version = 1; Version <= 40; Version += 3) {
    std::string Bytes;
    for (int I = 0; I < 8 + Version * 5; ++I)
      Bytes += static_cast<char>('a' + Random() % 26);
    const qrcodegen::QrCode Code = qrcodegen::QrCode::encodeSegments(
        {qrcodegen::QrSegment::makeBytes(std::vector<std::uint8_t>(Bytes.begin(), Bytes.end()))},
        Group == 1 ? Levels[1] : Levels[Version % 4], std::max(Version, Group == 1 ? 7 : 1), 40, -1,
        false);
    All.push_back(Draw(Code, 2 + Version % 7, Version % 2 ? 0 : 17.0 * Version, Bytes, Group == 1));
  }
  return All;
}

std::string LoadAverage() {
  std::ifstream In("/proc/loadavg");
  std::string One, Five, Fifteen;
  In >> One >> Five >> Fifteen;
  return One + " " + Five + " " + Fifteen;
}

double Seconds(std::chrono::steady_clock::duration D) {
  return std::chrono::duration<double>(D).count();
}

} // namespace

int main(int Argc, char** Argv) {
  int Rounds = 9;
  bool Smoke = false;
  for (int I = 1; I < Argc; ++I) {
    if (std::strcmp(Argv[I], "--smoke") == 0) Smoke = true;
    if (std::strcmp(Argv[I], "--rounds") == 0 && I + 1 < Argc) Rounds = std::atoi(Argv[++I]);
  }
  if (Smoke) Rounds = 1;
  const char* Names[] = {"codes", "codes with a Swiss cross", "no code"};
  const std::string LoadBefore = LoadAverage();
  std::vector<std::string> Rows;
  for (int Group = 0; Group < 3; ++Group) {
    const std::vector<TPicture> All = Pictures(Group);
    int ZbarReads = 0, OurReads = 0;
    for (const TPicture& P : All) {
      if (!FindCodes(P.Grey, P.Width, P.Height).empty()) ++ZbarReads;
      const std::vector<TQrRead> Ours = ReadQrCodes(P.Grey, P.Width, P.Height);
      if (Ours.empty()) continue;
      if (Ours.size() != 1 || Ours[0].Segments.Bytes != P.Bytes || P.Bytes.empty()) {
        std::fprintf(stderr, "Marbeck's reader read other bytes (%s)\n", Names[Group]);
        return 2;
      }
      ++OurReads;
    }
    if (OurReads < ZbarReads) {
      std::fprintf(stderr, "Marbeck's reader read %d pictures, zbar %d (%s)\n", OurReads, ZbarReads,
                   Names[Group]);
      return 2;
    }
    std::vector<double> ZbarTimes, OurTimes;
    for (int Round = 0; Round < Rounds; ++Round) {
      auto Start = std::chrono::steady_clock::now();
      std::size_t Found = 0;
      for (const TPicture& P : All)
        Found += FindCodes(P.Grey, P.Width, P.Height).size();
      ZbarTimes.push_back(Seconds(std::chrono::steady_clock::now() - Start));
      Start = std::chrono::steady_clock::now();
      for (const TPicture& P : All)
        Found += ReadQrCodes(P.Grey, P.Width, P.Height).size();
      OurTimes.push_back(Seconds(std::chrono::steady_clock::now() - Start));
      if (Found == 0 && Group < 2) return 2; // keeps the calls from being optimised away
    }
    std::sort(ZbarTimes.begin(), ZbarTimes.end());
    std::sort(OurTimes.begin(), OurTimes.end());
    const double Zbar = ZbarTimes[ZbarTimes.size() / 2], Ours = OurTimes[OurTimes.size() / 2];
    char Row[256];
    std::snprintf(Row, sizeof Row, "| %s | %zu | %d | %d | %.1f ms | %.1f ms | %.2f |\n",
                  Names[Group], All.size(), ZbarReads, OurReads, Zbar * 1e3, Ours * 1e3,
                  Ours / Zbar);
    Rows.push_back(Row);
  }
  std::printf("load average before: %s, after: %s; %d alternating rounds (zbar, then Marbeck's "
              "reader, over the same pictures), the median round:\n",
              LoadBefore.c_str(), LoadAverage().c_str(), Rounds);
  std::printf("| pictures | count | zbar reads | Marbeck's reader reads | zbar | Marbeck's reader "
              "| ratio |\n|---|---:|---:|---:|---:|---:|---:|\n");
  for (const std::string& Row : Rows)
    std::fputs(Row.c_str(), stdout);
  return 0;
}
