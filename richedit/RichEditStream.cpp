#include "richedit/RichEditStream.h"

// Placeholder until the RTF engine is wired in: every stream reports failure, so nothing pretends to succeed.
void RichEditStream::StreamIn(QTextEdit&, TStreamFormat, TEditStream& stream) { stream.Error = 1; }

void RichEditStream::StreamOut(const QTextDocument&, TEditStream& stream) { stream.Error = 1; }
