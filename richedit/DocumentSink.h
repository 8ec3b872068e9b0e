#pragma once

#include <QString>
#include <QStringDecoder>
#include <QTextCharFormat>
#include <QTextBlock>
#include <QTextCursor>
#include <QByteArray>
#include <QList>
#include <optional>
#include <utility>
#include <vector>

#include "richedit/DocumentFields.h"
#include "richedit/DocumentLists.h"
#include "richedit/TableGrid.h"
#include "rtf/Sink.h"

class QTextDocument;
class QTextTable;
class QTextTableCell;

// Builds a Qt text document from what the RTF reader reports: one block per paragraph, \line as U+2028 inside
// the block, consecutive table rows as one QTextTable (a nested table as a QTextTable inside its cell, merged
// cells as Qt's), PNG and JPEG pictures that QImage can load as images in the document's resources (others are
// left out). Expects an empty document; call finish() at the end.
class DocumentSink final : public rtf::Sink {
 public:
  explicit DocumentSink(QTextDocument& document);
  ~DocumentSink() override;
  DocumentSink(const DocumentSink&) = delete;
  DocumentSink& operator=(const DocumentSink&) = delete;
  // The fields and kept items read get numbers above these: a paste's, above those of the document it goes in.
  void numberAfter(int fields, int keptItems) {
    fieldIds_ = fields;
    keptItems_ = keptItems;
  }

  void text(std::string_view utf8, const rtf::CharFormat& format) override;
  void lineBreak(const rtf::CharFormat& format) override;
  void paragraphEnd(const rtf::ParagraphFormat& paragraph, const rtf::CharFormat& mark) override;
  void cellEnd(const rtf::ParagraphFormat& paragraph) override;
  void rowEnd(int depth) override;
  // Each cell keeps its definition and spans the table's columns between its own edges (TableGrid); a row
  // that could not be planned at its start gets the column widths of the row with the most cells.
  void rowDefinition(const rtf::RowFormat& row) override;
  void rowStart(const rtf::RowFormat& row, int depth) override;
  void picture(rtf::PictureFormat format, std::string_view data, int widthTwips, int heightTwips) override;
  // Text without a family of its own shows in this font; the document keeps it for writing.
  void defaultFont(const rtf::Font& font) override;
  // Kept on the document for writing; text shows in the document's own font.
  void defaultCodePage(int codePage) override;
  // Kept on the document, for the font words of kept RTF.
  void fontTable(const std::map<int, rtf::Font>& fonts) override;
  void colorTable(const std::vector<std::optional<rtf::Color>>& colors) override;
  void kept(rtf::KeptPlace place, std::string_view rtf) override;
  // A field's result takes the field on its runs; a field without a result is kept in its place.
  void fieldStart(std::string_view rtf, std::string_view instruction) override;
  void fieldEnd() override;
  // Kept on the document for writing; the reader has applied the styles' formatting already.
  void styleSheet(const std::vector<rtf::Style>& styles) override;
  // Shown as its PNG or JPEG, or as a placeholder of its size; its RTF goes with it.
  void keptPicture(const KeptPicture& kept) override;
  // An object character where the mark stands, holding the note (DocumentNotes).
  void note(const Note& note, const rtf::CharFormat& markFormat) override;

  // Places content that no paragraph end followed.
  void finish();

 private:
  // A run of the open paragraph: paragraph_[start, start + length) in one format.
  struct Run {
    qsizetype start = 0, length = 0;
    QTextCharFormat format;
  };

