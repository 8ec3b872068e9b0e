#pragma once

#include <QString>
#include <QTextCharFormat>

class QTextDocumentFragment;

// Text that the document keeps but does not lay out as text: hidden text (\v), kept in an object character of
// its own that takes no room and draws nothing, with the text and its formatting in the character's format.
// The object character stands where the hidden text stood, so saving writes it back in place.
class TextObjects {
 public:
  enum ObjectType { kHiddenText = QTextFormat::UserObject + 0x13 };
  enum Property { kHiddenTextValue = QTextFormat::UserProperty + 0x1300 };

  // The format of an object character holding `text`, formatted as `format`.
  static QTextCharFormat hidden(const QString& text, const QTextCharFormat& format);
  static bool isHidden(const QTextCharFormat& format) { return format.objectType() == kHiddenText; }
  static QString hiddenText(const QTextCharFormat& format) { return format.stringProperty(kHiddenTextValue); }

  // `fragment` as the reader sees it: without hidden text, for the plain text and HTML of a copy. Notes' marks
  // are left out too: their numbers belong to the whole document.
  static QTextDocumentFragment shown(const QTextDocumentFragment& fragment);
};
