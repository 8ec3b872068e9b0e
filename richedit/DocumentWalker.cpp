#include "richedit/DocumentWalker.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include "components/TBusyProgress.h"
#include "richedit/DocumentFields.h"
#include "richedit/DocumentImage.h"
#include "richedit/DocumentLists.h"
#include "richedit/DocumentNotes.h"
#include "richedit/KeptRtf.h"
#include "richedit/RichTextFormat.h"
#include "richedit/TextObjects.h"

namespace {

bool isTable(const QTextFrame* frame) { return qobject_cast<const QTextTable*>(frame) != nullptr; }

// Qt always keeps a block in front of a table at the start of a frame; it holds no paragraph of the text.
bool isPlaceholderBeforeTable(QTextFrame::iterator it) {
  const QTextBlock block = it.currentBlock();
  if (!block.isValid() || block.length() != 1) return false;
  ++it;
  return !it.atEnd() && isTable(it.currentFrame());
}

}  // namespace

DocumentWalker::DocumentWalker(const QTextDocument& document, rtf::Sink& sink)
    : document_(document),
      sink_(sink),
      font_(document.defaultFont()),
      windowFont_(RichTextFormat::rtfFont(font_)) {}

void DocumentWalker::walk() {
  const std::optional<rtf::Font> read = RichTextFormat::defaultFont(document_);
  readFont_ = read && *read != windowFont_;
  sink_.defaultFont(read ? *read : windowFont_);
  if (const std::vector<rtf::Style> styles = RichTextFormat::styleSheet(document_); !styles.empty())
    sink_.styleSheet(styles);
  for (const QByteArray& item : KeptRtf::documentItems(document_))
    sink_.kept(rtf::KeptPlace::Document, std::string_view(item.constData(), static_cast<std::size_t>(item.size())));
  if (!isEmptyDocument()) walkFrame(*document_.rootFrame(), 0);
  endFields();
  const QByteArray trailing = KeptRtf::trailing(document_);
  if (!trailing.isEmpty())
    sink_.kept(rtf::KeptPlace::Inline, std::string_view(trailing.constData(), static_cast<std::size_t>(trailing.size())));
}

// A field is written once, around the first stretch of its result: a piece of it that editing moved away
// from that stretch is written as plain text.
void DocumentWalker::putFields(const QTextFormat& format) {
  const QList<int> ids = DocumentFields::ids(format);
  if (ids.isEmpty() && openFields_.empty()) return;
  const QList<QByteArray> rtf = DocumentFields::instructions(format);
  std::vector<int> wanted;
  std::vector<qsizetype> at;
  for (qsizetype i = 0; i < ids.size(); ++i) {
    const bool open = std::find(openFields_.begin(), openFields_.end(), ids[i]) != openFields_.end();
    if (open || !endedFields_.count(ids[i])) {
      wanted.push_back(ids[i]);
      at.push_back(i);
    }
  }
  std::size_t common = 0;
  while (common < openFields_.size() && common < wanted.size() && openFields_[common] == wanted[common]) ++common;
  while (openFields_.size() > common) {
    endedFields_.insert(openFields_.back());
    openFields_.pop_back();
    sink_.fieldEnd();
  }
  for (std::size_t i = common; i < wanted.size(); ++i) {
    const QByteArray& instruction = rtf.value(at[i]);
    sink_.fieldStart(std::string_view(instruction.constData(), static_cast<std::size_t>(instruction.size())), {});
    openFields_.push_back(wanted[i]);
  }
}

void DocumentWalker::endFieldsOutside(const QList<int>& ids) {
  std::size_t common = 0;
  while (common < openFields_.size() && common < static_cast<std::size_t>(ids.size()) &&
         openFields_[common] == ids[static_cast<qsizetype>(common)])
    ++common;
  while (openFields_.size() > common) {
    endedFields_.insert(openFields_.back());
    openFields_.pop_back();
    sink_.fieldEnd();
  }
}

void DocumentWalker::endFields() {
  for (; !openFields_.empty(); openFields_.pop_back()) {
    endedFields_.insert(openFields_.back());
    sink_.fieldEnd();
  }
}

