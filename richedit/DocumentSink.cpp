#include "richedit/DocumentSink.h"

#include <QImage>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>
#include <utility>

#include "richedit/DocumentImage.h"
#include "richedit/DocumentNotes.h"
#include "richedit/KeptRtf.h"
#include "richedit/RichTextFormat.h"
#include "richedit/TableDiagonals.h"
#include "richedit/TableNeighbours.h"
#include "richedit/TextObjects.h"
#include "rtf/Utf8.h"


DocumentSink::~DocumentSink() { cursor_.endEditBlock(); }

namespace {

// Characters with a structural meaning in a Qt document (block, frame and object markers) cannot come as text:
// a paragraph separator becomes a line break inside the paragraph, the others U+FFFD.
void neutralizeMarkers(QString& text, qsizetype from = 0) {
  for (QChar* c = text.data() + from, *end = text.data() + text.size(); c != end; ++c) {
    switch (c->unicode()) {
      case QChar::ParagraphSeparator: *c = QChar::LineSeparator; break;
      case QChar::ObjectReplacementCharacter:
      case 0xFDD0:  // QTextBeginningOfFrame
      case 0xFDD1:  // QTextEndOfFrame
        *c = QChar::ReplacementCharacter;
        break;
      default: break;
    }
  }
}

// U+FEFF at a text's start is a character of the document (a zero-width no-break space), not a byte order mark:
// QString::fromUtf8 would drop it.
constexpr QStringDecoder::Flags kUtf8Flags = QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom;

QString fromUtf8(std::string_view utf8) {
  QStringDecoder decoder(QStringDecoder::Utf8, kUtf8Flags);
  return decoder(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

// Appends UTF-8 text to `out` as UTF-16 in one pass, the structural characters made text as neutralizeMarkers
// makes them; false, with `out` as it was, at the first byte that is no valid UTF-8.
bool appendValidUtf8(QString& out, std::string_view utf8) {
  const qsizetype start = out.size();
  out.resize(start + static_cast<qsizetype>(utf8.size()));  // never more UTF-16 units than bytes
  char16_t* to = reinterpret_cast<char16_t*>(out.data()) + start;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const unsigned char* const end = p + utf8.size();
  while (p < end) {
    if (*p < 0x80) {
      *to++ = *p++;
      continue;
    }
    std::size_t length = 0;
    if (rtf::Utf8::sequence(p, end, length) != rtf::Utf8::Sequence::Whole) {
      out.truncate(start);
      return false;
    }
    char32_t c = *p & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (p[i] & 0x3Fu);
    p += length;
    if (c >= 0x10000) {
      *to++ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      *to++ = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
      continue;
    }
    switch (c) {
      case QChar::ParagraphSeparator: c = QChar::LineSeparator; break;
      case QChar::ObjectReplacementCharacter:
      case 0xFDD0:
      case 0xFDD1: c = QChar::ReplacementCharacter; break;
      default: break;
    }
    *to++ = static_cast<char16_t>(c);
  }
  out.truncate(to - reinterpret_cast<const char16_t*>(out.constData()));
  return true;
}

}  // namespace

DocumentSink::DocumentSink(QTextDocument& document)
    : document_(document), cursor_(&document), utf8Decoder_(QStringDecoder::Utf8, kUtf8Flags), lists_(document) {
  // Inside an edit block a cursor does not lay out its block after every insertion.
  cursor_.beginEditBlock();
}

void DocumentSink::text(std::string_view utf8, const rtf::CharFormat& format) {
  if (format.hidden) {
    QString text = fromUtf8(utf8);
    neutralizeMarkers(text);
    append(text, format);
    return;
  }
  // Decoded straight on to the paragraph's text: a run costs no string of its own. The reader hands over valid
  // UTF-8; were a byte not, Qt's slower decoder would make it U+FFFD as it always did.
  const QTextCharFormat& qt = qtFormat(format);
  const qsizetype start = paragraph_.size();
  if (!appendValidUtf8(paragraph_, utf8)) {
    paragraph_.resize(start + static_cast<qsizetype>(utf8.size()));
    QChar* end = utf8Decoder_.appendToBuffer(paragraph_.data() + start,
                                             QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
    paragraph_.truncate(end - paragraph_.constData());
    neutralizeMarkers(paragraph_, start);
  }
  addRun(start, qt);
}

void DocumentSink::lineBreak(const rtf::CharFormat& format) { append(QString(QChar::LineSeparator), format); }

void DocumentSink::paragraphEnd(const rtf::ParagraphFormat& paragraph, const rtf::CharFormat& mark) {
  QTextBlockFormat block = qtFormat(paragraph);
  attachKept(block);
  const QTextCharFormat markFormat = qtFormat(mark);
  if (paragraph.tableDepth > 0) {
    placeInCell(block, markFormat, paragraph.tableDepth, false);
  } else if (paragraph.list.number > 0) {
    // A list item is a block of its own, never one of a batch.
    closeTables(0);
    flushBatch();
    startBlock(cursor_, blockFree_, block, markFormat, runs_.empty());
    insertRuns(cursor_);
    lastBlock_ = cursor_.block();
  } else {
    placeParagraph(block, markFormat);
    return;
  }
  if (paragraph.list.number > 0) lists_.add(lastBlock_, paragraph.list);
}

void DocumentSink::cellEnd(const rtf::ParagraphFormat& paragraph) {
  QTextBlockFormat block = qtFormat(paragraph);
  attachKept(block);
  placeInCell(block, currentQtFormat(), std::max(paragraph.tableDepth, 1), true);
  if (paragraph.list.number > 0) lists_.add(lastBlock_, paragraph.list);
  ++tables_.back().column;
  tables_.back().cellUsed = false;
}

void DocumentSink::rowDefinition(const rtf::RowFormat& row) { rowDefinition_ = row; }

void DocumentSink::rowStart(const rtf::RowFormat& row, int depth) {
  if (depth < 1) return;
  const std::size_t index = static_cast<std::size_t>(depth - 1);
  if (rowStarts_.size() <= index) rowStarts_.resize(index + 1);
  rowStarts_[index] = row;
}

void DocumentSink::planRow(std::size_t depth) {
  if (rowStarts_.size() < depth || !rowStarts_[depth - 1]) return;
  OpenTable& open = tables_[depth - 1];
  if (open.column == 0 && !open.cellUsed && open.grid.planRow(*open.table, open.row, *rowStarts_[depth - 1]))
    open.columns = open.table->columns();
  rowStarts_[depth - 1].reset();
}

void DocumentSink::rowEnd(int depth) {
  const rtf::RowFormat row = std::move(rowDefinition_);
  rowDefinition_ = rtf::RowFormat{};
  if (depth < 1 || tables_.size() < static_cast<std::size_t>(depth)) return;
  closeTables(static_cast<std::size_t>(depth));
  OpenTable& open = tables_.back();
  if (open.cellUsed) ++open.column;  // a cell whose \cell never came
  if (open.column > 0 && !row.cells.empty() && !open.grid.defineRow(*open.table, open.row, row, open.column))
    defineRow(open, row);
  if (open.row == 0 && row.align != 0) {  // a table stands between the margins where its first row stands
    QTextTableFormat format = open.table->format();
    format.setAlignment(row.align == 1 ? Qt::AlignHCenter : Qt::AlignRight);
    open.table->setFormat(format);
  }
  TableDiagonals::markIfAny(*open.table, row);
  if (depth == 1 && !(open.table->format().alignment() & (Qt::AlignHCenter | Qt::AlignRight)))
    open.grid.place(*open.table, open.row, row, -document_.documentMargin());
  open.grid.endRow();
  if (open.column == 0) return;
  ++open.row;
  open.column = 0;
  open.cellUsed = false;
}

void DocumentSink::defineRow(OpenTable& open, const rtf::RowFormat& row) {
  QTextTable* table = open.table;
  const int cells = static_cast<int>(row.cells.size());
  if (cells > table->columns()) table->appendColumns(cells - table->columns());
  // Columns that came since the rows above were defined would pad them; a grid's rows keep their extents.
  const bool grid = open.grid.fits(*table);
  if (open.columns < table->columns() && !grid) {
    // Qt gives the cells it adds their neighbours' formats, the definitions of the rows above: they are padding.
    for (int r = 0; r < open.row; ++r)
      for (int c = open.columns; c < table->columns(); ++c) TableGrid::setPadding(*table, r, c);
    for (int r = 0; r < open.row; ++r) reachLastColumn(*table, r, open.columns - 1);
    open.columns = table->columns();
  }
  for (int c = 0; c < cells; ++c) {
    QTextTableCell cell = table->cellAt(open.row, c);
    QTextTableCellFormat format = cell.format().toTableCellFormat();
    RichTextFormat::setCell(format, row, static_cast<std::size_t>(c));
    cell.setFormat(format);
  }
  mergeRow(open, row);
  // The row with the most cells gives the columns their widths; the last cell of a row of fewer cells spans
  // the columns it does not fill.
  if (cells <= open.widestRow || grid) return;
  open.widestRow = cells;
  QTextTableFormat format = table->format();
  QList<QTextLength> widths;
  for (int c = 0, left = row.left; c < cells; ++c) {
    const int right = row.cells[static_cast<std::size_t>(c)].right;
    widths << QTextLength(QTextLength::FixedLength, RichTextFormat::twipsToPixels(std::max(right - left, 1)));
    left = right;
  }
  format.setColumnWidthConstraints(widths);
  table->setFormat(format);
}

// \clmgf with the \clmrg cells after it, and \clvmrg cells below a \clvmgf one of as many columns, become
// Qt's merged cells.
void DocumentSink::mergeRow(OpenTable& open, const rtf::RowFormat& row) {
  QTextTable* table = open.table;
  const int r = open.row;
  const int cells = static_cast<int>(row.cells.size());
  auto at = [&](int c) -> const rtf::CellFormat& { return row.cells[static_cast<std::size_t>(c)]; };
  for (int c = 0; c < cells; ++c) {
    if (!at(c).mergeFirst) continue;
    int end = c + 1;
    while (end < cells && at(end).merged && !at(end).mergeFirst) ++end;
    if (end - c > 1) merge(*table, r, c, 1, end - c);
    c = end - 1;
  }
  if (cells > 0) reachLastColumn(*table, r, cells - 1);
  if (r == 0) return;
  for (int c = 0; c < cells; ++c) {
    if (!at(c).mergedDown) continue;
    const QTextTableCell here = table->cellAt(r, c);
    const QTextTableCell above = table->cellAt(r - 1, c);
    if (here.row() != r || here.column() != c || above.column() != c || above.columnSpan() != here.columnSpan())
      continue;
    rtf::RowFormat unused;
    const std::optional<rtf::CellFormat> top = RichTextFormat::cellOf(above.format().toTableCellFormat(), unused);
    if (!top || !top->mergeDownFirst) continue;
    merge(*table, above.row(), c, r - above.row() + 1, here.columnSpan());
  }
}

// The cell of `row` at `column` is made to reach the table's last column, over the empty cells that pad the
// row; a cell that holds text is no padding, and a cell that began in a row above is that row's.
void DocumentSink::reachLastColumn(QTextTable& table, int row, int column) {
  const QTextTableCell cell = table.cellAt(row, column);
  if (!cell.isValid() || cell.row() != row) return;
  const int end = cell.column() + cell.columnSpan();
  if (end >= table.columns()) return;
  for (int r = row; r < row + cell.rowSpan(); ++r)
    for (int c = end; c < table.columns(); ++c) {
      const QTextTableCell pad = table.cellAt(r, c);
      if (pad.row() != r || pad.column() != c || pad.rowSpan() != 1 || pad.columnSpan() != 1 ||
          pad.firstPosition() != pad.lastPosition())
        return;
    }
  merge(table, row, cell.column(), cell.rowSpan(), table.columns() - cell.column());
}

// The cell at `row`, `column` spans the area; it keeps the definitions of the cells it covers.
void DocumentSink::merge(QTextTable& table, int row, int column, int rows, int columns) {
  TableGrid::merge(table, row, column, rows, columns);
}

void DocumentSink::picture(rtf::PictureFormat format, std::string_view data, int widthTwips, int heightTwips) {
  const QByteArray bytes(data.data(), static_cast<qsizetype>(data.size()));
  QImage image;
  if (!image.loadFromData(bytes, format == rtf::PictureFormat::Png ? "PNG" : "JPEG")) return;
  const QString name = QStringLiteral("rtf-picture:%1").arg(++pictures_);
  document_.addResource(QTextDocument::ImageResource, QUrl(name), image);
  QTextImageFormat image_format = DocumentImage::format(name, format, bytes);
  if (widthTwips > 0) image_format.setWidth(RichTextFormat::twipsToPixels(widthTwips));
  if (heightTwips > 0) image_format.setHeight(RichTextFormat::twipsToPixels(heightTwips));
  appendRun(QString(QChar::ObjectReplacementCharacter), image_format);
}

void DocumentSink::defaultFont(const rtf::Font& font) {
  // Text shows in the document's own font unless the file names another.
  defaultFont_ = font == RichTextFormat::rtfFont(document_.defaultFont()) ? rtf::Font{} : font;
  formats_.clear();
  current_ = 0;
  RichTextFormat::setDefaultFont(document_, font);
}

void DocumentSink::defaultCodePage(int codePage) {
  RichTextFormat::setDefaultCodePage(document_, codePage);
  unnamedDefaultFont_ = true;
  formats_.clear();
  current_ = 0;
}

void DocumentSink::fontTable(const std::map<int, rtf::Font>& fonts) { RichTextFormat::setFontTable(document_, fonts); }

void DocumentSink::colorTable(const std::vector<std::optional<rtf::Color>>& colors) {
  RichTextFormat::setColorTable(document_, colors);
}

void DocumentSink::kept(rtf::KeptPlace place, std::string_view rtf) {
  const QByteArray bytes(rtf.data(), static_cast<qsizetype>(rtf.size()));
  // Before any content the RTF is written before the first paragraph, where a reading takes it for the
  // document's: so it is already, or a second save would write it elsewhere (in front of a first table's row).
  if (place == rtf::KeptPlace::Document || atDocumentStart()) documentKept_.append(bytes);
  else if (!joinsItsPicture(bytes)) pendingKept_ += bytes;
}

bool DocumentSink::atDocumentStart() const {
  return runs_.empty() && !batchOpen_ && tables_.empty() && fields_.isEmpty() && pendingKept_.isEmpty() &&
         blockFree_ && cursor_.position() == 0;
}

bool DocumentSink::joinsItsPicture(const QByteArray& rtf) {
  if (!rtf.startsWith("{\\nonshppict") || !pendingKept_.isEmpty() || runs_.empty()) return false;
  Run& last = runs_.back();
  if (last.start + last.length != paragraph_.size() || !last.format.isImageFormat()) return false;
  QTextImageFormat picture = last.format.toImageFormat();
  const QByteArray own = DocumentImage::keptRtf(picture);
  if (!own.startsWith("{\\*\\shppict") || own.contains("{\\nonshppict")) return false;
  DocumentImage::setKeptRtf(picture, own + rtf);
  last.format = picture;
  return true;
}

void DocumentSink::keptPicture(const KeptPicture& kept) {
  QImage image;
  if (kept.format) {
    const QByteArray bytes(kept.data.data(), static_cast<qsizetype>(kept.data.size()));
    image.loadFromData(bytes, *kept.format == rtf::PictureFormat::Png ? "PNG" : "JPEG");
  }
  const double width = RichTextFormat::twipsToPixels(kept.widthTwips);
  const double height = RichTextFormat::twipsToPixels(kept.heightTwips);
  if (image.isNull()) image = DocumentImage::placeholder(width, height, kept.object, kept.metafile);
  const QString name = QStringLiteral("rtf-picture:%1").arg(++pictures_);
  document_.addResource(QTextDocument::ImageResource, QUrl(name), image);
  QTextImageFormat format;
  format.setName(name);
  DocumentImage::setKeptRtf(format, QByteArray(kept.rtf.data(), static_cast<qsizetype>(kept.rtf.size())));
  if (kept.widthTwips > 0) format.setWidth(width);
  if (kept.heightTwips > 0) format.setHeight(height);
  appendRun(QString(QChar::ObjectReplacementCharacter), format);
}

void DocumentSink::note(const Note& note, const rtf::CharFormat& markFormat) {
  DocumentNotes::Note kept;
  kept.rtf = QByteArray(note.rtf.data(), static_cast<qsizetype>(note.rtf.size()));
  kept.text = fromUtf8(note.text);
  kept.mark = fromUtf8(note.mark);
  kept.endnote = note.endnote;
  kept.numbering = note.numbering;
  appendRun(QString(QChar::ObjectReplacementCharacter), DocumentNotes::format(kept, qtFormat(markFormat)));
}

void DocumentSink::fieldStart(std::string_view rtf, std::string_view instruction) {
  fields_.append({++fieldIds_, QByteArray(rtf.data(), static_cast<qsizetype>(rtf.size())),
                  fromUtf8(instruction)});
  runsAtFieldStart_.append(runCount_);
}

void DocumentSink::fieldEnd() {
  if (fields_.isEmpty()) return;
  const DocumentFields::Field field = fields_.takeLast();
  if (runsAtFieldStart_.takeLast() == runCount_) pendingKept_ += "{\\field" + field.rtf + "{\\fldrslt }}";
}

void DocumentSink::styleSheet(const std::vector<rtf::Style>& styles) { RichTextFormat::setStyleSheet(document_, styles); }

void DocumentSink::finish() {
  if (!runs_.empty()) placeParagraph(QTextBlockFormat(), currentQtFormat());
  flushBatch();
  KeptRtf::setDocumentItems(document_, documentKept_, pendingKept_);
}

template <typename Format>
void DocumentSink::attachKept(Format& format) {
  if (pendingKept_.isEmpty()) return;
  KeptRtf::attach(format, {++keptItems_, pendingKept_});
  pendingKept_.clear();
}

void DocumentSink::append(const QString& text, const rtf::CharFormat& format) {
  if (format.hidden) {
    appendRun(QString(QChar::ObjectReplacementCharacter), TextObjects::hidden(text, qtFormat(format)));
    return;
  }
  appendRun(text, qtFormat(format));
}

void DocumentSink::appendRun(const QString& text, const QTextCharFormat& format) {
  const qsizetype start = paragraph_.size();
  paragraph_ += text;
  addRun(start, format);
}

void DocumentSink::addRun(qsizetype start, const QTextCharFormat& format) {
  ++runCount_;
  const qsizetype length = paragraph_.size() - start;
  if (!pendingKept_.isEmpty() || !fields_.isEmpty()) {
    QTextCharFormat own = format;
    DocumentFields::apply(own, fields_);
    if (!pendingKept_.isEmpty()) {
      attachKept(own);
      runs_.push_back({start, length, own});
    } else if (!runs_.empty() && runs_.back().format == own) {
      runs_.back().length += length;
    } else {
      runs_.push_back({start, length, own});
    }
    return;
  }
  if (!runs_.empty() && runs_.back().format == format) {
    runs_.back().length += length;
  } else {
    runs_.push_back({start, length, format});
  }
}

namespace {

// Tells most formats apart at the cost of a few integers; equal formats have equal keys.
std::uint64_t formatKey(const rtf::CharFormat& f) {
  const auto color = [](const std::optional<rtf::Color>& c) -> std::uint64_t {
    return c ? (std::uint64_t{1} << 24 | std::uint64_t{c->r} << 16 | std::uint64_t{c->g} << 8 | c->b) : 0;
  };
  std::uint64_t key = static_cast<std::uint64_t>(f.sizeHalfPoints) ^ static_cast<std::uint64_t>(f.bold) << 12 ^
                      static_cast<std::uint64_t>(f.italic) << 13 ^ static_cast<std::uint64_t>(f.strike) << 14 ^
                      static_cast<std::uint64_t>(f.underline) << 15 ^ static_cast<std::uint64_t>(f.verticalAlign) << 20 ^
                      static_cast<std::uint64_t>(f.hidden) << 22 ^ static_cast<std::uint64_t>(f.fontFamily.size()) << 23;
  key ^= color(f.color) << 30 ^ color(f.background) * 0x9E3779B1 ^ color(f.shading) * 0x85EBCA77;
  if (!f.fontFamily.empty()) key ^= static_cast<std::uint64_t>(static_cast<unsigned char>(f.fontFamily.back())) << 56;
  return key;
}

}  // namespace

const QTextCharFormat& DocumentSink::qtFormat(const rtf::CharFormat& format) {
  const std::uint64_t key = formatKey(format);
  if (current_ < formats_.size() && formats_[current_].key == key && formats_[current_].rtf == format)
    return formats_[current_].qt;
  for (current_ = 0; current_ < formats_.size(); ++current_)
    if (formats_[current_].key == key && formats_[current_].rtf == format) return formats_[current_].qt;
  if (formats_.size() >= kMaxCachedFormats) formats_.clear();
  if (format.fontFamily.empty() && !defaultFont_.name.empty()) {
    rtf::CharFormat shown = format;
    shown.fontFamily = defaultFont_.name;
    shown.fontTraits = defaultFont_.traits;
    formats_.push_back({key, format, RichTextFormat::toQt(shown)});
  } else {
    formats_.push_back({key, format, RichTextFormat::toQt(format)});
    if (format.fontFamily.empty() && unnamedDefaultFont_)
      formats_.back().qt.setProperty(RichTextFormat::kUnnamedDefaultFont, true);
  }
  current_ = formats_.size() - 1;
  return formats_.back().qt;
}

const QTextBlockFormat& DocumentSink::qtFormat(const rtf::ParagraphFormat& format) {
  // Paragraphs mostly come in long stretches of one format.
  if (!(paragraphFormat_.first == format) || !paragraphFormat_.second.isValid())
    paragraphFormat_ = {format, RichTextFormat::toQt(format)};
  return paragraphFormat_.second;
}

QTextCharFormat DocumentSink::currentQtFormat() {
  return current_ < formats_.size() ? formats_[current_].qt : qtFormat(rtf::CharFormat{});
}

void DocumentSink::placeParagraph(const QTextBlockFormat& block, const QTextCharFormat& mark) {
  closeTables(0);
  if (addToBatch(block, mark)) return;
  flushBatch();
  if (addToBatch(block, mark)) return;
  startBlock(cursor_, blockFree_, block, mark, runs_.empty());
  insertRuns(cursor_);
}

bool DocumentSink::addToBatch(const QTextBlockFormat& block, const QTextCharFormat& mark) {
  if (runs_.size() > 1 || (runs_.size() == 1 && runs_.front().format != mark)) return false;
  if (!batchOpen_) {
    batchOpen_ = true;
    batchBlock_ = block;
    batchMark_ = mark;
  } else if (block != batchBlock_ || mark != batchMark_) {
    return false;
  } else {
    batch_ += QChar::ParagraphSeparator;
  }
  batch_ += paragraph_;
  runs_.clear();
  paragraph_.resize(0);  // keeps its room for the next paragraph
  return true;
}

void DocumentSink::flushBatch() {
  if (!batchOpen_) return;
  startBlock(cursor_, blockFree_, batchBlock_, batchMark_, batch_.isEmpty() || batch_.front() == QChar::ParagraphSeparator);
  if (!batch_.isEmpty()) cursor_.insertText(batch_, batchMark_);
  batch_.clear();
  batchOpen_ = false;
}

void DocumentSink::placeInCell(const QTextBlockFormat& block, const QTextCharFormat& mark, int depth, bool endsCell) {
  flushBatch();
  const std::size_t wanted = static_cast<std::size_t>(std::max(depth, 1));
  closeTables(wanted);
  for (std::size_t depth = 1; depth <= wanted; ++depth) {
    if (tables_.size() < depth) openTable();
    planRow(depth);
  }
  OpenTable& open = tables_.back();
  QTextCursor cell = currentCell(open).lastCursorPosition();
  bool free = !open.cellUsed;
  // A cell's last paragraph after a table inside it is no blank line: word processors show none there.
  startBlock(cell, free, block, mark, runs_.empty() && !endsCell);
  open.cellUsed = true;
  insertRuns(cell);
  lastBlock_ = cell.block();
}

QTextTableCell DocumentSink::currentCell(const OpenTable& open) {
  QTextTable* table = open.table;
  // A planned row's cells stand at their own columns; cells it did not plan follow its last one.
  const int column = open.grid.column(open.column);
  if (open.row >= table->rows()) table->appendRows(open.row - table->rows() + 1);
  if (column >= table->columns()) table->appendColumns(column - table->columns() + 1);
  return table->cellAt(open.row, column);
}

void DocumentSink::openTable() {
  QTextTableFormat format;
  format.setBorder(1);
  format.setCellPadding(4);
  format.setCellSpacing(0);
  format.setBorderCollapse(true);
  OpenTable open;
  if (tables_.empty()) {
    if (!blockFree_) TableNeighbours::markBeforeTable(cursor_.block());
    open.table = cursor_.insertTable(1, 1, format);
  } else {
    // Qt puts the table after the cell's last block and a new block after the table, which is the cell's
    // last block then: the cell's next paragraph goes there.
    QTextCursor cell = currentCell(tables_.back()).lastCursorPosition();
    if (tables_.back().cellUsed) TableNeighbours::markBeforeTable(cell.block());
    open.table = cell.insertTable(1, 1, format);
  }
  tables_.push_back(open);
}

void DocumentSink::startBlock(QTextCursor& cursor, bool& free, const QTextBlockFormat& block,
                              const QTextCharFormat& mark, bool empty) {
  // Qt's layout hides an empty block right after a table: an empty paragraph there takes the next block.
  if (free && empty && cursor.block().position() == std::exchange(afterTable_, -1)) {
    QTextBlockFormat hidden = block;
    KeptRtf::detach(hidden);
    cursor.setBlockFormat(hidden);
    cursor.setBlockCharFormat(mark);
    free = false;
  }
  if (free) {
    cursor.setBlockFormat(block);
    cursor.setBlockCharFormat(mark);
    free = false;
  } else {
    cursor.insertBlock(block, mark);
  }
}

void DocumentSink::insertRuns(QTextCursor& cursor) {
  // Qt copies the text it is given: a view of the paragraph's text needs no copy of its own.
  for (const Run& run : runs_)
    cursor.insertText(QString::fromRawData(paragraph_.constData() + run.start, run.length), run.format);
  runs_.clear();
  paragraph_.resize(0);  // keeps its room for the next paragraph
}

void DocumentSink::closeTable() {
  const OpenTable closed = tables_.back();
  tables_.pop_back();
  afterTable_ = closed.table->lastPosition() + 1;
  if (!tables_.empty()) {
    tables_.back().cellUsed = false;  // the block after the nested table is free
    return;
  }
  cursor_.setPosition(closed.table->lastPosition() + 1);
  blockFree_ = true;
}

void DocumentSink::closeTables(std::size_t depth) {
  while (tables_.size() > depth) closeTable();
}
