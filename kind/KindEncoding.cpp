#include "kind/KindEncoding.h"

#include "render/Code.h"

TQRCodeEncoding KindEncoding(TKind Kind, TQRCodeEncoding Chosen, const std::u16string& Payload) {
  switch (KindInfo(Kind).Charset) {
  case TKindCharset::Chosen:
    return Chosen;
  case TKindCharset::Utf8:
    return qrUTF8NoBOM;
  case TKindCharset::Record:
    return RecordEncoding(Chosen, Payload, false);
  case TKindCharset::RecordUtf8:
    return RecordEncoding(Chosen, Payload, true);
  }
  return Chosen;
}
