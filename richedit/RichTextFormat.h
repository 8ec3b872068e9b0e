#pragma once

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <map>
#include <optional>
#include <vector>

#include "rtf/Format.h"

class QFont;
class QTextDocument;

// Converts formatting between the RTF engine and the Qt text document. Lengths: 15 twips are one Qt document
// unit (a pixel at 96 dots per inch), so twips -> Qt -> twips gives back every whole number of twips.
class RichTextFormat {
 public:
  static constexpr int kTwipsPerPixel = 15;

  static double twipsToPixels(int twips);
  static int pixelsToTwips(double pixels);

  static QTextCharFormat toQt(const rtf::CharFormat& format);
  // Properties the format does not set are taken from `documentFont` (size) or left at their default; an
  // unset family stays empty, the document's default font.
  static rtf::CharFormat toRtf(const QTextCharFormat& format, const QFont& documentFont);

  // A list item with an indent of its own shows its text and label where word processors show them
  // (showListItemIndent); its own first-line indent is kept beside, and listItemFirstIndent gives it back.
  static QTextBlockFormat toQt(const rtf::ParagraphFormat& format);
  // The first-line indent of a list item is not the one shown (see toQt): `listItemFirstIndent` gives it.
  static rtf::ParagraphFormat toRtf(const QTextBlockFormat& format, int tableDepth);
  static void showListItemIndent(QTextBlockFormat& format, int leftIndent, int firstLineIndent);
  static void showLevelIndent(QTextBlockFormat& format, const rtf::ParagraphFormat& paragraph);
  static void showOutlined(QTextCharFormat& format, const std::optional<rtf::Color>& color);
  static constexpr std::uint8_t kOutlined = 1;  // rtf::CharAttributes::effects
  static int listItemFirstIndent(const QTextBlockFormat& format);
  // The paragraph's tab stops as read (with their leaders), or as Qt's format gives them.
  static std::vector<rtf::TabStop> tabStops(const QTextBlockFormat& format);
  // Whether a list item's block shows a left indent, its own or its level's, so that its list adds none.
  static bool hasOwnListIndent(const QTextBlockFormat& format);

  // A table cell's definition in its row `row`: shown as the cell's shading, borders and padding, kept whole.
  static void setCell(QTextTableCellFormat& format, const rtf::RowFormat& row, std::size_t cell);
  // The left padding the row's cell shows, in pixels.
  static double leftPadding(const rtf::RowFormat& row, std::size_t cell);
  // The cell's definition, with its row's gap and left edge in `row`; empty for a cell that has none.
  static std::optional<rtf::CellFormat> cellOf(const QTextTableCellFormat& format, rtf::RowFormat& row);
  // A merge keeps the definitions of the cells it covers in the cell that spans them, by their place from it;
  // `covered` brings those it spans itself.
  static void addCovered(QTextTableCellFormat& span, int rowOffset, int columnOffset,
                         const QTextTableCellFormat& covered);
  static std::optional<rtf::CellFormat> coveredOf(const QTextTableCellFormat& span, int rowOffset,
                                                  int columnOffset, rtf::RowFormat& row);
  // Without a definition and covered cells of its own (Qt gives a cell it adds those of a neighbour); false
  // when it had none.
  static bool clearCell(QTextTableCellFormat& format);
  // The covered cells from `columnOffset` on move one column to the right (a column came in there); false when
  // the span covers none there.
  static bool shiftCovered(QTextTableCellFormat& span, int columnOffset);

  // The font that a document read from RTF names as its default (\deff): text without a font of its own is in
  // it. A new document and plain text have none; their text is in the editor's font.
  static void setDefaultFont(QTextDocument& document, const rtf::Font& font);
  static void clearDefaultFont(QTextDocument& document);  // and the style sheet
  static std::optional<rtf::Font> defaultFont(const QTextDocument& document);
  // The code page of the bytes of text in the default font, kept RTF's included, of a document read from RTF
  // that names no default font; 0 for none.
  static void setDefaultCodePage(QTextDocument& document, int codePage);
  static int defaultCodePage(const QTextDocument& document);
  // The style sheet a document was read with, kept for writing it back; empty for one without.
  static void setStyleSheet(QTextDocument& document, const std::vector<rtf::Style>& styles);
  static std::vector<rtf::Style> styleSheet(const QTextDocument& document);
  // The font table a document was read with, by the file's numbers: what the font words of its kept RTF name.
  // None for a document not read from RTF.
  static void setFontTable(QTextDocument& document, const std::map<int, rtf::Font>& fonts);
  static std::optional<std::map<int, rtf::Font>> fontTable(const QTextDocument& document);
  // The same of its colour table, for the colour words of its kept RTF; an entry of no colour is automatic.
  static void setColorTable(QTextDocument& document, const std::vector<std::optional<rtf::Color>>& colors);
  static std::optional<std::vector<std::optional<rtf::Color>>> colorTable(const QTextDocument& document);
  // The RTF font of a Qt font: its family, the style hint's font family, the Cyrillic charset.
  static rtf::Font rtfFont(const QFont& font);
  // The size of a Qt font in half-points; a size in pixels counts at 96 dots per inch, whole points as Windows
  // rounds them (11 pixels are 8 points).
  static int halfPoints(const QFont& font);

  // What Qt's formats cannot show is kept beside them in properties of these numbers, and written back.
  enum Property {
    kFontTraits = QTextFormat::UserProperty + 0x1500,  // QVariantList: family, charset, pitch, alt, panose
    kUnderlineKind,                                    // int, rtf::Underline
    kDoubleStrike,                                     // bool
    kSmallCapsWithCaps,                                // bool: \caps and \scaps both on
    kShading,                                          // QColor of \cb, \chcbpat
    kExpand,                                           // int, quarter points
    kScaleX,                                           // int, percent
    kLineSpacing,                                      // int, \sl
    kLineSpacingMultiple,                              // bool, \slmult
    kTabs,                                             // QVariantList of ints: position, alignment, leader...
    kStyle,                                            // int, \sN
    kCell,                                             // a cell's definition and its row's
    kCharacterStyle,                                   // int, \csN
    kCoveredCells,  // QVariantList of QVariantLists: row offset, column offset, as kCell
    kRevision,                                         // QVariantList: a run's tracked change, rtf::Revision
    kDeletionStrike,                                   // bool: the strike-through only shows a deletion
    kInsertionUnderline,                               // bool: the underline only shows an insertion
    kInsertionColour,                                  // QColor: the colour only shows an insertion's author
    kShadingWords,                                     // int: the one word that gave the shading
    kOffset,                                           // int, half-points raised (\up) or lowered (\dn, < 0)
    kParagraphWords,                                   // QByteArray: a paragraph's words not shown, as read
    kEffects,                                          // int, rtf::CharAttributes::effects
    kZeroIndents,                                      // int, rtf::ParagraphFormat::zeroIndents of a list item
    kListFirstIndent,                                  // int, twips: a list item's first-line indent, not shown
    kLevelLeftIndent,                                  // int, twips: the left indent shown is its list level's
    kUnnamedDefaultFont,  // bool: text of a file that names no default font, shown in the editor's, saved in none
    kHollow,                                           // bool: outlined letters' fill is clear; their colour automatic
    kParagraphBox,                                     // rtf::ParagraphBox: borders and shading, shown as its colour
    kCharBox,                                          // rtf::CharBox: a run's shading and border
    kHighlight,                                        // bool: a highlight of the colour its shading shows
  };
};
