#include "render/ReadBack.h"

#include "render/Grey.h"
#include "render/QrReader.h"
#include "render/Scan.h"

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

TReadBack ReadBack(const QImage& Picture, const std::string& Expected) {
  TReadBack Answer;
  if (Picture.isNull() || Picture.width() <= 0 || Picture.height() <= 0) return Answer;
  const std::vector<unsigned char> Grey = GreyPicture(Picture);
  const std::vector<TFoundCode> Found = FindCodes(Grey, Picture.width(), Picture.height());
  if (!Found.empty()) {
    Answer.Bytes = Found.front().Bytes;
    Answer.Result = Found.size() == 1 && Answer.Bytes == Expected ? TReadBackResult::Exact
                                                                  : TReadBackResult::OtherBytes;
  }
  const std::vector<TQrRead> Ours = ReadQrCodes(Grey, Picture.width(), Picture.height());
  if (Ours.size() == 1 && Ours.front().Segments.Bytes == Expected) {
    Answer.OursExact = true;
    Answer.Unused = UnusedErrorCorrection(Ours.front());
  }
  return Answer;
}

TMessage MarginMessage(double Unused) {
  const long long Percent = static_cast<long long>(std::floor(Unused * 100 + 1e-9));
  return Say(QT_TRANSLATE_NOOP("Messages", "%1 % of its error correction unused (grade %2)"),
             {PlainUtf8(std::to_string(Percent)),
              PlainUtf8(std::string(1, GradeLetter(GradeUnusedErrorCorrection(Unused))))});
}

TMessage ExactMessage(const TVerdict& Verdict) {
  if (!Verdict.Margin) return Say(QT_TRANSLATE_NOOP("Messages", "reads back exactly"));
  return Say(QT_TRANSLATE_NOOP("Messages", "reads back exactly, %1"), {Verdict.Margin});
}

TMessage ContrastReason(double Ratio) {
  // Cut, not rounded: a ratio just below 3 must not read "3.00 : 1". The small allowance keeps a
  // ratio that is 1.07 in decimal from showing as 1.06 after binary rounding.
  const long long Hundredths = static_cast<long long>(std::floor(Ratio * 100 + 1e-9));
  const long long Cents = Hundredths % 100;
  return Say(QT_TRANSLATE_NOOP("Messages", "contrast %1 : 1"),
             {PlainUtf8(std::to_string(Hundredths / 100) + "." + (Cents < 10 ? "0" : "") +
                        std::to_string(Cents))});
}

namespace {

// The finder colour's failure as a verdict, or nothing when it passes or is not set.
std::optional<TVerdict> FinderColourVerdict(const TCodeStyle& Style) {
  if (!Style.FinderColor) return std::nullopt;
  const TContrast Finder = ContrastOf(*Style.FinderColor, Style.Light);
  if (Finder.Ratio < MinimumContrast)
    return TVerdict{
        TVerdictKind::WeakFinderContrast,
        Say(QT_TRANSLATE_NOOP("Messages", "finder %1"), {ContrastReason(Finder.Ratio)})};
  if (Finder.Inverted)
    return TVerdict{TVerdictKind::InvertedFinder,
                    Say(QT_TRANSLATE_NOOP("Messages", "inverted finder colour"))};
  return std::nullopt;
}

} // namespace

TMessage FinderColourReason(const TCodeStyle& Style) {
  const std::optional<TVerdict> Finder = FinderColourVerdict(Style);
  return Finder ? Finder->Reason : TMessage();
}

TVerdict OutOfMemoryVerdict() {
  return TVerdict{TVerdictKind::OutOfMemory,
                  Say(QT_TRANSLATE_NOOP("Messages", "the check ran out of memory"))};
}

TVerdict Verify(const QImage& Picture, const std::string& Expected, const TCodeStyle& Style) {
  const TContrast Colours = ContrastOf(Style.Dark, Style.Light);
  if (Colours.Ratio < MinimumContrast)
    return TVerdict{TVerdictKind::WeakContrast, ContrastReason(Colours.Ratio)};
  if (Colours.Inverted)
    return TVerdict{TVerdictKind::Inverted, Say(QT_TRANSLATE_NOOP("Messages", "inverted colours"))};
  if (std::optional<TVerdict> Finder = FinderColourVerdict(Style)) return std::move(*Finder);
  const TReadBack Read = ReadBack(Picture, Expected);
  TVerdict Verdict;
  if (Read.OursExact) {
    Verdict.Unused = Read.Unused;
    Verdict.Margin = MarginMessage(Read.Unused);
  }
  switch (Read.Result) {
  case TReadBackResult::Exact:
    Verdict.Kind = TVerdictKind::Exact;
    return Verdict;
  case TReadBackResult::OtherBytes:
    Verdict.Kind = TVerdictKind::OtherBytes;
    Verdict.Reason = Say(QT_TRANSLATE_NOOP("Messages", "read back other bytes"));
    return Verdict;
  case TReadBackResult::NothingFound:
    break;
  }
  Verdict.Kind = TVerdictKind::NothingFound;
  Verdict.Reason =
      Read.OursExact ? Say(QT_TRANSLATE_NOOP("Messages",
                                             "zbar cannot read it; Marbeck's reader does, with %1"),
                           {Verdict.Margin})
                     : Say(QT_TRANSLATE_NOOP("Messages", "nothing found"));
  return Verdict;
}