  // Word and LibreOffice write each picture twice, the second copy for readers that do not take the first: kept
  // with the picture just read, it is saved with it and goes when the picture is deleted. False if it is no such copy.
  bool joinsItsPicture(const QByteArray& rtf);
  // Nothing of the text has come yet.
  bool atDocumentStart() const;
  void append(const QString& text, const rtf::CharFormat& format);
  void appendRun(const QString& text, const QTextCharFormat& format);
  // The text from `start` to the paragraph's end is a run in `format`.
  void addRun(qsizetype start, const QTextCharFormat& format);
  // The Qt format of `format`, converted once: documents use few formats, and the same Qt format object
  // makes Qt's own lookups and comparisons cheap. Valid until the next call.
  const QTextCharFormat& qtFormat(const rtf::CharFormat& format);
  QTextCharFormat currentQtFormat();
  const QTextBlockFormat& qtFormat(const rtf::ParagraphFormat& format);
  void placeParagraph(const QTextBlockFormat& block, const QTextCharFormat& mark);
  bool addToBatch(const QTextBlockFormat& block, const QTextCharFormat& mark);
  void flushBatch();
  void placeInCell(const QTextBlockFormat& block, const QTextCharFormat& mark, int depth, bool endsCell);
  // Places the paragraph in the cursor's block if it is free, else in a new block after it. `empty`: the
  // paragraph has no text.
  void startBlock(QTextCursor& cursor, bool& free, const QTextBlockFormat& block, const QTextCharFormat& mark,
                  bool empty);
  void insertRuns(QTextCursor& cursor);
  // Opens a table in the current cell of the innermost open one, or in the text when none is open.
  void openTable();
  void closeTable();
  void closeTables(std::size_t depth);
  // Gives the kept RTF that came since the last run to `format`, the next run's or paragraph's.
  template <typename Format>
  void attachKept(Format& format);

  QTextDocument& document_;
  QTextCursor cursor_;
  bool blockFree_ = true;  // the cursor's block is empty and holds no paragraph yet

  QString paragraph_;
  QStringDecoder utf8Decoder_;
  std::vector<Run> runs_;
  static constexpr std::size_t kMaxCachedFormats = 256;
  struct CachedFormat {
    std::uint64_t key = 0;
    rtf::CharFormat rtf;
    QTextCharFormat qt;
  };
  std::vector<CachedFormat> formats_;
  std::size_t current_ = 0;  // the format of the latest call of qtFormat

  std::pair<rtf::ParagraphFormat, QTextBlockFormat> paragraphFormat_;

  // Paragraphs in one format throughout (text and mark alike) and of one paragraph format, waiting to be placed
  // by one insertion: their texts joined by paragraph separators, which Qt makes into blocks of the cursor's
  // block format. Placing each paragraph by itself costs a block insertion and a text insertion, and Qt's cost
  // per insertion is most of the time of a reading. Whatever places content through a cursor flushes it first.
  QString batch_;
  QTextBlockFormat batchBlock_;
  QTextCharFormat batchMark_;
  bool batchOpen_ = false;

  rtf::Font defaultFont_;
  bool unnamedDefaultFont_ = false;  // the file names no default font: its text is saved in none

  struct OpenTable {
    QTextTable* table = nullptr;
    int widestRow = 0;  // cells of the row that gave the table its column widths
    int row = 0, column = 0;
    int columns = 1;  // of the table when the last row was defined
    bool cellUsed = false;  // the current cell's last block holds a paragraph already
    TableGrid grid;
  };
  // The definition a row of the table at that depth began with comes before its first paragraph.
  void planRow(std::size_t depth);
  void defineRow(OpenTable& open, const rtf::RowFormat& row);
  void mergeRow(OpenTable& open, const rtf::RowFormat& row);
  static void merge(QTextTable& table, int row, int column, int rows, int columns);
  static void reachLastColumn(QTextTable& table, int row, int column);
  // The cell the open table's next paragraph goes to; the table grows to hold it.
  static QTextTableCell currentCell(const OpenTable& open);

  rtf::RowFormat rowDefinition_;  // of the row in hand
  std::vector<std::optional<rtf::RowFormat>> rowStarts_;  // by depth from 1, until the row's first paragraph
  std::vector<OpenTable> tables_;  // the open tables, outermost first
  int afterTable_ = -1;  // where the block after the table closed last begins
  int pictures_ = 0;

  QList<QByteArray> documentKept_;
  QByteArray pendingKept_;
  int keptItems_ = 0;

  QList<DocumentFields::Field> fields_;  // open, outermost first
  QList<std::size_t> runsAtFieldStart_;
  std::size_t runCount_ = 0;
  int fieldIds_ = 0;
  DocumentLists lists_;
  QTextBlock lastBlock_;  // the block placed last, when it was placed alone
};
