#include "richedit/DocumentWalker.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <utility>

#include "components/TBusyProgress.h"
#include "richedit/DocumentFields.h"
#include "richedit/DocumentImage.h"
#include "richedit/DocumentLists.h"
#include "richedit/DocumentNotes.h"
#include "richedit/KeptRtf.h"
#include "richedit/RichTextFormat.h"
#include "richedit/TableNeighbours.h"
#include "richedit/TextObjects.h"
#include "rtf/CodePage.h"

namespace {

bool isTable(const QTextFrame* frame) { return qobject_cast<const QTextTable*>(frame) != nullptr; }

// Qt always keeps a block in front of a table at the start of a frame; unless marked, it holds no paragraph.
bool isPlaceholderBeforeTable(QTextFrame::iterator it) {
  const QTextBlock block = it.currentBlock();
  if (!block.isValid() || TableNeighbours::holdsParagraph(block)) return false;
  ++it;
  return !it.atEnd() && isTable(it.currentFrame());
}

// The empty block right after a table, which Qt's layout hides (TableNeighbours). The last block of a cell ends
// the cell, and one between two tables keeps them apart: those are written.
bool isHiddenAfterTable(QTextFrame::iterator it, bool endsCell) {
  if (!TableNeighbours::isHiddenAfterTable(it.currentBlock())) return false;
  ++it;
  if (it.atEnd()) return !endsCell;
  return !isTable(it.currentFrame());
}

// The default font of a file that names none: saved as a font without a name, which every reader shows in its
// own default font as it showed the file, in the code page of the file's bytes.
rtf::Font unnamedFont(int codePage) {
  rtf::Font font;
  font.traits.codePage = codePage == rtf::CodePage::kWritten ? 0 : codePage;
  return font;
}

}  // namespace

DocumentWalker::DocumentWalker(const QTextDocument& document, rtf::Writer& writer)
    : document_(document),
      writer_(writer),
      font_(document.defaultFont()),
      windowFont_(RichTextFormat::rtfFont(font_)) {}

void DocumentWalker::walk() {
  const std::optional<rtf::Font> read = RichTextFormat::defaultFont(document_);
  const int codePage = read ? 0 : RichTextFormat::defaultCodePage(document_);
  unnamedFont_ = codePage != 0 && !document_.isEmpty();  // an empty one keeps nothing: the editor's font
  readFont_ = (read && *read != windowFont_) || unnamedFont_;
  if (read)
    writer_.defaultFont(*read);
  else if (unnamedFont_)
    writer_.defaultFont(unnamedFont(codePage));
  else
    writer_.defaultFont(windowFont_);
  if (const std::vector<rtf::Style> styles = RichTextFormat::styleSheet(document_); !styles.empty())
    writer_.styleSheet(styles);
  if (const std::optional<std::map<int, rtf::Font>> fonts = RichTextFormat::fontTable(document_))
    writer_.fontTable(*fonts);
  if (const auto colors = RichTextFormat::colorTable(document_)) writer_.colorTable(*colors);
  for (const QByteArray& item : KeptRtf::documentItems(document_))
    writer_.kept(rtf::KeptPlace::Document, std::string_view(item.constData(), static_cast<std::size_t>(item.size())));
  if (!isEmptyDocument()) walkFrame(*document_.rootFrame(), 0);
  endFields();
  const QByteArray trailing = KeptRtf::trailing(document_);
  if (!trailing.isEmpty())
    writer_.kept(rtf::KeptPlace::Inline, std::string_view(trailing.constData(), static_cast<std::size_t>(trailing.size())));
}

// A field is written once, around the first stretch of its result: a piece of it that editing moved away
// from that stretch is written as plain text.
void DocumentWalker::putFields(const RunFormat& format) {
  const QList<int>& ids = format.fieldIds;
  if (ids.isEmpty() && openFields_.empty()) return;
  const QList<QByteArray>& rtf = format.fieldRtf;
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
    writer_.fieldEnd();
  }
  for (std::size_t i = common; i < wanted.size(); ++i) {
    const QByteArray& instruction = rtf.value(at[i]);
    writer_.fieldStart(std::string_view(instruction.constData(), static_cast<std::size_t>(instruction.size())), {});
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
    writer_.fieldEnd();
  }
}

void DocumentWalker::endFields() {
  for (; !openFields_.empty(); openFields_.pop_back()) {
    endedFields_.insert(openFields_.back());
    writer_.fieldEnd();
  }
}

