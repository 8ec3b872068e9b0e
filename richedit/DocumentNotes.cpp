#include "richedit/DocumentNotes.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <climits>

namespace {

enum Property {
  kRtf = QTextFormat::UserProperty + 0x1400,
  kText,
  kMark,
  kEndnote,
  kStart,
  kStyle,
};

// Marks show at two thirds of their text's size, as raised text does.
QFont markFont(const QTextFormat& format) {
  QFont font = format.toCharFormat().font();
  if (font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF() * 2 / 3);
  else if (font.pixelSize() > 0) font.setPixelSize(std::max(1, font.pixelSize() * 2 / 3));
  return font;
}

}  // namespace

QTextCharFormat DocumentNotes::format(const Note& note, const QTextCharFormat& markFormat) {
  QTextCharFormat format = markFormat;
  format.setObjectType(kNote);
  format.setProperty(kRtf, note.rtf);
  format.setProperty(kText, note.text);
  if (!note.mark.isEmpty()) format.setProperty(kMark, note.mark);
  format.setProperty(kEndnote, note.endnote);
  format.setProperty(kStart, note.numbering.start);
  format.setProperty(kStyle, static_cast<int>(note.numbering.style));
  format.setToolTip(note.text.trimmed());
  return format;
}

std::optional<DocumentNotes::Note> DocumentNotes::of(const QTextFormat& format) {
  if (!isNote(format)) return std::nullopt;
  Note note;
  note.rtf = format.property(kRtf).toByteArray();
  note.text = format.stringProperty(kText);
  note.mark = format.stringProperty(kMark);
  note.endnote = format.boolProperty(kEndnote);
  note.numbering.start = format.intProperty(kStart);
  note.numbering.style = static_cast<rtf::NoteNumbering::Style>(format.intProperty(kStyle));
  return note;
}

void DocumentNotes::setRtf(QTextFormat& format, const QByteArray& rtf) { format.setProperty(kRtf, rtf); }

bool DocumentNotes::carriesNote(const QTextFormat& format) { return format.hasProperty(kRtf); }

QTextCharFormat DocumentNotes::withoutNote(const QTextCharFormat& format) {
  QTextCharFormat out = format;
  for (const int property : {int(QTextFormat::ObjectType), int(kRtf), int(kText), int(kMark), int(kEndnote),
                             int(kStart), int(kStyle), int(QTextFormat::TextToolTip), int(QTextFormat::TextVerticalAlignment)})
    out.clearProperty(property);
  return out;
}

void DocumentNotes::show(QTextDocument& document) { show(document, *document.documentLayout()); }

void DocumentNotes::show(QTextDocument& document, QAbstractTextDocumentLayout& layout) {
  if (layout.handlerForObject(kNote)) return;
  // One per document, whichever layout draws it.
  DocumentNotes* notes = document.findChild<DocumentNotes*>(QString(), Qt::FindDirectChildrenOnly);
  if (!notes) notes = new DocumentNotes(document);
  notes->stale_ = true;
  notes->found_ = false;  // the new layout lays out afresh
  layout.registerHandler(kNote, notes);
}

DocumentNotes::DocumentNotes(QTextDocument& document) : QObject(&document), document_(document) {
  connect(&document, &QTextDocument::contentsChange, this, &DocumentNotes::changed);
}

// The marks' positions are mended where the change was: those in the changed range go, those after it move, and
// the changed text is looked through for marks that came with it. Only the first layout looks through the whole
// document.
void DocumentNotes::changed(int position, int removed, int added) {
  if (stale_) return;
  int renumbered = 0;  // marks that came less those that went
  for (std::vector<int>* marks : {&footnotes_, &endnotes_}) {
    const auto first = std::lower_bound(marks->begin(), marks->end(), position);
    const auto last = std::lower_bound(first, marks->end(), position + removed);
    renumbered -= static_cast<int>(last - first);
    for (auto it = marks->erase(first, last); it != marks->end(); ++it) *it += added - removed;
  }
  const int end = position + added;
  for (QTextBlock block = document_.findBlock(position); block.isValid() && block.position() < end; block = block.next())
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QTextCharFormat format = fragment.charFormat();
      if (!isNote(format) || format.hasProperty(kMark)) continue;
      std::vector<int>& marks = format.boolProperty(kEndnote) ? endnotes_ : footnotes_;
      const int from = std::max(fragment.position(), position);
      const int to = std::min(fragment.position() + fragment.length(), end);
      for (int at = from; at < to; ++at) marks.insert(std::lower_bound(marks.begin(), marks.end(), at), at);
      renumbered += std::max(0, to - from);
    }
  if (renumbered != 0) layOutAgainFrom(position);
}

