#pragma once

#include <QByteArray>
#include <QTextEdit>
#include <algorithm>
#include <cstring>

#include "richedit/RichEditStream.h"

// Reads `bytes` into the editor as the program's Open does, through a stream callback; a failure ends the run.
inline void benchStreamIn(QTextEdit& edit, TStreamFormat format, const QByteArray& bytes) {
  qsizetype offset = 0;
  TEditStream stream;
  stream.Callback = [&](char* buffer, std::size_t size, std::size_t& transferred) {
    transferred = std::min<std::size_t>(size, static_cast<std::size_t>(bytes.size() - offset));
    std::memcpy(buffer, bytes.constData() + offset, transferred);
    offset += static_cast<qsizetype>(transferred);
    return true;
  };
  RichEditStream::StreamIn(edit, format, stream);
  if (stream.Error) qFatal("stream-in failed: %d", stream.Error);
}
