#pragma once

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QMap>
#include <QMimeData>
#include <QString>
#include <QTextBlockFormat>
#include <QTextDocumentFragment>
#include <QVariant>
#include <map>
#include <optional>

#include "rtf/Format.h"

// A copied selection that makes each of its forms (plain text, HTML, RTF) only when a program asks for it. Qt
// copies every selection made with the mouse or the keys for the X11 primary selection as well as for Copy; made
// at once, the forms of a selection of the whole of a large document cost seconds at every such step. What the
// forms need of the document (its pictures, its default font and document-wide RTF) is taken at the copy, so
// they show the selection as it was whatever happens to the document later.
class SelectionMimeData : public QMimeData {
  Q_OBJECT

 public:
  struct Source {
    QTextDocumentFragment selection;
    QFont defaultFont;
    QMap<QString, QVariant> pictures;  // the images of the selection's pictures, by resource name
    QList<QByteArray> documentItems;   // the document's own RTF, such as its list table
    // The first paragraph's format, when the selection takes that paragraph from its start through its mark: Qt's
    // fragment leaves it out (a list item's it keeps in a paragraph of its own).
    std::optional<QTextBlockFormat> firstBlockFormat;
    std::optional<std::map<int, rtf::Font>> fonts;  // the font table the kept RTF names (RichTextFormat)
    std::optional<std::vector<std::optional<rtf::Color>>> colors;  // and its colour table
    std::optional<rtf::Font> rtfDefaultFont;         // the file's default font, that of text without a font of its own
    // Set when the selection starts at a list item's start, where Qt's fragment puts an empty paragraph before
    // the item: whether the selection takes the item through its mark (then it is copied as an item).
    std::optional<bool> wholeFirstItem;
    // The selection ends at a paragraph's start: Qt's fragment ends in an empty paragraph of that one's format.
    bool endsAtParagraphStart = false;
  };

  explicit SelectionMimeData(Source source);

  QStringList formats() const override;
  bool hasFormat(const QString& mimeType) const override;

 protected:
  QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

 private:
  const QTextDocumentFragment& shown() const;
  QByteArray rtf() const;

  Source source_;
  mutable std::optional<QTextDocumentFragment> shown_;
  mutable std::optional<QString> text_;
  mutable std::optional<QString> html_;
  mutable std::optional<QByteArray> rtf_;
};
