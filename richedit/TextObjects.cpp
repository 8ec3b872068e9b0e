/*
 * Hidden text travels as data in the format of an object character, not as characters of the
 * document. To leave it out of a copy, shown works on a scratch document, so the source fragment
 * stays unchanged.
 */
#include "richedit/TextObjects.h"

#include "richedit/DocumentNotes.h"

#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

QTextCharFormat TextObjects::hidden(const QString& text, const QTextCharFormat& format) {
  QTextCharFormat object = format;
  object.setObjectType(kHiddenText);
  object.setProperty(kHiddenTextValue, text);
  return object;
}

QTextDocumentFragment TextObjects::shown(const QTextDocumentFragment& fragment) {
  QTextDocument document;
  QTextCursor cursor(&document);
  cursor.insertFragment(fragment);
  // The runs are gathered before anything is removed, since an edit would upset the iterators
  // walking the blocks.
  QList<std::pair<int, int>> spans;  // position and length of each hidden run
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
      if (isHidden(it.fragment().charFormat()) || DocumentNotes::isNote(it.fragment().charFormat()))
        spans.append({it.fragment().position(), it.fragment().length()});
  // From the end, so that removing a run moves none of those still to remove.
  for (auto span = spans.crbegin(); span != spans.crend(); ++span) {
    cursor.setPosition(span->first);
    cursor.setPosition(span->first + span->second, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
  }
  // The returned fragment holds its own copy of the content, so it outlives the local document.
  return QTextDocumentFragment(&document);
}
