#pragma once

#include <QByteArray>
#include <QList>
#include <QTextFormat>
#include <optional>

class QTextDocument;

// The RTF that the document model does not carry, as the text document holds it until it is written again.
//
// Document items (page and section properties, headers and footers, document information...) and the items
// after the last paragraph are properties of the document. An item inside the text travels with the run that
// follows it, as a property of the run's format, or, at a paragraph's end, with the paragraph's format. Each
// such item has a number of its own, so that a run that editing splits, or a paragraph whose format a new
// paragraph copies, writes it only once: where it first comes in the document.
class KeptRtf {
 public:
  struct Item {
    int id = 0;
    QByteArray rtf;
  };

  static QList<QByteArray> documentItems(const QTextDocument& document);
  static QByteArray trailing(const QTextDocument& document);
  static void setDocumentItems(QTextDocument& document, const QList<QByteArray>& items, const QByteArray& trailing);
  // Drops what the document keeps (New empties the document it had).
  static void clear(QTextDocument& document);

  // On a run's format or a paragraph's.
  static void attach(QTextFormat& format, const Item& item);
  static void detach(QTextFormat& format);
  static std::optional<Item> of(const QTextFormat& format);

 private:
  static constexpr int kRtfProperty = QTextFormat::UserProperty + 0x5301;
  static constexpr int kIdProperty = QTextFormat::UserProperty + 0x5302;
};
