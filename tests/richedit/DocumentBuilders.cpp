/*
 * Builds small documents by name, each around one kind of content such as character formats,
 * tables or pictures. names() and build() read the same map, in which a name leads to a function
 * that types through a QTextCursor, so a new builder needs an entry there to be found. The
 * builders clear nothing and count on a cursor at the start of an empty document. Names come out
 * in the map's sorted order, not in the order written.
 */
#include "DocumentBuilders.h"

#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>
#include <functional>
#include <map>

namespace {

using Builder = std::function<void(QTextCursor&)>;

// Starts from an empty format, so only the properties that `set` touches are present in the
// result. The others stay unset and fall back to the document's defaults, which is not the same as
// storing the default values.
QTextCharFormat chars(const std::function<void(QTextCharFormat&)>& set) {
  QTextCharFormat f;
  set(f);
  return f;
}

QTextBlockFormat block(const std::function<void(QTextBlockFormat&)>& set) {
  QTextBlockFormat f;
  set(f);
  return f;
}

// A run inserted with a format takes that format alone, so nothing carries over from the run
// before it. Neighbouring runs differ in format and therefore stay separate fragments.
void characterFormats(QTextCursor& c) {
  c.insertText("plain ");
  c.insertText("bold ", chars([](auto& f) { f.setFontWeight(QFont::Bold); }));
  c.insertText("italic ", chars([](auto& f) { f.setFontItalic(true); }));
  c.insertText("underline ", chars([](auto& f) { f.setFontUnderline(true); }));
  c.insertText("strike ", chars([](auto& f) { f.setFontStrikeOut(true); }));
  c.insertText("red ", chars([](auto& f) { f.setForeground(QColor(255, 0, 0)); }));
  c.insertText("on yellow ", chars([](auto& f) { f.setBackground(QColor(255, 255, 0)); }));
  c.insertText("big ", chars([](auto& f) { f.setFontPointSize(20); }));
  // RTF gives font sizes in half points, so 10.5 pt is 21 there; rounding to whole points would
  // show.
  c.insertText("half ", chars([](auto& f) { f.setFontPointSize(10.5); }));
  c.insertText("x", chars([](auto& f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); }));
  c.insertText("y", chars([](auto& f) { f.setVerticalAlignment(QTextCharFormat::AlignSubScript); }));
  c.insertText(" Courier", chars([](auto& f) { f.setFontFamilies({"Courier New"}); }));
  // Besides its Cyrillic letters the name holds a semicolon, the character that ends an entry in
  // RTF's font table.
  c.insertText(" Шрифт", chars([](auto& f) { f.setFontFamilies({"Мой шрифт;2"}); }));
  c.insertText(" all", chars([](auto& f) {
                 f.setFontWeight(QFont::Bold);
                 f.setFontItalic(true);
                 f.setFontUnderline(true);
                 f.setFontStrikeOut(true);
                 // Three different components in each colour, so red, green and blue in the wrong
                 // order would show.
                 f.setForeground(QColor(1, 2, 3));
                 f.setBackground(QColor(250, 251, 252));
                 f.setFontPointSize(7);
               }));
}

void paragraphFormats(QTextCursor& c) {
  // An empty document already has one block, so the first paragraph is formatted in place and only
  // the later ones are inserted.
  c.setBlockFormat(block([](auto& f) { f.setAlignment(Qt::AlignHCenter); }));
  c.insertText("centred");
  c.insertBlock(block([](auto& f) { f.setAlignment(Qt::AlignRight); }));
  c.insertText("right");
  c.insertBlock(block([](auto& f) { f.setAlignment(Qt::AlignJustify); }));
  c.insertText("justified");
  c.insertBlock(block([](auto& f) {
    f.setLeftMargin(96);
    f.setRightMargin(48);
    // With the left margin of 96 the first line starts at 96 - 24 = 72 and the others at 96, a
    // hanging indent.
    f.setTextIndent(-24);
    f.setTopMargin(8);
    f.setBottomMargin(12);
  }));
  c.insertText("indented, with space around");
  // A twip is 1/1440 inch, and at 96 pixels to the inch that makes 1440 / 96 = 15 twips a pixel,
  // so 1/15 is one twip.
  c.insertBlock(block([](auto& f) { f.setLeftMargin(1.0 / 15); }));
  c.insertText("one twip");
}

