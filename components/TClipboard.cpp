#include "components/TClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPointer>

TClipboard::TClipboard() : QObject(qApp) {
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TClipboard::Refresh);
  Refresh();
}

TClipboard& TClipboard::Instance() {
  static QPointer<TClipboard> instance;
  if (!instance) instance = new TClipboard();
  return *instance;
}

void TClipboard::Refresh() {
  const QMimeData* data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
  hasText_ = data && data->hasText();
}

bool TClipboard::HasText() { return Instance().hasText_; }
