#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTextFormat>
#include <optional>

class QTextCharFormat;

// The fields of the text document: a run of a field's result carries, on its format, the fields it lies in
// (outermost first), each by a number of its own and its instruction as RTF, so that the field is written back
// around all of its result, once. A HYPERLINK field's result is also a Qt anchor with its target, shown as a
// link (underlined and in the link colour where the document does not say otherwise) with the target as its
// tool tip. Nothing here opens, fetches or carries out a field.
class DocumentFields {
 public:
  struct Field {
    int id = 0;
    QByteArray rtf;
    QString instruction;
  };

  static void apply(QTextCharFormat& format, const QList<Field>& fields);
  static QList<int> ids(const QTextFormat& format);
  static QList<QByteArray> instructions(const QTextFormat& format);
  // The same fields under other numbers, their instructions' RTF given in another form.
  static void renumber(QTextFormat& format, const QList<int>& ids, const QList<QByteArray>& instructions);
  // The format as the document had it, without the link look that apply() added.
  static QTextCharFormat withoutLinkLook(const QTextCharFormat& format);
  // The target of a HYPERLINK instruction: its address, with "#" and the place for \l; nothing for others.
  static std::optional<QString> linkTarget(const QString& instruction);

 private:
  static constexpr int kIdsProperty = QTextFormat::UserProperty + 0x5311;
  static constexpr int kRtfProperty = QTextFormat::UserProperty + 0x5312;
  static constexpr int kLinkLookProperty = QTextFormat::UserProperty + 0x5313;
  enum LinkLook { AddedUnderline = 1, AddedColor = 2, UnderlineWasSet = 4 };
};