void cyrillicAndBeyond(QTextCursor& c) {
  c.insertText(QString::fromUtf8("Съешь же ещё этих мягких французских булок, да выпей чаю. Ёё №"));
  c.insertBlock();
  // The emoji lies beyond the 16-bit range and takes two QChars, a surrogate pair; the other
  // characters take one each.
  c.insertText(QString::fromUtf8("Smile 😀, euro €, CJK 漢字, Greek αβγ"));
  c.insertBlock();
  c.insertText("Escapes: \\ { } \t tab");
}

void lineBreaks(QTextCursor& c) {
  c.insertText(QString("first line") + QChar::LineSeparator + "second line" + QChar::LineSeparator);
  c.insertText("bold after break", chars([](auto& f) { f.setFontWeight(QFont::Bold); }));
}

// Leaves four paragraphs: an empty one, "between", and two more empty ones. The last has no text
// to carry its 30 pt, so the size sits in the block's own character format.
void emptyParagraphs(QTextCursor& c) {
  c.insertBlock();
  c.insertText("between");
  c.insertBlock();
  c.insertBlock(QTextBlockFormat(), chars([](auto& f) { f.setFontPointSize(30); }));
}

void fillCell(QTextTable& table, int row, int column, const QString& text) {
  table.cellAt(row, column).firstCursorPosition().insertText(text);
}

void table(QTextCursor& c) {
  c.insertText("before");
  c.insertBlock();
  QTextTable* t = c.insertTable(2, 3);
  fillCell(*t, 0, 0, QString::fromUtf8("Ячейка"));
  fillCell(*t, 0, 1, "bold");
  QTextCursor cell = t->cellAt(0, 1).firstCursorPosition();
  cell.select(QTextCursor::BlockUnderCursor);
  cell.mergeCharFormat(chars([](auto& f) { f.setFontWeight(QFont::Bold); }));
  // Cells (0,2), (1,0) and (1,1) get no text, so empty cells are part of this document too.
  QTextCursor twoParagraphs = t->cellAt(1, 2).firstCursorPosition();
  twoParagraphs.insertText("one");
  twoParagraphs.insertBlock(block([](auto& f) { f.setAlignment(Qt::AlignRight); }));
  twoParagraphs.insertText("two");
  // A new cursor moved to the document's end reaches the paragraph that Qt keeps below a table.
  QTextCursor after(c.document());
  after.movePosition(QTextCursor::End);
  after.insertText("after");
}

void tableFirst(QTextCursor& c) {
  QTextTable* t = c.insertTable(1, 2);
  fillCell(*t, 0, 0, "a");
  fillCell(*t, 0, 1, "b");
}

void picture(QTextCursor& c) {
  QImage image(4, 3, QImage::Format_RGB32);
  image.fill(QColor(10, 200, 30));
  // The image formats below hold only a name; the pixels are looked up in the document's resources
  // under it, so the two names must match.
  c.document()->addResource(QTextDocument::ImageResource, QUrl("made:green"), image);
  c.insertText("picture: ");
  QTextImageFormat f;
  f.setName("made:green");
  f.setWidth(40);
  f.setHeight(30);
  c.insertImage(f);
  c.insertText(" and natural size: ");
  QTextImageFormat natural;
  // Without a width and height the format reports 0 for both, and the picture shows at its own 4
  // by 3 pixels instead of 40 by 30.
  natural.setName("made:green");
  c.insertImage(natural);
}

const std::map<QString, Builder>& builders() {
  static const std::map<QString, Builder> all = {
      {"empty", [](QTextCursor&) {}},
      {"one word", [](QTextCursor& c) { c.insertText("word"); }},
      {"character formats", characterFormats},
      {"paragraph formats", paragraphFormats},
      {"cyrillic and beyond", cyrillicAndBeyond},
      {"line breaks", lineBreaks},
      {"empty paragraphs", emptyParagraphs},
      {"table", table},
      {"table first", tableFirst},
      {"picture", picture},
  };
  return all;
}

}  // namespace

QStringList DocumentBuilders::names() {
  QStringList out;
  for (const auto& [name, builder] : builders()) out << name;
  return out;
}

void DocumentBuilders::build(const QString& name, QTextDocument& document) {
  QTextCursor cursor(&document);
  // A name that is not in the map makes at() throw std::out_of_range rather than leave the
  // document quietly empty.
  builders().at(name)(cursor);
}