// Each item once, where it first comes: editing may have split its run or copied its paragraph's format.
void DocumentWalker::putKept(const std::optional<KeptRtf::Item>& item) {
  if (!item || !keptWritten_.insert(item->id).second) return;
  writer_.kept(rtf::KeptPlace::Inline, std::string_view(item->rtf.constData(), static_cast<std::size_t>(item->rtf.size())));
}

bool DocumentWalker::isEmptyDocument() const {
  if (document_.characterCount() > 1) return false;
  const QTextBlock block = document_.firstBlock();
  if (KeptRtf::of(block.blockFormat())) return false;
  return RichTextFormat::toRtf(block.blockFormat(), false) == rtf::ParagraphFormat{};
}

void DocumentWalker::walkFrame(const QTextFrame& frame, int tableDepth) {
  const QTextFrame::iterator first = frame.begin();  // costs a search of the document each time
  bool afterTable = false;
  for (QTextFrame::iterator it = first; !it.atEnd(); ++it) {
    if (const QTextFrame* child = it.currentFrame()) {
      afterTable = isTable(child);
      if (const auto* table = qobject_cast<const QTextTable*>(child)) walkTable(*table, tableDepth + 1);
      else walkFrame(*child, tableDepth);
      continue;
    }
    if (it == first && isPlaceholderBeforeTable(it)) continue;
    if (std::exchange(afterTable, false) && isHiddenAfterTable(it, false)) continue;
    TBusyProgress::Tick();  // a long walk lets the window live
    walkBlock(it.currentBlock());
    endBlock(it.currentBlock(), tableDepth, false, QTextBlock());
  }
}

void DocumentWalker::walkTable(const QTextTable& table, int depth) {
  for (int row = 0; row < table.rows(); ++row) {
    // A row that was read with a definition has those cells; the table's other columns are padding, or
    // columns inside a cell that spans them by its own width.
    rtf::RowFormat definition;
    std::vector<int> columns;  // of the row's cells
    for (int column = 0; column < table.columns(); ++column) {
      const QTextTableCell cell = table.cellAt(row, column);
      const QTextTableCellFormat format = cell.format().toTableCellFormat();
      const std::optional<rtf::CellFormat> own =
          cell.row() == row && cell.column() == column
              ? RichTextFormat::cellOf(format, definition)
              : RichTextFormat::coveredOf(format, row - cell.row(), column - cell.column(), definition);
      if (!own) continue;
      definition.cells.push_back(*own);
      columns.push_back(column);
    }
    if (definition.cells.empty())
      for (int column = 0; column < table.columns(); ++column) columns.push_back(column);
    for (int column : columns) {
      const QTextTableCell cell = table.cellAt(row, column);
      if (cell.row() == row && cell.column() == column) {
        walkCell(cell, depth);
      } else if (!definition.cells.empty()) {
        // A cell a merge covers is an empty cell of its row, as the row's definition has it.
        rtf::ParagraphFormat empty;
        empty.tableDepth = depth;
        writer_.cellEnd(empty);
      }
    }
    // A field whose result goes on into the next row stays whole across the row's end, as it came.
    endFieldsOutside(fieldsGoingOnInto(firstBlockOfRow(table, row + 1)));
    if (!definition.cells.empty()) writer_.rowDefinition(definition);
    writer_.rowEnd(depth);
  }
}

// The cell's last block ends the cell; a table inside the cell is a table of the next depth.
void DocumentWalker::walkCell(const QTextTableCell& cell, int depth) {
  const QTextBlock last = document_.findBlock(cell.lastPosition());
  const QTextFrame::iterator first = cell.begin();
  bool afterTable = false;
  for (QTextFrame::iterator it = first; !it.atEnd(); ++it) {
    if (const QTextFrame* child = it.currentFrame()) {
      afterTable = isTable(child);
      if (const auto* table = qobject_cast<const QTextTable*>(child)) walkTable(*table, depth + 1);
      else walkFrame(*child, depth);
      continue;
    }
    if (it == first && isPlaceholderBeforeTable(it)) continue;
    if (std::exchange(afterTable, false) && isHiddenAfterTable(it, true)) continue;
    const QTextBlock block = it.currentBlock();
    walkBlock(block);
    endBlock(block, depth, block == last, block == last ? firstBlockOfNextCell(cell) : QTextBlock());
  }
}

// After a row's last cell comes the first cell of the next row, unless a merge from above covers it.
QTextBlock DocumentWalker::firstBlockOfNextCell(const QTextTableCell& cell) const {
  const QTextTable* table = qobject_cast<const QTextTable*>(document_.frameAt(cell.firstPosition()));
  if (!table) return {};
  const int column = cell.column() + cell.columnSpan();
  if (column >= table->columns()) return firstBlockOfRow(*table, cell.row() + 1);
  const QTextTableCell next = table->cellAt(cell.row(), column);
  if (!next.isValid() || next.row() != cell.row()) return {};
  return document_.findBlock(next.firstPosition());
}

