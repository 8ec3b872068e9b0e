#include "richedit/SelectionMimeData.h"

#include <utility>

#include "richedit/RichClipboard.h"
#include "richedit/TextObjects.h"

SelectionMimeData::SelectionMimeData(Source source) : source_(std::move(source)) {}

QStringList SelectionMimeData::formats() const {
  QStringList formats{QStringLiteral("text/plain"), QStringLiteral("text/html")};
  formats += RichClipboard::rtfFormats();
  return formats;
}

bool SelectionMimeData::hasFormat(const QString& mimeType) const { return formats().contains(mimeType); }

QVariant SelectionMimeData::retrieveData(const QString& mimeType, QMetaType) const {
  if (mimeType == QLatin1String("text/plain")) {
    // Pictures have no text: the character that stands for one in the document is no character of the copy.
    if (!text_) text_ = shown().toPlainText().remove(QChar::ObjectReplacementCharacter);
    return *text_;
  }
  if (mimeType == QLatin1String("text/html")) {
    if (!html_) html_ = shown().toHtml();
    return *html_;
  }
  if (RichClipboard::rtfFormats().contains(mimeType)) return rtf();
  return {};
}

// Hidden text goes with the RTF only, as hidden text; the plain text and HTML have what the reader sees.
const QTextDocumentFragment& SelectionMimeData::shown() const {
  if (!shown_) shown_ = TextObjects::shown(source_.selection);
  return *shown_;
}

QByteArray SelectionMimeData::rtf() const {
  if (!rtf_) rtf_ = RichClipboard::selectionRtf(source_);
  return *rtf_;
}
