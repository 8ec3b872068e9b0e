/*
 * Keeps RTF fragments in two places, as dynamic properties of the document and as user properties
 * of text formats, and reads them back from there. It has no state of its own, so what is kept
 * lives and goes with the document or the format.
 */
#include "richedit/KeptRtf.h"

#include <QTextDocument>
#include <QTextFormat>
#include <QVariant>

namespace {
constexpr char kDocumentItems[] = "rtfKeptItems";
constexpr char kTrailing[] = "rtfKeptTrailing";
}  // namespace

QList<QByteArray> KeptRtf::documentItems(const QTextDocument& document) {
  return document.property(kDocumentItems).value<QList<QByteArray>>();
}

QByteArray KeptRtf::trailing(const QTextDocument& document) { return document.property(kTrailing).toByteArray(); }

void KeptRtf::setDocumentItems(QTextDocument& document, const QList<QByteArray>& items, const QByteArray& trailing) {
  // Setting an invalid QVariant removes a dynamic property, so an empty list leaves nothing behind
  // and reads back as an empty list.
  document.setProperty(kDocumentItems, items.isEmpty() ? QVariant() : QVariant::fromValue(items));
  document.setProperty(kTrailing, trailing.isEmpty() ? QVariant() : QVariant(trailing));
}

void KeptRtf::clear(QTextDocument& document) { setDocumentItems(document, {}, {}); }

void KeptRtf::attach(QTextFormat& format, const Item& item) {
  format.setProperty(kRtfProperty, item.rtf);
  format.setProperty(kIdProperty, item.id);
}

void KeptRtf::detach(QTextFormat& format) {
  format.clearProperty(kRtfProperty);
  format.clearProperty(kIdProperty);
}

std::optional<KeptRtf::Item> KeptRtf::of(const QTextFormat& format) {
  // The number alone decides whether there is an item: one with empty RTF still counts.
  if (!format.hasProperty(kIdProperty)) return std::nullopt;
  return Item{format.intProperty(kIdProperty), format.property(kRtfProperty).toByteArray()};
}
