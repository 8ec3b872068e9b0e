/*
 * Keeps a flag for whether the clipboard has text, renewed on each change notice, and fetches the
 * text itself on a worker thread. Meanwhile the calling thread polls the worker, reports its
 * figures to the progress window and passes a cancel to the reader. The caller's string is written
 * only when the result is Fetched.
 */
#include "components/TClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPointer>
#include <future>
#include <optional>
#include <string>

#include "components/TBusyProgress.h"
#include "components/XSelectionReader.h"

TClipboard::TClipboard() : QObject(qApp) {
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TClipboard::Refresh);
  Refresh();
}

TClipboard& TClipboard::Instance() {
  // Goes null when qApp deletes its child, so a later call makes a new one.
  static QPointer<TClipboard> instance;
  if (!instance) instance = new TClipboard();
  return *instance;
}

void TClipboard::Refresh() {
  const QMimeData* data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
  hasText_ = data && data->hasText();
}

bool TClipboard::HasText() { return Instance().hasText_; }

TClipboard::Fetch TClipboard::Text(QString& text) {
  TBusyProgress* busy = TBusyProgress::Current();
  if (!busy || QGuiApplication::platformName() != QLatin1String("xcb") || QApplication::clipboard()->ownsClipboard()) {
    return Fetch::NotFetched;
  }
  XSelectionReader reader;
  auto fetch = [&reader]() -> std::optional<QString> {
    std::string bytes;
    if (reader.Read(nullptr, "CLIPBOARD", "UTF8_STRING", bytes) != XSelectionReader::Result::Done) return std::nullopt;
    if (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();  // some owners end the text with a NUL
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  };
  std::future<std::optional<QString>> result = std::async(std::launch::async, fetch);
  while (result.wait_for(TBusyProgress::kPumpInterval) != std::future_status::ready) {
    // The loop goes on after Cancel until the worker ends, since the worker still uses the local
    // reader.
    if (!busy->Step(reader.Received(), reader.Expected())) reader.Cancel();
  }
  std::optional<QString> fetched = result.get();
  // Tested first, so even a text that arrived in full is dropped after Esc.
  if (busy->Cancelled()) return Fetch::Cancelled;
  if (!fetched) return Fetch::NotFetched;
  text = std::move(*fetched);
  return Fetch::Fetched;
}
