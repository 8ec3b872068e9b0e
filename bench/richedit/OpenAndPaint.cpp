// Opens a file into a shown QTextEdit through RichEditStream and paints it once, then prints
// "<ms of stream-in> <ms of the first paint after it> <ms to lay out the rest> <peak RSS in KiB>": the editor
// lays out only what it shows at first and the rest later, so the last two tell the cost of having it all open;
// then "<bytes of the text as UTF-8>", what the memory is measured against.
// Usage: bench_richedit_open rtf|txt <file>
#include <sys/resource.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextEdit>
#include <cstdio>

#include "richedit/RichEditStream.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s rtf|txt <file>\n", argv[0]);
    return 2;
  }
  const TStreamFormat format = QByteArray(argv[1]) == "txt" ? TStreamFormat::PlainText : TStreamFormat::RichText;
  QTextEdit edit;
  edit.resize(1000, 700);
  edit.show();
  app.processEvents();

  QElapsedTimer timer;
  timer.start();
  QFile file(QString::fromLocal8Bit(argv[2]));
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot open %s\n", argv[2]);
    return 1;
  }
  TEditStream stream;
  stream.Callback = [&](char* buffer, std::size_t size, std::size_t& transferred) {
    const qint64 n = file.read(buffer, static_cast<qint64>(size));
    transferred = n > 0 ? static_cast<std::size_t>(n) : 0;
    return n >= 0;
  };
  RichEditStream::StreamIn(edit, format, stream);
  if (stream.Error) {
    std::fprintf(stderr, "stream-in failed: %d\n", stream.Error);
    return 1;
  }
  const qint64 streamed = timer.restart();
  edit.viewport()->repaint();
  const qint64 painted = timer.restart();
  const QSizeF size = edit.document()->documentLayout()->documentSize();
  const qint64 laidOut = timer.elapsed();
  if (size.height() <= 0) return 1;

  rusage usage{};  // before the text is copied out for its size
  getrusage(RUSAGE_SELF, &usage);
  const qsizetype textBytes = edit.document()->toRawText().toUtf8().size();
  std::printf("%lld %lld %lld %ld %lld\n", static_cast<long long>(streamed), static_cast<long long>(painted),
              static_cast<long long>(laidOut), usage.ru_maxrss, static_cast<long long>(textBytes));
  return 0;
}
