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

TMessage EncodingNotUsed(TKind Kind, TQRCodeEncoding Asked) {
  if (KindInfo(Kind).Charset != TKindCharset::Utf8 || Asked == qrAuto || Asked == qrUTF8NoBOM)
    return {};
  return Say(QT_TRANSLATE_NOOP("Messages",
                               "a %1 code is always UTF-8, as its record declares: the encoding "
                               "asked for is not used"),
             {KindCaption(Kind)});
}