// The marks from `position` on show other numbers: their blocks are laid out again, after the layout that is
// under way (a change, or a layout that asked for a number).
void DocumentNotes::layOutAgainFrom(int position) {
  QTimer::singleShot(0, this, [this, position] {
    const int end = document_.characterCount();
    if (position < end) document_.markContentsDirty(position, end - position);
  });
}

QString DocumentNotes::label(QTextDocument& document, int position, const QTextFormat& format) {
  if (const QString mark = format.stringProperty(kMark); !mark.isEmpty()) return mark;
  rtf::NoteNumbering numbering;
  numbering.start = format.intProperty(kStart);
  numbering.style = static_cast<rtf::NoteNumbering::Style>(format.intProperty(kStyle));
  int index = 0;
  auto* handler = dynamic_cast<DocumentNotes*>(document.documentLayout()->handlerForObject(kNote));
  if (handler) index = handler->indexOf(position, format.boolProperty(kEndnote));
  return QString::fromStdString(numbering.label(index));
}

int DocumentNotes::indexOf(int position, bool endnote) {
  if (stale_) find();
  const std::vector<int>& marks = endnote ? endnotes_ : footnotes_;
  return static_cast<int>(std::lower_bound(marks.begin(), marks.end(), position) - marks.begin());
}

void DocumentNotes::find() {
  stale_ = false;
  std::vector<int> footnotes, endnotes;
  for (QTextBlock block = document_.begin(); block.isValid(); block = block.next())
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QTextCharFormat format = fragment.charFormat();
      if (!isNote(format) || format.hasProperty(kMark)) continue;
      std::vector<int>& marks = format.boolProperty(kEndnote) ? endnotes : footnotes;
      for (int i = 0; i < fragment.length(); ++i) marks.push_back(fragment.position() + i);
    }
  // Where a note came or went, the marks after it show other numbers: their blocks are laid out again.
  int changedFrom = INT_MAX;
  for (auto [now, before] : {std::pair{&footnotes, &footnotes_}, std::pair{&endnotes, &endnotes_}}) {
    if (now->size() == before->size()) continue;
    const auto differs = std::mismatch(now->begin(), now->end(), before->begin(), before->end());
    if (differs.first != now->end()) changedFrom = std::min(changedFrom, *differs.first);
  }
  footnotes_ = std::move(footnotes);
  endnotes_ = std::move(endnotes);
  const bool first = !found_;
  found_ = true;
  if (changedFrom != INT_MAX && !first) layOutAgainFrom(changedFrom);
}

QSizeF DocumentNotes::intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) {
  const QFontMetricsF small(markFont(format), document->documentLayout()->paintDevice());
  const QFontMetricsF full(format.toCharFormat().font(), document->documentLayout()->paintDevice());
  // The layout raises and lowers raised text, but not an object standing in it: a mark stands at the top of the
  // line, raised or not, and only a lowered one sits on the baseline.
  const bool lowered = format.toCharFormat().verticalAlignment() == QTextCharFormat::AlignSubScript;
  return {small.horizontalAdvance(label(*document, position, format)), lowered ? small.ascent() : full.ascent()};
}

void DocumentNotes::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                               const QTextFormat& format) {
  const QFont font = markFont(format);
  const QFontMetricsF small(font, document->documentLayout()->paintDevice());
  painter->save();
  painter->setFont(font);
  const QBrush foreground = format.toCharFormat().foreground();
  if (foreground.style() != Qt::NoBrush) painter->setPen(foreground.color());
  painter->drawText(QPointF(rect.left(), rect.top() + small.ascent()), label(*document, position, format));
  painter->restore();
}