// Each item once, where it first comes: editing may have split its run or copied its paragraph's format.
void DocumentWalker::putKept(const QTextFormat& format) {
  const std::optional<KeptRtf::Item> item = KeptRtf::of(format);
  if (!item || !keptWritten_.insert(item->id).second) return;
  sink_.kept(rtf::KeptPlace::Inline, std::string_view(item->rtf.constData(), static_cast<std::size_t>(item->rtf.size())));
}

bool DocumentWalker::isEmptyDocument() const {
  if (document_.characterCount() > 1) return false;
  const QTextBlock block = document_.firstBlock();
  if (KeptRtf::of(block.blockFormat())) return false;
  return RichTextFormat::toRtf(block.blockFormat(), false) == rtf::ParagraphFormat{};
}

void DocumentWalker::walkFrame(const QTextFrame& frame, int tableDepth) {
  for (QTextFrame::iterator it = frame.begin(); !it.atEnd(); ++it) {
    if (const QTextFrame* child = it.currentFrame()) {
      if (const auto* table = qobject_cast<const QTextTable*>(child)) walkTable(*table, tableDepth + 1);
      else walkFrame(*child, tableDepth);
      continue;
    }
    if (it == frame.begin() && isPlaceholderBeforeTable(it)) continue;
    TBusyProgress::Tick();  // a long walk lets the window live
    walkBlock(it.currentBlock());
    endBlock(it.currentBlock(), tableDepth, false);
  }
}

void DocumentWalker::walkTable(const QTextTable& table, int depth) {
  for (int row = 0; row < table.rows(); ++row) {
    // A row that was read with a definition has that many cells; the table's other columns are padding.
    rtf::RowFormat definition;
    for (int column = 0; column < table.columns(); ++column) {
      const QTextTableCell cell = table.cellAt(row, column);
      const QTextTableCellFormat format = cell.format().toTableCellFormat();
      const std::optional<rtf::CellFormat> own =
          cell.row() == row && cell.column() == column
              ? RichTextFormat::cellOf(format, definition)
              : RichTextFormat::coveredOf(format, row - cell.row(), column - cell.column(), definition);
      if (!own) break;
      definition.cells.push_back(*own);
    }
    const int columns = definition.cells.empty() ? table.columns() : static_cast<int>(definition.cells.size());
    for (int column = 0; column < columns; ++column) {
      const QTextTableCell cell = table.cellAt(row, column);
      if (cell.row() == row && cell.column() == column) {
        walkCell(cell, depth);
      } else if (!definition.cells.empty()) {
        // A cell a merge covers is an empty cell of its row, as the row's definition has it.
        rtf::ParagraphFormat empty;
        empty.tableDepth = depth;
        sink_.cellEnd(empty);
      }
    }
    endFields();
    if (!definition.cells.empty()) sink_.rowDefinition(definition);
    sink_.rowEnd(depth);
  }
}

// The cell's last block ends the cell; a table inside the cell is a table of the next depth.
void DocumentWalker::walkCell(const QTextTableCell& cell, int depth) {
  const QTextBlock last = document_.findBlock(cell.lastPosition());
  for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
    if (const QTextFrame* child = it.currentFrame()) {
      if (const auto* table = qobject_cast<const QTextTable*>(child)) walkTable(*table, depth + 1);
      else walkFrame(*child, depth);
      continue;
    }
    if (it == cell.begin() && isPlaceholderBeforeTable(it)) continue;
    const QTextBlock block = it.currentBlock();
    walkBlock(block);
    endBlock(block, depth, block == last);
  }
}

void DocumentWalker::walkBlock(const QTextBlock& block) {
  for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    putKept(fragment.charFormat());
    putFields(fragment.charFormat());
    if (fragment.charFormat().isImageFormat()) {
      putImages(fragment);
      continue;
    }
    const rtf::CharFormat& format = charFormat(fragment);
    if (const std::optional<DocumentNotes::Note> note = DocumentNotes::of(fragment.charFormat())) {
      putNote(*note, format, fragment.length());
      continue;
    }
    if (TextObjects::isHidden(fragment.charFormat())) {
      // Equal neighbouring objects share one fragment: the text once per character.
      const QString hidden = TextObjects::hiddenText(fragment.charFormat());
      for (int i = 0; i < fragment.length(); ++i) putLines(hidden, format);
      continue;
    }
    putLines(fragment.text(), format);
  }
}