QTextBlock DocumentWalker::firstBlockOfRow(const QTextTable& table, int row) const {
  const QTextTableCell first = table.cellAt(row, 0);
  if (!first.isValid() || first.row() != row) return {};
  return document_.findBlock(first.firstPosition());
}

QList<int> DocumentWalker::fieldsGoingOnInto(const QTextBlock& block) {
  const bool goesOn = !openFields_.empty() && block.isValid() && block.length() > 1;
  return goesOn ? runFormat(block.begin().fragment()).fieldIds : QList<int>();
}

// A block's text costs two searches of the document, a fragment's text none but a string of its own: a block of
// a few fragments takes its text by fragment, a block of more takes it whole. Its fragments lie one after another
// in it.
void DocumentWalker::walkBlock(const QTextBlock& block) {
  const QTextBlock::iterator begin = block.begin();
  int fragments = 0;
  for (QTextBlock::iterator it = begin; !it.atEnd() && fragments < kFragmentsForBlockText; ++it) ++fragments;
  const QString text = fragments == kFragmentsForBlockText ? block.text() : QString();
  const bool lines = text.contains(QChar::LineSeparator);
  qsizetype at = 0;
  for (QTextBlock::iterator it = begin; !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    const qsizetype length = fragment.length();
    const RunFormat& format = runFormat(fragment);
    putKept(format.kept);
    putFields(format);
    if (format.image) {
      putImages(fragment);
    } else if (format.note) {
      putNote(*format.note, format.rtf, length);
    } else if (format.hidden) {
      // Equal neighbouring objects share one fragment: the text once per character.
      for (qsizetype i = 0; i < length; ++i) putLines(format.hiddenText, format.number);
    } else if (text.isNull()) {
      putLines(fragment.text(), format.number);
    } else if (lines) {
      putLines(QStringView(text).sliced(at, length), format.number);
    } else {
      putText(QStringView(text).sliced(at, length), format.number);
    }
    at += length;
  }
}

void DocumentWalker::putNote(const DocumentNotes::Note& note, const rtf::CharFormat& markFormat, qsizetype count) {
  const std::string mark = note.mark.toStdString();
  const std::string text = note.text.toStdString();
  rtf::Sink::Note out;
  out.rtf = std::string_view(note.rtf.constData(), static_cast<std::size_t>(note.rtf.size()));
  out.text = text;
  out.mark = mark;
  out.endnote = note.endnote;
  out.numbering = note.numbering;
  // Equal neighbouring objects share one fragment: one note per character.
  for (qsizetype i = 0; i < count; ++i) writer_.note(out, markFormat);
}

void DocumentWalker::putLines(QStringView text, int format) {
  for (qsizetype end = text.indexOf(QChar::LineSeparator); end >= 0; end = text.indexOf(QChar::LineSeparator)) {
    putText(text.first(end), format);
    writer_.lineBreak(rtf::Writer::FormatNumber(format));
    text = text.sliced(end + 1);
  }
  putText(text, format);
}

void DocumentWalker::endBlock(const QTextBlock& block, int tableDepth, bool endsCell, const QTextBlock& nextCell) {
  const BlockFormat& format = blockFormat(block);
  putKept(format.kept);
  std::optional<rtf::ParagraphFormat> inTable;
  if (tableDepth != 0) {
    inTable = format.paragraph;
    inTable->tableDepth = tableDepth;
  }
  const rtf::ParagraphFormat& paragraph = inTable ? *inTable : format.paragraph;
  // A field whose result goes on into the next cell stays whole across the cell's end, as it came.
  if (endsCell) {
    endFieldsOutside(fieldsGoingOnInto(nextCell));
    writer_.cellEnd(paragraph);
    return;
  }
  // A field goes on past the paragraph's end only into a next paragraph whose text begins inside it.
  if (!openFields_.empty()) {
    const QTextBlock next = block.next();
    const bool nextHasText = next.isValid() && next.length() > 1;
    endFieldsOutside(nextHasText ? runFormat(next.begin().fragment()).fieldIds : QList<int>());
  }
  writer_.paragraphEnd(paragraph, rtf::Writer::FormatNumber(markFormat(block).number));
}

