// marbeck_reader_bench: Marbeck's own QR reader (render/QrReader.h) against zbar on the same grey
// pictures: qrcodegen's codes of versions 1 to 40 at every level, 2 to 8 pixels a module, some
// turned. The goal: at most twice zbar's time. Each round times zbar over every picture, then our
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

TPicture Draw(const qrcodegen::QrCode& Code, int Scale, double Angle, std::string Bytes) {
  const int Side = (Code.getSize() + 8) * Scale;
  QImage Image(Side, Side, QImage::Format_RGB32);
  Image.fill(Qt::white);
  {
    QPainter Painter(&Image);
    for (int Y = 0; Y < Code.getSize(); ++Y)
      for (int X = 0; X < Code.getSize(); ++X)
        if (Code.getModule(X, Y))
          Painter.fillRect((X + 4) * Scale, (Y + 4) * Scale, Scale, Scale, Qt::black);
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

std::vector<TPicture> Pictures() {
  std::mt19937 Random(40);
  const qrcodegen::QrCode::Ecc Levels[] = {
      qrcodegen::QrCode::Ecc::LOW, qrcodegen::QrCode::Ecc::MEDIUM, qrcodegen::QrCode::Ecc::QUARTILE,
      qrcodegen::QrCode::Ecc::HIGH};
  std::vector<TPicture> All;
  for (int Version = 1; Version <= 40; Version += 3) {
    std::string Bytes;
    for (int I = 0; I < 8 + Version * 5; ++I)
      Bytes += static_cast<char>('a' + Random() % 26);
    const qrcodegen::QrCode Code = qrcodegen::QrCode::encodeSegments(
        {qrcodegen::QrSegment::makeBytes(std::vector<std::uint8_t>(Bytes.begin(), Bytes.end()))},
        Levels[Version % 4], Version, 40, -1, false);
    All.push_back(Draw(Code, 2 + Version % 7, Version % 2 ? 0 : 17.0 * Version, Bytes));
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
  const std::vector<TPicture> All = Pictures();
  int ZbarReads = 0, OurReads = 0;
  for (const TPicture& P : All) {
    if (!FindCodes(P.Grey, P.Width, P.Height).empty()) ++ZbarReads;
    const std::vector<TQrRead> Ours = ReadQrCodes(P.Grey, P.Width, P.Height);
    if (Ours.empty()) continue;
    if (Ours.size() != 1 || Ours[0].Segments.Bytes != P.Bytes) {
      std::fprintf(stderr, "Marbeck's reader read other bytes\n");
      return 2;
    }
    ++OurReads;
  }
  if (OurReads < ZbarReads) {
    std::fprintf(stderr, "Marbeck's reader read %d pictures, zbar %d\n", OurReads, ZbarReads);
    return 2;
  }
  const std::string LoadBefore = LoadAverage();
  std::vector<double> ZbarTimes, OurTimes;
  for (int Round = 0; Round < Rounds; ++Round) {
    auto Start = std::chrono::steady_clock::now();
    for (const TPicture& P : All)
      if (FindCodes(P.Grey, P.Width, P.Height).empty()) std::fputs("", stdout);
    ZbarTimes.push_back(Seconds(std::chrono::steady_clock::now() - Start));
    Start = std::chrono::steady_clock::now();
    for (const TPicture& P : All)
      if (ReadQrCodes(P.Grey, P.Width, P.Height).empty()) std::fputs("", stdout);
    OurTimes.push_back(Seconds(std::chrono::steady_clock::now() - Start));
  }
  std::sort(ZbarTimes.begin(), ZbarTimes.end());
  std::sort(OurTimes.begin(), OurTimes.end());
  const double Zbar = ZbarTimes[ZbarTimes.size() / 2], Ours = OurTimes[OurTimes.size() / 2];
  std::printf("%zu pictures (versions 1 to 40, 2 to 8 pixels a module, half of them turned); "
              "zbar reads %d, Marbeck's reader %d\n",
              All.size(), ZbarReads, OurReads);
  std::printf("load average before: %s, after: %s; %d alternating rounds, median round:\n",
              LoadBefore.c_str(), LoadAverage().c_str(), Rounds);
  std::printf("| reader | all pictures | a picture | against zbar |\n|---|---|---|---|\n");
  std::printf("| zbar | %.1f ms | %.2f ms | 1.00 |\n", Zbar * 1e3, Zbar * 1e3 / All.size());
  std::printf("| Marbeck's reader | %.1f ms | %.2f ms | %.2f |\n", Ours * 1e3,
              Ours * 1e3 / All.size(), Ours / Zbar);
  return 0;
}
