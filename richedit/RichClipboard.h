#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTextListFormat>
#include <climits>
#include <optional>

#include "richedit/SelectionMimeData.h"

class QMimeData;
class QTextCursor;
class QTextDocumentFragment;
class QTextDocument;
class QTextList;

// What the rich-text control puts on the clipboard and takes from it. A copy offers the selection as RTF from
// our own writer (under both of its usual names), as HTML and as plain text, each made when a program asks for
// it; a paste takes RTF first, read by our own reader.
class RichClipboard {
 public:
  // The names under which other programs offer and look for RTF.
  static const QStringList& rtfFormats();

  // The selection of `document` in every form, its pictures included; each form is made when it is asked for.
  // `from` and `to` bound the part of the document where the selection's pictures are.
  static QMimeData* mimeData(const QTextDocumentFragment& selection, const QTextDocument& document, int from = 0,
                             int to = INT_MAX);
  // The RTF of a copied selection, or an empty array when the writer failed.
  static QByteArray selectionRtf(const SelectionMimeData::Source& source);
  // The RTF that `source` offers, or an empty array.
  static QByteArray rtf(const QMimeData& source);
  // Reads `rtf` and puts its content at the cursor, replacing the selection, as one step to undo. False, with
  // the document untouched, when it is no RTF.
  static bool insertRtf(QTextCursor& cursor, const QByteArray& rtf);

 private:
  static QByteArray writeRtf(const QTextDocument& document);
  static void copyPictures(QTextDocument& to, const QTextDocument& from, bool renamed);
  static void dropEmptyFirstParagraph(QTextDocument& copy, bool keepItem);
  static void putInList(QTextCursor& cursor, QTextList* list, const std::optional<QTextListFormat>& format);
};
