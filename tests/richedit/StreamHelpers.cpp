/*
 * Feeds byte arrays to RichEditStream and collects what it writes, and turns documents into text
 * that tests can compare. The callbacks of streamIn() and streamOut() keep their progress in local
 * variables, so nothing is shared between calls. A small `block` makes the reader or writer stop
 * and go on in the middle of a word. describe() puts each block on a line of its own with the
 * formats spelled out by the helpers above it, while plainText() leaves out formats and pictures.
 */
#include "StreamHelpers.h"

#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <cstring>

#include "richedit/RichEditStream.h"

namespace {

// An unset brush and an explicit NoBrush both give "-", as neither paints anything. The colour is
// named as #rrggbb, without its alpha.
QString brush(const QTextCharFormat& f, QTextFormat::Property p) {
  if (!f.hasProperty(p) || f.brushProperty(p).style() == Qt::NoBrush) return "-";
  return f.brushProperty(p).color().name();
}

// Size and weight that are not set come from `font`, so a document that states the default and one
// that leaves it out read the same. Families are not filled in this way and stay blank when unset.
// A red 12 pt Arial run of weight 700 gives "{Arial 12pt w700 fg#ff0000 bg- va0}".
QString describeChars(const QTextCharFormat& f, const QFont& font) {
  QStringList families = f.fontFamilies().toStringList();
  if (families.isEmpty() && f.hasProperty(QTextFormat::FontFamily)) families << f.stringProperty(QTextFormat::FontFamily);
  const double size = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : font.pointSizeF();
  const int weight = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() : font.weight();
  return QStringLiteral("{%1 %2pt w%3%4%5%6 fg%7 bg%8 va%9}")
      .arg(families.join(','))
      .arg(size)
      .arg(weight)
      .arg(f.fontItalic() ? " i" : "")
      .arg(f.fontUnderline() ? " u" : "")
      .arg(f.fontStrikeOut() ? " s" : "")
      .arg(brush(f, QTextFormat::ForegroundBrush), brush(f, QTextFormat::BackgroundBrush))
      .arg(f.verticalAlignment());
}

QString describeBlock(const QTextBlockFormat& f) {
  // The mask drops vertical flags: left gives a1, right a2, centred a4 and justified a8. An unset
  // alignment reads as left.
  return QStringLiteral("[a%1 l%2 r%3 fi%4 sb%5 sa%6]")
      .arg(int(f.alignment() & Qt::AlignHorizontal_Mask))
      .arg(f.leftMargin())
      .arg(f.rightMargin())
      .arg(f.textIndent())
      .arg(f.topMargin())
      .arg(f.bottomMargin());
}

QString describeImage(const QTextImageFormat& f, const QTextDocument& document) {
  const QImage image = document.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
  // A name without a resource gives a null image, shown as "of 0x0 none". Otherwise the top left
  // pixel stands for the whole, which is enough for pictures of one colour.
  const QString pixel = image.isNull() ? "none" : image.pixelColor(0, 0).name();
  return QStringLiteral("<image %1x%2 of %3x%4 %5>")
      .arg(f.width())
      .arg(f.height())
      .arg(image.width())
      .arg(image.height())
      .arg(pixel);
}

// A block's length counts its closing separator, so position + length - 1 is the place just after
// its text: "two" starting at 10 has length 4 and ends at 13. Only the last paragraph of a cell
// ends where the cell does; outside tables the result is false.
bool endsTableCell(const QTextBlock& block) {
  const QTextCursor cursor(block);
  const auto* table = qobject_cast<QTextTable*>(cursor.currentFrame());
  return table && table->cellAt(cursor).lastPosition() == block.position() + block.length() - 1;
}

}  // namespace

int StreamHelpers::streamIn(QTextEdit& edit, TStreamFormat format, const QByteArray& bytes, std::size_t block) {
  qsizetype offset = 0;
  TEditStream stream;
  stream.Callback = [&](char* buffer, std::size_t size, std::size_t& transferred) {
    // The least of the room in the buffer, the block limit and what is left. Ten bytes in blocks
    // of 4 go as 4, 4, 2 and then 0; that 0, still with true returned, is the only sign of the
    // end.
    transferred = std::min({size, block, static_cast<std::size_t>(bytes.size() - offset)});
    std::memcpy(buffer, bytes.constData() + offset, transferred);
    offset += static_cast<qsizetype>(transferred);
    return true;
  };
  RichEditStream::StreamIn(edit, format, stream);
  return stream.Error;
}

QByteArray StreamHelpers::streamOut(const QTextDocument& document, std::size_t block, int* error) {
  QByteArray out;
  TEditStream stream;
  stream.Callback = [&](char* buffer, std::size_t size, std::size_t& transferred) {
    // When less is taken than offered, the writer has to offer the rest again, or it is missing
    // from `out`.
    transferred = std::min(size, block);
    out.append(buffer, static_cast<qsizetype>(transferred));
    return true;
  };
  RichEditStream::StreamOut(document, stream);
  if (error) *error = stream.Error;
  return out;
}

QByteArray StreamHelpers::readFile(const QString& path) {
  QFile file(path);
  // A file that cannot be opened gives the same result as an empty one, so callers have to tell
  // the two apart themselves.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

QString StreamHelpers::describe(const QTextDocument& document) {
  QString out;
  const QFont font = document.defaultFont();
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const QTextCursor cursor(block);
    // Outside a table the current frame is not a QTextTable, so the cast gives null and the line
    // gets no cell prefix.
    if (const auto* table = qobject_cast<QTextTable*>(cursor.currentFrame())) {
      const QTextTableCell cell = table->cellAt(cursor);
      out += QStringLiteral("cell(%1,%2 of %3x%4)").arg(cell.row()).arg(cell.column()).arg(table->rows()).arg(
          table->columns());
    }
    out += describeBlock(block.blockFormat());
    // RTF ends a cell's last paragraph with \cell, which carries no paragraph-mark format of its own.
    if (!endsTableCell(block)) out += " mark" + describeChars(block.charFormat(), font);
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (fragment.charFormat().isImageFormat()) {
        out += describeImage(fragment.charFormat().toImageFormat(), document);
        continue;
      }
      QString text = fragment.text();
      text.replace(QChar::LineSeparator, QStringLiteral("<LS>"));
      out += " '" + text + "'" + describeChars(fragment.charFormat(), font);
    }
    out += '\n';
  }
  return out;
}

QString StreamHelpers::plainText(const QTextDocument& document) {
  QString out;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    QString text = block.text();
    text.replace(QChar::LineSeparator, u'\n');
    // Qt keeps a picture in the text as this character, which would otherwise show up in the
    // comparison.
    text.remove(QChar::ObjectReplacementCharacter);
    out += text + '\n';
  }
  return out;
}
