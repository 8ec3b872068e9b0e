#include "richedit/RichEditStream.h"

#include <malloc.h>

#include <QFontMetricsF>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <string>
#include <vector>

#include "components/TBusyProgress.h"
#include "richedit/DocumentNotes.h"
#include "richedit/DocumentSink.h"
#include "richedit/DocumentWalker.h"
#include "richedit/OnDemandLayout.h"
#include "richedit/PlainTextBuilder.h"
#include "richedit/RowHeights.h"
#include "rtf/Reader.h"
#include "rtf/Writer.h"

namespace {

// Asks the callback for the next block; false (with Error set) when it fails or claims more than it was offered.
bool nextBlock(TEditStream& stream, std::vector<char>& buffer, std::size_t& transferred) {
  transferred = 0;
  if (!stream.Callback(buffer.data(), buffer.size(), transferred) || transferred > buffer.size()) {
    stream.Error = esCallbackFailed;
    return false;
  }
  return true;
}

bool handOut(TEditStream& stream, char* data, std::size_t size) {
  while (size > 0) {
    std::size_t transferred = 0;
    if (!stream.Callback(data, size, transferred) || transferred > size) {
      stream.Error = esCallbackFailed;
      return false;
    }
    if (transferred == 0) {
      stream.Error = esStalled;
      return false;
    }
    data += transferred;
    size -= transferred;
  }
  return true;
}

}  // namespace

void RichEditStream::StreamIn(QTextEdit& edit, TStreamFormat format, TEditStream& stream) {
  stream.Error = esOk;
  if (!stream.Callback) {
    stream.Error = esCallbackFailed;
    return;
  }
  std::unique_ptr<QTextDocument> document = newDocumentLike(*edit.document());
  const bool read = format == TStreamFormat::RichText ? readRtf(*document, stream) : readPlain(*document, stream);
  if (!read) return;
  document->setUndoRedoEnabled(edit.document()->isUndoRedoEnabled());
  document->setModified(false);
  // The window lives right before the document takes the shown one's place, a step that cannot be broken up.
  if (TBusyProgress* busy = TBusyProgress::Current(); busy && !busy->Breathe()) {
    stream.Error = esCallbackFailed;  // the user cancelled: the new document is dropped
    return;
  }
  ReplaceDocument(edit, std::move(document));
  RowHeights::show(*edit.document());
  // Reading leaves much freed room in the heap (the replaced document, blocks of text on their way in), which
  // the allocator keeps unless asked: a document just opened should cost what it holds.
  ::malloc_trim(0);
}

bool RichEditStream::readRtf(QTextDocument& document, TEditStream& stream) {
  DocumentSink sink(document);
  rtf::Reader reader(sink);
  std::vector<char> buffer(kBlockSize);
  for (;;) {
    std::size_t transferred = 0;
    if (!nextBlock(stream, buffer, transferred)) return false;
    if (transferred == 0) break;
    if (reader.feed(std::string_view(buffer.data(), transferred)) == rtf::Status::NotRtf) {
      stream.Error = esNotRtf;
      return false;
    }
  }
  if (reader.finish() != rtf::Status::Ok) {
    stream.Error = esNotRtf;
    return false;
  }
  sink.finish();
  return true;
}

bool RichEditStream::readPlain(QTextDocument& document, TEditStream& stream) {
  PlainTextBuilder builder(document);
  std::vector<char> buffer(kBlockSize);
  bool going = true;
  for (;;) {
    std::size_t transferred = 0;
    if (!nextBlock(stream, buffer, transferred)) return false;
    if (transferred == 0) break;
    going = builder.feed(std::string_view(buffer.data(), transferred));
    if (!going) break;
  }
  going = going && builder.finish();
  if (!going) stream.Error = esCallbackFailed;  // the user cancelled: the new document is dropped
  return going;
}

std::unique_ptr<QTextDocument> RichEditStream::newDocumentLike(const QTextDocument& model) {
  auto document = std::make_unique<QTextDocument>();
  document->setUndoRedoEnabled(false);
  document->setDefaultFont(model.defaultFont());
  document->setDefaultTextOption(model.defaultTextOption());
  document->setDocumentMargin(model.documentMargin());
  document->setIndentWidth(model.indentWidth());
  document->setUseDesignMetrics(model.useDesignMetrics());
  document->setDefaultStyleSheet(model.defaultStyleSheet());
  return document;
}

void RichEditStream::ReplaceDocument(QTextEdit& edit, std::unique_ptr<QTextDocument> document) {
  QTextDocument* old = edit.document();
  // The editor deletes a document it made itself; one that we gave it is ours to delete.
  const bool oldIsOurs = old->parent() == &edit;
  document->setParent(&edit);
  // The editor gives the document its width when it takes it: a width it had before (a copy of the shown one)
  // would have every paragraph's height estimated twice, once for nothing.
  document->setPageSize(QSizeF());
  OnDemandLayout::install(*document, &edit);
  // Set in a window without the vertical scroll bar, a document taller than it is laid out for the whole width,
  // then the bar shows and it is laid out again, narrower: for a long document twice the work of the open's last
  // step, with the window standing still. The bar it is sure to need is shown first.
  const Qt::ScrollBarPolicy policy = edit.verticalScrollBarPolicy();
  const bool tall = policy == Qt::ScrollBarAsNeeded && !edit.verticalScrollBar()->isVisible() &&
                    document->blockCount() * QFontMetricsF(document->defaultFont()).lineSpacing() > edit.viewport()->height();
  if (tall) edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Before the document is set, which lays it out: a note mark laid out before its handler came has no width,
  // and a line of marks stays shorter than its text (its selection ended short of the line's end).
  DocumentNotes::show(*document);
  edit.setDocument(document.release());
  if (tall) edit.setVerticalScrollBarPolicy(policy);
  if (oldIsOurs) delete old;
}

void RichEditStream::StreamOut(const QTextDocument& document, TEditStream& stream) {
  stream.Error = esOk;
  if (!stream.Callback) {
    stream.Error = esCallbackFailed;
    return;
  }
  rtf::Writer writer;
  DocumentWalker(document, writer).walk();
  std::vector<char> buffer(kBlockSize);
  while (const std::size_t n = writer.read(buffer.data(), buffer.size()))
    if (!handOut(stream, buffer.data(), n)) return;
}
