#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTextCharFormat>
#include <QTextObjectInterface>
#include <optional>
#include <vector>

#include "rtf/Sink.h"

class QAbstractTextDocumentLayout;
class QTextDocument;

// Foot- and endnotes in the text document. A note is an object character where its mark stands, drawn as its
// mark raised and small (the next number of its kind, or the note's own mark); the character's format holds the
// mark's formatting and the note: its RTF, to be written back as it came, its text, shown as the mark's tool
// tip, its kind and numbering. Deleting the mark deletes the note; undo brings both back.
class DocumentNotes : public QObject, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)

 public:
  enum ObjectType { kNote = QTextFormat::UserObject + 0x14 };

  struct Note {
    QByteArray rtf;
    QString text;
    QString mark;  // the note's own mark; empty for the automatic number
    bool endnote = false;
    rtf::NoteNumbering numbering;
  };

  // The format of the object character of `note`, its mark formatted as `markFormat`.
  static QTextCharFormat format(const Note& note, const QTextCharFormat& markFormat);
  static bool isNote(const QTextFormat& format) { return format.objectType() == kNote; }
  static std::optional<Note> of(const QTextFormat& format);
  // The note's RTF given in another form, the note the same (its fonts by other numbers).
  static void setRtf(QTextFormat& format, const QByteArray& rtf);
  // The format is a mark's, or taken from one (the cursor's, beside a mark).
  static bool carriesNote(const QTextFormat& format);
  // `format` without the note: for text typed right after or before a mark.
  static QTextCharFormat withoutNote(const QTextCharFormat& format);
  // What the mark at `position` shows.
  static QString label(QTextDocument& document, int position, const QTextFormat& format);

  // Makes `document`'s layout (or `layout`, one being made for it) draw its notes; for each document that a window
  // shows, and again for each layout it gets.
  static void show(QTextDocument& document);
  static void show(QTextDocument& document, QAbstractTextDocumentLayout& layout);

  QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
  void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                  const QTextFormat& format) override;

 private:
  explicit DocumentNotes(QTextDocument& document);
  // The automatic marks' positions, found at the first layout; the blocks after a change in their number are
  // laid out again, since their marks' numbers moved.
  void find();
  void changed(int position, int removed, int added);
  void layOutAgainFrom(int position);
  int indexOf(int position, bool endnote);

  QTextDocument& document_;
  bool stale_ = true;
  bool found_ = false;  // the marks have been found once: the layout so far knows their numbers
  std::vector<int> footnotes_, endnotes_;  // positions of the automatic marks, in order
};