void DocumentWalker::putNote(const DocumentNotes::Note& note, const rtf::CharFormat& markFormat, int count) {
  const std::string mark = note.mark.toStdString();
  const std::string text = note.text.toStdString();
  rtf::Sink::Note out;
  out.rtf = std::string_view(note.rtf.constData(), static_cast<std::size_t>(note.rtf.size()));
  out.text = text;
  out.mark = mark;
  out.endnote = note.endnote;
  out.numbering = note.numbering;
  // Equal neighbouring objects share one fragment: one note per character.
  for (int i = 0; i < count; ++i) sink_.note(out, markFormat);
}

void DocumentWalker::putLines(const QString& text, const rtf::CharFormat& format) {
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != QChar::LineSeparator) continue;
    putText(text.sliced(start, i - start), format);
    sink_.lineBreak(format);
    start = i + 1;
  }
  putText(text.sliced(start), format);
}

void DocumentWalker::endBlock(const QTextBlock& block, int tableDepth, bool endsCell) {
  putKept(block.blockFormat());
  rtf::ParagraphFormat paragraph = RichTextFormat::toRtf(block.blockFormat(), tableDepth);
  paragraph.list = DocumentLists::item(block);
  if (endsCell) {
    endFields();
    sink_.cellEnd(paragraph);
    return;
  }
  // A field goes on past the paragraph's end only into a next paragraph whose text begins inside it.
  const QTextBlock next = block.next();
  const bool nextHasText = next.isValid() && !next.begin().atEnd();
  endFieldsOutside(nextHasText ? DocumentFields::ids(next.begin().fragment().charFormat()) : QList<int>());
  sink_.paragraphEnd(paragraph, toRtf(DocumentFields::withoutLinkLook(block.charFormat())));
}

void DocumentWalker::putText(const QString& text, const rtf::CharFormat& format) {
  if (text.isEmpty()) return;
  utf8_ = text.toStdString();
  sink_.text(utf8_, format);
}

void DocumentWalker::putImages(const QTextFragment& fragment) {
  const QTextImageFormat image = fragment.charFormat().toImageFormat();
  if (const QByteArray kept = DocumentImage::keptRtf(image); !kept.isEmpty()) {
    rtf::Sink::KeptPicture picture;
    picture.rtf = std::string_view(kept.constData(), static_cast<std::size_t>(kept.size()));
    for (int i = 0; i < fragment.length(); ++i) sink_.keptPicture(picture);
    return;
  }
  const std::optional<DocumentImage::Picture> picture = DocumentImage::picture(image, document_);
  if (!picture) return;
  const int width = image.hasProperty(QTextFormat::ImageWidth) ? RichTextFormat::pixelsToTwips(image.width()) : 0;
  const int height = image.hasProperty(QTextFormat::ImageHeight) ? RichTextFormat::pixelsToTwips(image.height()) : 0;
  const std::string_view bytes(picture->bytes.constData(), static_cast<std::size_t>(picture->bytes.size()));
  // Equal neighbouring objects share one fragment: one picture per character.
  for (int i = 0; i < fragment.length(); ++i) sink_.picture(picture->format, bytes, width, height);
}

const rtf::CharFormat& DocumentWalker::charFormat(const QTextFragment& fragment) {
  auto it = formats_.find(fragment.charFormatIndex());
  if (it == formats_.end())
    it = formats_.emplace(fragment.charFormatIndex(), toRtf(DocumentFields::withoutLinkLook(fragment.charFormat()))).first;
  return it->second;
}

rtf::CharFormat DocumentWalker::toRtf(const QTextCharFormat& format) const {
  rtf::CharFormat out = RichTextFormat::toRtf(format, font_);
  out.hidden = TextObjects::isHidden(format);
  if (out.fontFamily.empty() && readFont_) {
    out.fontFamily = windowFont_.name;  // typed into a document whose default font is another
    out.fontTraits = windowFont_.traits;
  }
  return out;
}
