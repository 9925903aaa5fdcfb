// Which encoding a code of each kind goes out in: the one rule the window's pages, the single-code
// commands and the batch share. Kept apart from Picture.h so that the window includes no more.
#pragma once

#include "encoder/Mode.h"
#include "payload/Kind.h"
#include "text/Message.h"

#include <string>

// The encoding a code of Kind goes out in, by the kind table's charset: plain text as Chosen; a
// record as RecordEncoding gives it, Auto giving UTF-8 beyond ASCII for the records of a UTF-8
// standard (vCard, MeCard, a text message, an iCalendar event); a payment record, which declares
// UTF-8 (charset 1), always in UTF-8.
TQRCodeEncoding KindEncoding(TKind Kind, TQRCodeEncoding Chosen, const std::u16string& Payload);

// Why the encoding Asked is not used for a code of Kind, or nothing: a kind whose record declares
// UTF-8 (the payment) goes out in UTF-8 whatever is asked; auto and plain UTF-8 need no word.
TMessage EncodingNotUsed(TKind Kind, TQRCodeEncoding Asked);