void DocumentWalker::putText(QStringView text, int format) {
  if (text.isEmpty()) return;
  writer_.text(std::u16string_view(text.utf16(), static_cast<std::size_t>(text.size())),
               rtf::Writer::FormatNumber(format));
}

void DocumentWalker::putImages(const QTextFragment& fragment) {
  const QTextImageFormat image = fragment.charFormat().toImageFormat();
  if (const QByteArray kept = DocumentImage::keptRtf(image); !kept.isEmpty()) {
    rtf::Sink::KeptPicture picture;
    picture.rtf = std::string_view(kept.constData(), static_cast<std::size_t>(kept.size()));
    for (int i = 0; i < fragment.length(); ++i) writer_.keptPicture(picture);
    return;
  }
  const std::optional<DocumentImage::Picture> picture = DocumentImage::picture(image, document_);
  if (!picture) return;
  const int width = image.hasProperty(QTextFormat::ImageWidth) ? RichTextFormat::pixelsToTwips(image.width()) : 0;
  const int height = image.hasProperty(QTextFormat::ImageHeight) ? RichTextFormat::pixelsToTwips(image.height()) : 0;
  const std::string_view bytes(picture->bytes.constData(), static_cast<std::size_t>(picture->bytes.size()));
  // Equal neighbouring objects share one fragment: one picture per character.
  for (int i = 0; i < fragment.length(); ++i) writer_.picture(picture->format, bytes, width, height);
}

const DocumentWalker::RunFormat& DocumentWalker::runFormat(const QTextFragment& fragment) {
  const RunFormat* known = knownRunFormat(fragment.charFormatIndex());
  return known ? *known : addRunFormat(fragment.charFormatIndex(), fragment.charFormat());
}

const DocumentWalker::RunFormat& DocumentWalker::markFormat(const QTextBlock& block) {
  const RunFormat* known = knownRunFormat(block.charFormatIndex());
  return known ? *known : addRunFormat(block.charFormatIndex(), block.charFormat());
}

// Slot 0 is for the index -1, which has the default format.
const DocumentWalker::RunFormat* DocumentWalker::knownRunFormat(int index) const {
  const std::size_t at = static_cast<std::size_t>(std::max(index + 1, 0));
  return at < runFormats_.size() ? runFormats_[at].get() : nullptr;
}

const DocumentWalker::RunFormat& DocumentWalker::addRunFormat(int index, const QTextCharFormat& format) {
  const std::size_t at = static_cast<std::size_t>(std::max(index + 1, 0));
  if (at >= runFormats_.size()) runFormats_.resize(at + 1);
  auto known = std::make_unique<RunFormat>();
  known->rtf = toRtf(DocumentFields::withoutLinkLook(format));
  known->number = writer_.formatNumber(known->rtf).value;
  known->image = format.isImageFormat();
  known->hidden = TextObjects::isHidden(format);
  if (known->hidden) known->hiddenText = TextObjects::hiddenText(format);
  known->note = DocumentNotes::of(format);
  known->kept = KeptRtf::of(format);
  known->fieldIds = DocumentFields::ids(format);
  known->fieldRtf = DocumentFields::instructions(format);
  runFormats_[at] = std::move(known);
  return *runFormats_[at];
}

// A paragraph's list is an object that its format names, so the format tells the list too.
const DocumentWalker::BlockFormat& DocumentWalker::blockFormat(const QTextBlock& block) {
  const std::size_t at = static_cast<std::size_t>(std::max(block.blockFormatIndex() + 1, 0));
  if (at >= blockFormats_.size()) blockFormats_.resize(at + 1);
  std::unique_ptr<BlockFormat>& known = blockFormats_[at];
  if (!known) {
    known = std::make_unique<BlockFormat>();
    const QTextBlockFormat format = block.blockFormat();
    known->paragraph = RichTextFormat::toRtf(format, 0);
    known->paragraph.list = DocumentLists::item(block);
    if (known->paragraph.list.number > 0) known->paragraph.firstLineIndent = RichTextFormat::listItemFirstIndent(format);
    known->kept = KeptRtf::of(format);
  }
  return *known;
}

rtf::CharFormat DocumentWalker::toRtf(const QTextCharFormat& format) const {
  rtf::CharFormat out = RichTextFormat::toRtf(format, font_);
  out.hidden = TextObjects::isHidden(format);
  if (out.fontFamily.empty() && readFont_ && !(unnamedFont_ && format.boolProperty(RichTextFormat::kUnnamedDefaultFont))) {
    out.fontFamily = windowFont_.name;  // typed into a document whose default font is another
    out.fontTraits = windowFont_.traits;
  }
  return out;
}
