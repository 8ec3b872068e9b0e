/*
 * Drives the RTF reader with small documents and compares what its sink heard with expected text
 * and format descriptions. Inputs go through rtf::read in one piece, or through a Reader that is
 * fed blocks and then finished; finish comes after the last block and gives the final status. Many
 * tests share one header, so font and colour numbers mean the same thing from row to row. A
 * recording sink turns the events into short strings, and most checks are string comparisons on
 * those. Several tests repeat an input cut at many places, which checks the state the reader
 * carries from one block to the next.
 */
#include <algorithm>

#include <QDir>
#include <QFile>
#include <QTest>
#include <map>
#include <string>

#include "RecordingSink.h"
#include "rtf/Reader.h"

// addColumn and QFETCH store values by their metatype, so std::string is declared one, at global
// scope as the macro requires. Inputs are byte strings because they hold raw code page bytes and
// even zeros, which a QString would not keep as they are.
Q_DECLARE_METATYPE(std::string)

namespace {

using Kind = RecordingSink::Kind;

// A header with a Cyrillic default font, a Western, a symbol and an Eastern European one, and two colours.
const std::string kHead =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman\\fcharset204 Times New Roman;}"
    "{\\f1\\fswiss\\fcharset0 Arial;}{\\f2\\fnil\\fcharset2 Symbol;}{\\f3\\fnil\\fcharset238 Tahoma CE;}}"
    "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n";

// kHead opens the outermost group without closing it, and the brace added here ends the document.
// The body therefore starts after the font and colour tables, in the default font f0, which reads
// bytes as Cyrillic. Rows that need another code page or no font table build their whole input
// instead.
std::string doc(const std::string& body) { return kHead + body + "}"; }

// Lists as Word writes them: ls1 numbered "1." then "1.a)", ls2 a symbol-font bullet, ls3 upper roman from 3.
const std::string kLists =
    "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
    "{\\levelnumbers\\'01;}}{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'04\\'00.\\'01);}{\\levelnumbers"
    "\\'01\\'03;}}\\listid100}{\\list{\\listlevel\\levelnfc23{\\leveltext\\leveltemplateid67698689\\'01\\u-3913 ?;}}"
    "\\listid200}{\\list{\\listlevel\\levelnfc1\\levelstartat3{\\leveltext\\'01\\'00;}}{\\listname Roman;}"
    "\\listid300}}{\\*\\listoverridetable{\\listoverride\\listid100\\listoverridecount0\\ls1}{\\listoverride"
    "\\listid200\\listoverridecount0{\\lfolevel{\\listlevel{\\leveltext\\'01x;}}}\\ls2}{\\listoverride\\listid300"
    "\\ls3}}";

// The document's content: the default font's announcement, checked on its own, is left out.
RecordingSink readAll(const std::string& input, rtf::Status* status = nullptr) {
  // The sink is local and goes back by value, so a caller must keep the result alive while it
  // holds pointers from findText.
  RecordingSink sink;
  const rtf::Status got = rtf::read(input, sink);
  if (status) *status = got;
  // Tests index the events from the first piece of content: for a\b\par the text is event 0 and
  // the paragraph end event 1. An announcement left in front would shift those indexes and the
  // event counts.
  std::erase_if(sink.events, [](const RecordingSink::Event& e) { return e.kind == Kind::DefaultFont || e.kind == Kind::StyleSheet; });
  return sink;
}

// Matches a text event as a whole, not a part of one, so the wanted words must stand alone in one
// format. The first match wins, and the pointer leads into sink.events: it holds while that sink
// lives and its vector is not changed. Null means no such run, and callers check for it before
// they look at the format.
const RecordingSink::Event* findText(const RecordingSink& sink, const std::string& text) {
  for (const auto& e : sink.events)
    if (e.kind == Kind::Text && e.data == text) return &e;
  return nullptr;
}

// The smallest file that passes for a PNG: its signature and an IHDR chunk's start, with bytes that need
// escaping in \bin data ({, }, \) and zero.
constexpr char kPngBytes[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR{}\\\x00\xff";
// The length is given because the bytes hold zeros: a string made from the pointer alone would end
// after the eight bytes of the signature. Subtracting one drops the zero that ends the literal,
// which leaves 21 bytes.
const std::string kPng(kPngBytes, sizeof kPngBytes - 1);

// Writes two lower-case digits a byte, the high half first, as picture data stands in RTF: 0x89
// becomes 89.
std::string hex(const std::string& bytes) {
  static const char* const digits = "0123456789abcdef";
  std::string out;
  // The byte is taken as unsigned so that the shift gives 0 to 15. As a signed char 0x89 would be
  // negative and would index before the digits.
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// What a table's rows report of their start, cells and end, as "start1 1000 2000|cell1|row1".
class RowLog final : public rtf::Sink {
 public:
  // Text and line breaks leave no entry, so the log shows nothing but the order of paragraph, cell
  // and row events.
  void text(std::string_view, const rtf::CharFormat&) override {}
  void lineBreak(const rtf::CharFormat&) override {}
  void paragraphEnd(const rtf::ParagraphFormat&, const rtf::CharFormat&) override { add("par"); }
  // The depth is read from the paragraph that closes the cell, while rows get theirs as a
  // parameter; a nested cell shows as cell2.
  void cellEnd(const rtf::ParagraphFormat& p) override { add("cell" + std::to_string(p.tableDepth)); }
  void rowEnd(int depth) override { add("row" + std::to_string(depth)); }
  // The right edges follow in cell order: \cellx1000\cellx2000 in an outer row gives "start1 1000
  // 2000".
  void rowStart(const rtf::RowFormat& row, int depth) override {
    std::string entry = "start" + std::to_string(depth);
    for (const rtf::CellFormat& cell : row.cells) entry += ' ' + std::to_string(cell.right);
    add(entry);
  }
  void picture(rtf::PictureFormat, std::string_view, int, int) override {}
  std::string log;

 private:
  // The bar goes in front of an entry once the log holds something, so the log neither begins nor
  // ends with one.
  void add(const std::string& entry) { log += (log.empty() ? "" : "|") + entry; }
};

}  // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot named without that ending, which then runs once for each row; the column names and types
// there must match the QFETCH lines.
class ReaderTest : public QObject {
  Q_OBJECT
 private slots:
  // In the expected strings a line end stands for the end of a paragraph, ^ for a line break, |
  // for the end of a cell and # for the end of a row. Nested tables carry their depth, as {2|} and
  // {2#}. Notes and pictures show as [note] and [picture].
  void text_data() {
    QTest::addColumn<std::string>("input");
    QTest::addColumn<QString>("expected");
    // Code pages
    QTest::newRow("\\'xx under \\ansicpg1251")
        << std::string("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\par}") << QString("При\n");
    // The font's charset outranks the page of the document: under 1252 the same two bytes would be
    // Ï and ð.
    QTest::newRow("\\'xx under a \\fcharset204 font")
        << std::string("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fcharset204 T;}}\\'cf\\'f0\\par}")
        << QString("Пр\n");
    // One byte, two characters: 0xE9 is é in the Western font f1 and й in the Cyrillic f0, so the
    // page has to follow the current font and not the document.
    QTest::newRow("font switch changes the page") << doc("\\f1\\'e9\\f0\\'e9\\par") << QString("éй\n");
    QTest::newRow("group end restores the page") << doc("{\\f1\\'e9}\\'e9\\par") << QString("éй\n");
    // 0x9A is š on the Western page too, where 0xB3 would be ³. The second byte is the one that
    // shows the Eastern European page in use.
    QTest::newRow("\\fcharset238") << doc("\\f3\\'9a\\'b3\\par") << QString("šł\n");
    // Charset 0 alone would make 0xFF a ÿ; the page named by \cpg wins and gives я.
    QTest::newRow("\\cpg overrides the charset")
        << std::string("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0\\cpg1251 T;}}\\'ff\\par}") << QString("я\n");
    // Charset 1 names no page of its own, so the font falls back to the page of the document.
    QTest::newRow("default charset takes \\ansicpg")
        << std::string("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset1 T;}}\\'ff\\par}") << QString("я\n");
    QTest::newRow("raw bytes under \\ansicpg1251")
        << std::string("{\\rtf1\\ansi\\ansicpg1251 \xcf\xf0\xe8\\par}") << QString("При\n");
    QTest::newRow("raw bytes under a font") << doc("\\f1 caf\xe9\\par") << QString("café\n");
    QTest::newRow("\\fcharset177 is Hebrew")
        << std::string("{\\rtf1{\\fonttbl{\\f0\\fcharset177 D;}}\\'e0\\par}") << QString::fromUtf8("א\n");
    // Two escapes make one character here, so a byte cannot be decoded on its own as soon as it is
    // read.
    QTest::newRow("double-byte charset")
        << std::string("{\\rtf1{\\fonttbl{\\f0\\fcharset128 M;}}\\'82\\'a0\\par}") << QString::fromUtf8("あ\n");
    QTest::newRow("\\pc is code page 437") << std::string("{\\rtf1\\pc \\'c9\\par}") << QString("╔\n");
    QTest::newRow("code page 866") << std::string("{\\rtf1\\ansi\\ansicpg866 \\'80\\'ef\\par}") << QString("Ая\n");
    // As word processors keep a symbol font's characters: in the private use area, drawn by the font.
    QTest::newRow("symbol font text") << doc("\\f2 a\\'b7\\'b1\\par") << QString::fromUtf8("a\uF0B7\uF0B1\n");
    // The same byte stays in the private use area as body text, as the row above shows. In a label
    // it turns into an ordinary bullet, since a label becomes plain text.
    QTest::newRow("symbol font label shows its bullet") << doc("{\\pntext\\f2\\'b7\\tab}x\\par") << QString::fromUtf8("•\tx\n");
    // Unicode
    QTest::newRow("\\u with fallback") << doc("\\u1055?\\u1088?\\par") << QString("Пр\n");
    QTest::newRow("negative \\u") << doc("\\u-3?\\par") << QString(QChar(0xFFFD)) + "\n";
    // The halves are -10179 + 65536 = 0xD83D and -8704 + 65536 = 0xDE00, which together make
    // U+1F600. The ? after the first half is its fallback and must not part the pair.
    QTest::newRow("surrogate pair") << doc("\\u-10179?\\u-8704?\\par") << QString::fromUtf8("😀\n");
    // A half without its partner becomes one replacement character, here and in the next row, and
    // the x behind it is kept.
    QTest::newRow("lone low surrogate") << doc("\\u-8704?x\\par") << QString(QChar(0xFFFD)) + "x\n";
    QTest::newRow("lone high surrogate") << doc("\\u-10179?x\\par") << QString(QChar(0xFFFD)) + "x\n";
    // With no fallback to skip, the blank still ends the control word and is not text, so ab
    // follows directly.
    QTest::newRow("\\uc0 has no fallback") << doc("\\uc0\\u1055\\u1088 ab\\par") << QString("Прab\n");
    // The fallback is counted in characters, not in source bytes: the four bytes of \'cf are one,
    // so z is already text.
    QTest::newRow("\\'xx counts as one") << doc("\\u1055\\'cfz\\par") << QString("Пz\n");
    QTest::newRow("\\uc2 skips two") << doc("\\uc2\\u1055\\'cf\\'cfxy\\par") << QString("Пxy\n");
    QTest::newRow("\\uc is scoped") << doc("{\\uc2\\u1055ab}\\u1088cd\\par") << QString("Прd\n");
    // Two of the three fallback characters are still owed when the brace comes. The debt ends
    // there; carried on, it would swallow the b.
    QTest::newRow("fallback ends at a group") << doc("{\\uc3\\u1055a}b\\par") << QString("Пb\n");
    // A control word ends the fallback as well, otherwise the end of the paragraph would be lost
    // as a replacement for П.
    QTest::newRow("fallback ends at a control word") << doc("\\u1055\\par") << QString("П\n");
    // 128512 is 0x1F600, too large for a code unit, and is taken as the code point itself.
    QTest::newRow("whole code point in \\u") << doc("\\u128512?\\par") << QString::fromUtf8("😀\n");
    // Named characters and escapes
    QTest::newRow("named characters") << doc("\\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet\\tab\\par")
                                      << QString::fromUtf8("—–‘’“”•\t\n");
    QTest::newRow("control symbols") << doc("a\\~b\\-c\\_d\\par") << QString::fromUtf8("a\u00a0b\u00adc\u2011d\n");
    QTest::newRow("escaped specials") << doc("\\\\\\{\\}\\par") << QString("\\{}\n");
    // Skipped groups
    QTest::newRow("\\info") << doc("a{\\info{\\title T}{\\author A}}b\\par") << QString("ab\n");
    QTest::newRow("\\stylesheet") << doc("a{\\stylesheet{\\s0 Normal;}}b\\par") << QString("ab\n");
    // The star in front of an unknown word drops the group with all it holds, the nested group of
    // the known word \b included.
    QTest::newRow("unknown \\* group") << doc("a{\\*\\shinynew {\\b x}y}b\\par") << QString("ab\n");
    QTest::newRow("\\header and \\footer")
        << doc("a{\\header h}{\\footerr f}{\\headerl g}{\\footerf e}b\\par") << QString("ab\n");
    QTest::newRow("\\themedata and friends") << doc("a{\\*\\themedata 0102}{\\*\\colorschememapping 3c}{\\*\\datastore "
                                                    "01}{\\*\\xmlnstbl {\\xmlns1 u}}b\\par")
                                             << QString("ab\n");
    QTest::newRow("list tables")
        << doc("a{\\*\\listtable{\\list{\\listlevel{\\leveltext\\'01\\'b7;}}}}{\\*\\listoverridetable{\\listoverride "
               "\\ls1}}b\\par")
        << QString("ab\n");
    QTest::newRow("\\rsidtbl and \\generator")
        << doc("a{\\*\\rsidtbl \\rsid1}{\\*\\generator Writer;}b\\par") << QString("ab\n");
    QTest::newRow("hidden text is kept") << doc("a{\\v hid\\'e9\\u1090?\\tab}b\\v c\\v0 d\\par")
                                         << QString::fromUtf8("ahidйт\tbcd\n");
    QTest::newRow("\\footnote") << doc("a{\\footnote note}b\\par") << QString("a[note]b\n");
    QTest::newRow("picture that is no PNG") << doc("a{\\pict\\wmetafile8 0102abcdef}b\\par") << QString("ab\n");
    // Writers give the same picture twice, once for readers that know \shppict and once for the
    // others. Taking both would show it twice.
    QTest::newRow("\\nonshppict") << doc("a{\\*\\shppict{\\pict\\pngblip " + hex(kPng) +
                                         "}}{\\nonshppict{\\pict\\wmetafile8 01}}b\\par")
                                  << QString("a[picture]b\n");
    // Tables alone are no content, so not even an empty paragraph is reported.
    QTest::newRow("only the font table") << kHead + "}" << QString();
    QTest::newRow("\\upr takes \\ud") << doc("{\\upr{ansi}{\\*\\ud{uni}}}\\par") << QString("uni\n");
    // Fields and objects
    QTest::newRow("field shows its result")
        << doc("see {\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt {\\ul link}}}.\\par")
        << QString("see link.\n");
    QTest::newRow("field instruction without \\*")
        << doc("{\\field{\\fldinst PAGE}{\\fldrslt 3}}\\par") << QString("3\n");
    // What remains is the end of the paragraph. The text of \result must not appear, since it
    // would stand beside the kept object as a second copy.
    QTest::newRow("object is kept whole, as a picture, not its result's text")
        << doc("{\\object\\objemb{\\*\\objclass Paint}{\\*\\objdata 0102}{\\result shown}}\\par") << QString("\n");
    // Structure
    QTest::newRow("line, paragraph, page") << doc("a\\line b\\par c\\page d\\par") << QString("a^b\nc\nd\n");
    // The page break right after \par adds no empty paragraph; in the row above, where a paragraph
    // is still open, the break ends it.
    QTest::newRow("page break after a paragraph end") << doc("a\\par\\page b\\par") << QString("a\nb\n");
    QTest::newRow("\\sect ends a paragraph") << doc("a\\sect b\\par") << QString("a\nb\n");
    // The last paragraph has no \par of its own and is ended when the document closes.
    QTest::newRow("open last paragraph is ended") << doc("a\\par b") << QString("a\nb\n");
    // A backslash before a line end means \par, and the two bytes of the line end count as one, so
    // there is one paragraph end and not two.
    QTest::newRow("escaped line end is a paragraph") << doc("a\\\r\nb\\par") << QString("a\nb\n");
    QTest::newRow("empty document") << std::string("{\\rtf1}") << QString();
    QTest::newRow("text after the last brace is ignored") << doc("a\\par") + "tail" << QString("a\n");
    // Lists
    QTest::newRow("bullet from \\listtext")
        << doc("{\\listtext\\pard\\plain\\f2 \\'b7\\tab}\\ls1\\ilvl0 item\\par") << QString("•\titem\n");
    QTest::newRow("number from \\listtext")
        << doc("{\\listtext 1.\\tab}one\\par{\\listtext 2.\\tab}two\\par") << QString("1.\tone\n2.\ttwo\n");
    QTest::newRow("\\pntext without a numbering of its paragraph is its label")
        << doc("{\\pntext\\f2\\'b7\\tab}item\\par") << QString("•\titem\n");
    // The \pn group after the label says that the paragraph is numbered, so the label is dropped.
    // The second paragraph has a label but no group; as no \pard came between, the numbering still
    // holds and its label goes too.
    QTest::newRow("\\pntext of a numbered paragraph is no text")
        << doc("{\\pntext\\f2\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf2{\\pntxtb\\'b7}}item\\par{\\pntext\\f2\\'b7\\tab}next\\par")
        << QString("item\nnext\n");
    // The x settles the label as text before the numbering is known, so "1." and its tab stay
    // although a \pn group follows.
    QTest::newRow("text before the numbering stays text")
        << doc("{\\pntext 1.\\tab}x{\\*\\pn\\pnlvlbody\\pndec}item\\par") << QString("1.\txitem\n");
    // Where a list table numbers the items, their labels are no text: the paragraphs carry their list.
    QTest::newRow("items of the list table have no label in their text")
        << doc(kLists + "\\pard\\ls1 one\\par\\pard\\ls1 two\\par\\pard plain\\par") << QString("one\ntwo\nplain\n");
    QTest::newRow("nor have items of nested levels")
        << doc(kLists +
               "\\pard\\ls1 a\\par\\pard\\ls1\\ilvl1 b\\par\\pard\\ls1\\ilvl1 c\\par\\pard\\ls1 d\\par"
               "\\pard\\ls1\\ilvl1 e\\par")
        << QString("a\nb\nc\nd\ne\n");
    // The list table outweighs what the writer put in \listtext: the visible "7)" goes, as the
    // paragraph names a list that can be looked up.
    QTest::newRow("a visible \\listtext is no text beside a list table")
        << doc(kLists + "{\\listtext\\pard 7)\\tab}\\pard\\ls1 one\\par") << QString("one\n");
    // The label has no list behind it, so its line break is content. It opens a paragraph after
    // the row, which is then ended with the document.
    QTest::newRow("line break in a blank \\listtext keeps the paragraph open")
        << doc("\\trowd\\cellx100\\pard\\intbl a\\cell\\row{\\listtext\\line}") << QString("a|#^\n");
    QTest::newRow("unknown list has no label") << doc(kLists + "\\pard\\ls9 x\\par") << QString("x\n");
    // Tables
    QTest::newRow("cells and rows")
        << doc("\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row\\pard after\\par")
        << QString("a|b|#after\n");
    // \par inside a cell ends a paragraph but not the cell, so the sink hears two paragraph ends
    // of different kinds for one cell.
    QTest::newRow("two paragraphs in a cell")
        << doc("\\trowd\\cellx1000\\pard\\intbl a\\par b\\cell\\row") << QString("a\nb|#");
    // \nonesttables repeats the nested text for readers without nested tables. It has to be
    // skipped, or n1 and n2 would come twice.
    QTest::newRow("nested table inside its cell")
        << doc("\\trowd\\cellx5000\\pard\\intbl x\\par\\itap2 n1\\nestcell n2\\nestcell{\\*\\nesttableprops\\nestrow}"
               "{\\nonesttables n1 n2\\par}\\itap1 y\\cell\\row")
        << QString("x\nn1{2|}n2{2|}{2#}y|#");
    // The inner tables end from the inside out. After \pard the depth has to be given again by
    // \itap, and \intbl alone means the outer table.
    QTest::newRow("table three deep")
        << doc("\\trowd\\cellx5000\\pard\\intbl\\itap3 a\\nestcell{\\*\\nesttableprops\\nestrow}"
               "\\pard\\intbl\\itap2 b\\nestcell{\\*\\nesttableprops\\nestrow}\\pard\\intbl c\\cell\\row")
        << QString("a{3|}{3#}b{2|}{2#}c|#");
    // The word decides and not the depth in force: \cell closes a cell of depth 1 even under
    // \itap2, and the next row shows the reverse for \nestcell under depth 1.
    QTest::newRow("a \\cell ends a cell of the outermost table whatever the depth")
        << doc("\\trowd\\cellx5000\\pard\\intbl\\itap2 a\\cell\\row") << QString("a|#");
    QTest::newRow("a \\nestcell ends a nested cell whatever the depth")
        << doc("\\trowd\\cellx5000\\pard\\intbl a\\nestcell\\nestrow b\\cell\\row") << QString("a{2|}{2#}b|#");
    QTest::newRow("\\itap0 leaves the table")
        << doc("\\trowd\\cellx5000\\pard\\intbl a\\cell\\row\\intbl\\itap0 b\\par") << QString("a|#b\n");
    // A depth of 99999 is cut to 16, so a number in the file cannot make the reader keep thousands
    // of table levels. The \cell after it still closes the outer cell.
    QTest::newRow("depth is bounded")
        << doc("\\trowd\\cellx5000\\pard\\intbl\\itap99999 a\\nestcell\\nestrow b\\cell\\row") << QString("a{16|}{16#}b|#");
  }
  // The status is compared before the text, so a row whose input is not read as Ok fails there,
  // whatever text came through.
  void text() {
    QFETCH(std::string, input);
    QFETCH(QString, expected);
    rtf::Status status;
    const RecordingSink sink = readAll(input, &status);
    QCOMPARE(status, rtf::Status::Ok);
    QCOMPARE(QString::fromStdString(sink.plainText()), expected);
  }

  // Pages whose characters take more than one byte: whole, and fed in two blocks split anywhere.
  void multiByteText_data() {
    QTest::addColumn<std::string>("input");
    QTest::addColumn<QString>("expected");
    // Opens a Japanese document with a Western second font. Rows append a body and the closing
    // brace.
    const std::string jp = "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fcharset128 M;}{\\f1\\fcharset0 A;}}";
    QTest::newRow("lead and trail in two escapes") << jp + "\\'93\\'fa\\'96\\'7b\\par}" << QString::fromUtf8("日本\n");
    // The second byte of a pair may be an ordinary letter: \'83 followed by A is the pair 83 41,
    // one katakana. Letters can therefore not be passed on while a lead byte waits.
    QTest::newRow("trail byte as a raw letter") << jp + "\\'83A\\'83C\\par}" << QString::fromUtf8("アイ\n");
    // 0x5C is the backslash when it stands alone. As the second half of a pair it must be joined
    // to its lead byte, not seen as the start of a control word.
    QTest::newRow("trail byte that is a backslash") << jp + "\\'83\\'5c\\'95\\'5c\\par}" << QString::fromUtf8("ソ表\n");
    QTest::newRow("single-byte katakana") << jp + "\\'b1\\'b2x\\par}" << QString::fromUtf8("ｱｲx\n");
    // A lead byte still waiting when the control word arrives becomes a replacement character, and
    // it does so before the paragraph ends, so it stays in its paragraph.
    QTest::newRow("lead byte cut by a control word") << jp + "\\'82\\par}" << QString::fromUtf8("\uFFFD\n");
    // A brace keeps the two bytes apart: neither half is joined across it, and each gives its own
    // replacement character.
    QTest::newRow("lead byte cut by a group") << jp + "\\'82{\\'a0}\\par}" << QString::fromUtf8("\uFFFD\uFFFD\n");
    // A blank cannot complete the pair. The lead byte is given up alone and the blank stays in the
    // text, so broken input costs no good character.
    QTest::newRow("ascii that trails nothing stands") << jp + "\\'82 x\\par}" << QString::fromUtf8("\uFFFD x\n");
    QTest::newRow("western font in a japanese document") << jp + "\\f1\\'e9\\f0\\'82\\'a0\\par}" << QString::fromUtf8("éあ\n");
    QTest::newRow("\\uc2 skips both bytes") << jp + "\\uc2\\u26085\\'93\\'fa\\u26412\\'96\\'7b!\\par}" << QString::fromUtf8("日本!\n");
    QTest::newRow("simplified chinese") << std::string("{\\rtf1{\\fonttbl{\\f0\\fcharset134 S;}}\\'d6\\'d0\\'ce\\'c4\\par}")
                                        << QString::fromUtf8("中文\n");
    QTest::newRow("traditional chinese") << std::string("{\\rtf1{\\fonttbl{\\f0\\fcharset136 T;}}\\'a4\\'a4\\'a4\\'e5\\par}")
                                         << QString::fromUtf8("中文\n");
    QTest::newRow("korean") << std::string("{\\rtf1{\\fonttbl{\\f0\\fcharset129 K;}}\\'c7\\'d1\\'b1\\'db\\par}")
                            << QString::fromUtf8("한글\n");
    // The font has no charset here; the page comes from \cpg alone.
    QTest::newRow("\\cpg of a font") << std::string("{\\rtf1{\\fonttbl{\\f0\\cpg936 S;}}\\'d6\\'d0\\par}")
                                    << QString::fromUtf8("中\n");
    QTest::newRow("mac japanese charset") << std::string("{\\rtf1\\mac{\\fonttbl{\\f0\\fcharset78 O;}}\\'82\\'a0\\par}")
                                          << QString::fromUtf8("あ\n");
    // Page 65001 makes the bytes of the document UTF-8, which the font follows as it names no
    // charset.
    const std::string utf8 = "{\\rtf1\\ansi\\ansicpg65001{\\fonttbl{\\f0 A;}}";
    // The characters take two, three and four bytes, each byte in an escape of its own, so a
    // sequence can stay open over several control symbols.
    QTest::newRow("utf-8 in escapes") << utf8 + "\\'d0\\'b6\\'e6\\'97\\'a5\\'f0\\'9f\\'98\\'80\\par}"
                                      << QString::fromUtf8("ж日😀\n");
    QTest::newRow("utf-8 raw") << utf8 + "\xd0\xb6\xe6\x97\xa5\\par}" << QString::fromUtf8("ж日\n");
    // The x after the cut-off \'d0 stands. The six bytes behind it hold no valid character and
    // give four replacement characters, not one for each byte.
    QTest::newRow("utf-8 broken") << utf8 + "\\'d0x\\'c0\\'80\\'ed\\'a0\\'80\\'b6\\par}"
                                  << QString::fromUtf8("\uFFFDx\uFFFD\uFFFD\uFFFD\uFFFD\n");
    QTest::newRow("mac roman") << std::string("{\\rtf1\\mac \\'8e\\'c6\\par}") << QString::fromUtf8("é∆\n");
    QTest::newRow("mac greek charset") << std::string("{\\rtf1\\mac{\\fonttbl{\\f0\\fcharset85 G;}}\\'c1\\'e1\\par}")
                                       << QString::fromUtf8("Να\n");
    // The second and fourth byte of the long form, 0x32 and 0x36, are digits in ASCII, and the
    // four bytes make a single character beyond the 16-bit range.
    QTest::newRow("gb18030 four bytes") << std::string("{\\rtf1\\ansi\\ansicpg54936{\\fonttbl{\\f0 S;}}\\'95\\'32\\'82\\'36\\'d6\\'d0\\par}")
                                        << QString::fromUtf8("\U00020000中\n");
  }
  void multiByteText() {
    QFETCH(std::string, input);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(readAll(input).plainText()), expected);
    // The cut runs from 0 to the size itself, so the first and the last round feed one empty
    // block. An input of n bytes is read n + 1 times, with cuts inside escapes, control words and
    // byte pairs.
    for (std::size_t cut = 0; cut <= input.size(); ++cut) {
      // The sink is declared before the reader and so outlives it.
      RecordingSink sink;
      rtf::Reader reader(sink);
      // The block is a temporary that is gone after this statement. What the reader still needs of
      // it, such as a waiting lead byte, has to be its own copy.
      reader.feed(input.substr(0, cut));
      reader.feed(input.substr(cut));
      reader.finish();
      // This sink is not filtered as in readAll and still gives the same text, since announcements
      // write nothing into plainText.
      QCOMPARE(QString::fromStdString(sink.plainText()), expected);
    }
  }

  // Foot- and endnotes in the shapes writers give them: the mark, the note's text and kind, its group kept as
  // it came; the same when the input is fed in two blocks split anywhere.
  void notes_data() {
    QTest::addColumn<std::string>("input");
    QTest::addColumn<QString>("plain");  // the document's text, "[note]" where the note's mark stands
    QTest::addColumn<QString>("mark");   // the note's own mark; empty for the next number
    QTest::addColumn<QString>("noteText");
    QTest::addColumn<bool>("endnote");
    QTest::addColumn<bool>("raised");  // the mark's format is superscript
    QTest::addColumn<std::string>("group");  // how the kept group begins
    // The number inside the note is not part of its text, nor is the blank that follows it: the
    // text begins with "The". The empty mark says that the note takes the next number.
    QTest::newRow("Word: the mark holds the note")
        << doc("a{\\cs15\\super\\chftn{\\footnote \\pard\\plain {\\cs15\\super\\chftn} The text.}} b\\par")
        << QString("a[note] b\n") << QString() << QString("The text.") << false << true << std::string("{\\footnote");
    // The tab between the number and the text is dropped just as the blank in the row above. The
    // kept group begins with its own \*, which has to be written back with it.
    QTest::newRow("LibreOffice: \\*\\footnote with its own \\chftn")
        << doc("a{{\\super \\loch \\chftn{\\*\\footnote \\chftn\\pard\\plain \\fs20{\\loch\\tab Note one.}}}} b\\par")
        << QString("a[note] b\n") << QString() << QString("Note one.") << false << true << std::string("{\\*\\footnote");
    // The group of the mark is already closed when the note starts, so the reader has to remember
    // a mark that came just before.
    QTest::newRow("AbiWord: the mark in a group before the note")
        << doc("a{\\super\\chftn}{\\footnote\\pard\\plain{\\chftn}{\\tab Two.}}b\\par")
        << QString("a[note]b\n") << QString() << QString("Two.") << false << true << std::string("{\\footnote");
    // The \~ after the number goes as well, and the last \par of the note gives no line end: two
    // paragraphs have one line end between them.
    QTest::newRow("pandoc: paragraphs in the note")
        << doc("a{\\super\\chftn}{\\*\\footnote\\chftn\\~\\plain\\pard {\\pard \\ql First.\\par}{\\pard Second.\\par}}b\\par")
        << QString("a[note]b\n") << QString() << QString("First.\nSecond.") << false << true << std::string("{\\*\\footnote");
    QTest::newRow("endnote") << doc("a{\\super\\chftn{\\footnote\\ftnalt End.}}\\par") << QString("a[note]\n") << QString()
                             << QString("End.") << true << true << std::string("{\\footnote\\ftnalt");
    // A raised text before the note is its mark. It is taken out of the paragraph, so the plain
    // text has no star, but the copy inside the note stays in the note's text.
    QTest::newRow("a mark of its own") << doc("a{\\super *}{\\footnote \\pard{\\super *} Starred.}b\\par")
                                       << QString("a[note]b\n") << QString("*") << QString("* Starred.") << false
                                       << true << std::string("{\\footnote");
    // The same star in bold is ordinary text: it stays in the paragraph, and the note has no mark
    // of its own.
    QTest::newRow("text that is not raised is no mark") << doc("a{\\b *}{\\footnote x}b\\par") << QString("a*[note]b\n")
                                                         << QString() << QString("x") << false << false
                                                         << std::string("{\\footnote");
    QTest::newRow("no mark at all") << doc("a{\\footnote x}b\\par") << QString("a[note]b\n") << QString() << QString("x")
                                    << false << false << std::string("{\\footnote");
    // The code page follows the fonts inside the note too: f1 reads \'e9 as é, and back in f0 the
    // next two bytes are Cyrillic.
    QTest::newRow("the note's text in its fonts' pages")
        << doc("a{\\super\\chftn{\\footnote \\f1 caf\\'e9 \\f0\\'e4\\'e0 \\uc1\\u1044?}}\\par") << QString("a[note]\n")
        << QString() << QString::fromUtf8("café да Д") << false << true << std::string("{\\footnote");
    // The bookmark, the unknown group, the field instruction and the picture add nothing to the
    // note's text. The field's result does, which gives x, 3 and z.
    QTest::newRow("groups in the note that hold no text")
        << doc("a{\\super\\chftn{\\footnote x{\\*\\bkmkstart b}{\\*\\shiny y}{\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}"
               "{\\pict\\pngblip 89504e47}z}}\\par")
        << QString("a[note]\n") << QString() << QString("x3z") << false << true << std::string("{\\footnote");
    // The last byte in the note and the first one after it would make a valid pair. They belong to
    // different texts, so each ends as a replacement character on its own side.
    QTest::newRow("double-byte text in the note")
        << std::string("{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fcharset128 M;}}\\'93\\'fa{\\super\\chftn"
                       "{\\footnote \\'96\\'7b\\'8c}}\\'ea\\par}")
        << QString::fromUtf8("日[note]\uFFFD\n") << QString() << QString::fromUtf8("本\uFFFD") << false << true
        << std::string("{\\footnote");
  }
  void notes() {
    QFETCH(std::string, input);
    QFETCH(QString, plain);
    QFETCH(QString, mark);
    QFETCH(QString, noteText);
    QFETCH(bool, endnote);
    QFETCH(bool, raised);
    QFETCH(std::string, group);
    const RecordingSink whole = readAll(input);
    QCOMPARE(QString::fromStdString(whole.plainText()), plain);
    const auto note = std::find_if(whole.events.begin(), whole.events.end(), [](const auto& e) { return e.kind == Kind::Note; });
    // Stops the test before the iterator is used; a missing note would otherwise be read past the
    // end of the events.
    QVERIFY(note != whole.events.end());
    QCOMPARE(QString::fromStdString(note->mark), mark);
    QCOMPARE(QString::fromStdString(note->data), noteText);
    QCOMPARE(note->endnote, endnote);
    QCOMPARE(note->chars.verticalAlign == rtf::VerticalAlign::Superscript, raised);
    // The group is kept from its opening to its closing brace, so that it can be put back into a
    // file as it is. The message shows what was kept if this fails.
    QVERIFY2(note->rtf.starts_with(group) && note->rtf.ends_with("}"), note->rtf.c_str());
    for (std::size_t cut = 0; cut <= input.size(); ++cut) {
      RecordingSink sink;
      rtf::Reader reader(sink);
      reader.feed(input.substr(0, cut));
      reader.feed(input.substr(cut));
      reader.finish();
      // The same filter as in readAll. Without it this sink would hold announcements that whole no
      // longer has, and the comparison would fail at each cut.
      std::erase_if(sink.events, [](const RecordingSink::Event& e) { return e.kind == Kind::DefaultFont || e.kind == Kind::StyleSheet; });
      // The events are compared at each cut, but the long descriptions are built only where they
      // differ.
      if (sink.events != whole.events)
        QCOMPARE(QString::fromStdString(sink.describe()), QString::fromStdString(whole.describe()));
    }
  }

  // The numbering words of the document: each kind of note numbers from its start in its style, and the words
  // are kept for writing back.
  void noteNumbering() {
    // The words of the two kinds come in opposite order, start before style for footnotes and
    // style before start for endnotes, so neither may depend on the other. The second note is an
    // endnote by its \ftnalt.
    const RecordingSink sink = readAll(doc("\\ftnstart3\\ftnnruc\\aftnnalc\\aftnstart2 a{\\super\\chftn{\\footnote x}}"
                                           "{\\super\\chftn{\\footnote\\ftnalt y}}\\par"));
    std::vector<rtf::NoteNumbering> numberings;
    std::string kept;
    for (const auto& e : sink.events) {
      if (e.kind == Kind::Note) numberings.push_back(e.numbering);
      if (e.kind == Kind::Kept) kept += e.data;
    }
    using Style = rtf::NoteNumbering::Style;
    // Checked before the elements are used, as the next lines index both.
    QCOMPARE(numberings.size(), std::size_t{2});
    QVERIFY(numberings[0] == (rtf::NoteNumbering{3, Style::UpperRoman}));
    QVERIFY(numberings[1] == (rtf::NoteNumbering{2, Style::LowerLetter}));
    // The words come back in their own order and with the blank that ends the last one, so that a
    // text written behind them does not run into the word.
    QCOMPARE(QString::fromStdString(kept), QString("\\ftnstart3\\ftnnruc\\aftnnalc\\aftnstart2 "));
  }

  // What \* skips, and groups nested deeper than a reader would stack.
  void groups_data() {
    QTest::addColumn<std::string>("input");
    QTest::addColumn<QString>("expected");
    // A thousand levels put a row's real content far below the depth of ordinary files.
    const std::string deep(1000, '{'), undeep(1000, '}');
    // \* has its meaning right after the opening brace. Here it follows other words and is passed
    // over, so the text of the group is kept.
    QTest::newRow("star in the middle of a group") << doc("{\\loch\\f2 \\i0\\b0\\*\\cs7 kept} on\\par") << QString("kept on\n");
    QTest::newRow("star in the middle before an unknown word") << doc("{\\b\\*\\shiny kept}\\par") << QString("kept\n");
    QTest::newRow("star opening an unknown destination") << doc("a{\\*\\shiny x{y}z}b\\par") << QString("ab\n");
    // The star lets a reader skip what it does not know. \b is known, so the group is read as if
    // the star were not there.
    QTest::newRow("star before a known word") << doc("{\\*\\b x}\\par") << QString("x\n");
    // The blank after the brace is text and shows in the result. With it the group has begun, and
    // the star behind it no longer opens a destination.
    QTest::newRow("star after a blank is no longer at the start") << doc("{ \\*\\shiny x}\\par") << QString(" x\n");
    // The group is marked as skippable but holds real cells here, so their text has to come
    // through. The copy in \nonesttables is left out.
    QTest::newRow("nested cells inside \\nesttableprops")
        << doc("\\trowd\\cellx5000\\pard\\intbl x\\par{\\*\\nesttableprops\\trowd\\cellx100\\pard\\intbl\\itap2 n1"
               "\\nestcell n2\\nestcell\\nestrow}{\\nonesttables n1 n2\\par}y\\cell\\row")
        << QString("x\nn1{2|}n2{2|}{2#}y|#");
    // The end of a skipped group has to be found by counting braces at any depth: if the skipping
    // ended late, the b would be lost, and if early, the x would show.
    QTest::newRow("skipped group deep down ends with its group")
        << doc("a" + deep + "{\\*\\shiny x}b" + undeep + "c\\par") << QString("abc\n");
    QTest::newRow("destination deep down ends with its group")
        << doc(deep + "{\\fonttbl{\\f9 Z;}}b" + undeep + "c\\par") << QString("bc\n");
    // At this depth a reader that called itself for each group would run out of stack.
    QTest::newRow("hundreds of thousands of groups") << doc(std::string(300000, '{') + "x" + std::string(300000, '}') + "y\\par")
                                                 << QString("xy\n");
  }
  void groups() {
    QFETCH(std::string, input);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(readAll(input).plainText()), expected);
  }

  // Formats set 2000 levels down must reach the group inside them and be gone after the last
  // closing brace. The blank before plain is text, as it follows a brace and not a control word,
  // so the run is searched for with it.
  void deepGroupsRestoreTheirFormat() {
    const std::string deep(2000, '{'), undeep(2000, '}');
    const RecordingSink sink = readAll(doc(deep + "\\b bold{\\i both}" + undeep + " plain\\par"));
    const RecordingSink::Event* bold = findText(sink, "bold");
    const RecordingSink::Event* both = findText(sink, "both");
    const RecordingSink::Event* plain = findText(sink, " plain");
    QVERIFY(bold && both && plain);
    QVERIFY(bold->chars.bold && !bold->chars.italic);
    QVERIFY(both->chars.bold && both->chars.italic);
    QVERIFY(!plain->chars.bold && !plain->chars.italic);
  }

  // \deff1 makes the other font the default, because text in the default font reports no family
  // and the name could not be seen. The name's bytes are double-byte and are read in the page of
  // the font's own charset.
  void doubleByteFontName() {
    const RecordingSink sink = readAll("{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\fcharset128 \\'82\\'6c\\'82\\'72 \\'96\\'be\\'92\\'a9;}"
                                       "{\\f1 A;}}\\f0 x\\par}");
    const RecordingSink::Event* text = findText(sink, "x");
    QVERIFY(text);
    QCOMPARE(QString::fromStdString(text->chars.fontFamily), QString::fromUtf8("ＭＳ 明朝"));
  }

  // The names take the paths that text takes: the code page of the charset for f1, a surrogate
  // pair for f2, a lone half for f3. In f4 the groups inside the entry and the blanks around the
  // name do not belong to it, and in f5 a line end and a tab are dropped, which leaves IJ.
  void fontNamesDecodeLikeText() {
    const RecordingSink sink = readAll(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 D;}{\\f1\\fcharset204 \\'d8\\'f0\\'e8\\'f4\\'f2;}{\\f2 "
        "E\\u-10179?\\u-8704?;}{\\f3 F\\u-8704?;}{\\f4{\\*\\panose 02}  G {\\*\\falt H};}{\\f5 I\\'0a\\tab J;}}"
        "\\f1 a\\f2 b\\f3 c\\f4 d\\f5 e\\par}");
    QStringList fonts;
    for (const auto& e : sink.events)
      if (e.kind == Kind::Text) fonts << QString::fromStdString(e.chars.fontFamily);
    QCOMPARE(fonts, QStringList({QString::fromUtf8("Шрифт"), QString::fromUtf8("E😀"), QString::fromUtf8("F\uFFFD"), "G",
                                 "IJ"}));
  }

  // The sink is looked at unfiltered: where no content follows, the default font is not announced
  // either.
  void emptyDocumentReportsNothing() {
    RecordingSink sink;
    QCOMPARE(rtf::read("{\\rtf1\\ansi{\\fonttbl{\\f0 A;}}}", sink), rtf::Status::Ok);
    QVERIFY(sink.events.empty());
  }

  // Each font keeps what its table entry says; text without a font of its own, or in the default font, has no
  // family, and the sink hears of the default font before the first content.
  void fontsKeepTheirTableEntries() {
    // Read without readAll, which would remove the announcement that this test looks for.
    RecordingSink sink;
    rtf::read(
        "{\\rtf1\\ansi\\ansicpg1251\\deff1{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman\\fcharset204\\fprq2"
        "{\\*\\panose 02020603050405020304}Times New Roman{\\*\\falt Times};}{\\f2\\ftech\\fcharset2\\fprq2 Symbol;}"
        "{\\f3\\fmodern Courier{\\*\\falt \\'ca\\'f3\\'f0\\'fc\\'e5\\'f0};}}"
        "a\\f0 b\\f2 c\\f1 d\\f3 e\\par}",
        sink);
    // The next line uses the first event, so the list must not be empty.
    QVERIFY(!sink.events.empty());
    QCOMPARE(sink.events[0].kind, Kind::DefaultFont);
    QCOMPARE(QString::fromStdString(sink.events[0].font.name), QString("Times New Roman"));
    QCOMPARE(QString::fromStdString(describe(sink.events[0].font.traits)),
             QString("family1 charset204 prq2 alt=Times panose=02020603050405020304"));
    QStringList fonts;
    for (const auto& e : sink.events)
      if (e.kind == Kind::Text) fonts << QString::fromStdString(e.data + ":" + describe(e.chars));
    // The a stands before a font word and the d in f1, the default font; both come without a font.
    // The other name of f3 is decoded in the page of the document, as its entry has no charset.
    QCOMPARE(fonts, QStringList({"a:fs24", "b:fs24 font=Arial (family2 charset0)",
                                 "c:fs24 font=Symbol (family6 charset2 prq2)", "d:fs24",
                                 QString::fromUtf8("e:fs24 font=Courier (family3 alt=Курьер)")}));
  }

  // A font's code page travels with it where its charset does not give it in the files the writer writes
  // (\\ansicpg1251): so that its kept bytes are saved under an entry that reads them in the same page.
  void fontsCarryTheCodePageTheirBytesAreIn_data() {
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("codePage");
    // 0 means that nothing has to travel with the font, because the page is the one the writer's
    // files use anyway.
    QTest::newRow("no charset, Windows-1251 file") << "\\ansi\\ansicpg1251" << "" << 0;
    QTest::newRow("no charset, \\ansi alone") << "\\ansi" << "" << 1252;
    QTest::newRow("no charset, Shift-JIS file") << "\\ansi\\ansicpg932" << "" << 932;
    QTest::newRow("no charset, \\mac") << "\\mac" << "" << 10000;
    // Charset 0 gives the font its own page, so the Japanese page of the document does not matter
    // and nothing has to be carried.
    QTest::newRow("Western charset") << "\\ansi\\ansicpg932" << "\\fcharset0" << 0;
    QTest::newRow("Cyrillic charset") << "\\ansi" << "\\fcharset204" << 0;
    // Charset 200 leads to no page. The bytes are then in the page of the document, and that is
    // what the font carries.
    QTest::newRow("charset without a page of its own") << "\\ansi" << "\\fcharset200" << 1252;
    QTest::newRow("\\cpg outweighs the charset") << "\\ansi" << "\\fcharset0\\cpg1251" << 1251;
    // The same \cpg as in the row above, but charset 204 already leads to 1251, so writing the
    // page again would add nothing.
    QTest::newRow("\\cpg that the charset gives") << "\\ansi" << "\\fcharset204\\cpg1251" << 0;
    // The order of the words does not count: a charset that comes later leaves the page set by
    // \cpg alone.
    QTest::newRow("\\cpg before the charset") << "\\ansi" << "\\cpg1253\\fcharset204" << 1253;
  }
  void fontsCarryTheCodePageTheirBytesAreIn() {
    QFETCH(QString, header);
    QFETCH(QString, entry);
    QFETCH(int, codePage);
    RecordingSink sink;
    // The text is set in the second font, since a run in the default font would carry neither a
    // family nor traits.
    const QString input = "{\\rtf1" + header + "{\\fonttbl{\\f0 Arial;}{\\f1" + entry + " Tahoma;}}\\f1 x\\par}";
    QCOMPARE(rtf::read(input.toStdString(), sink), rtf::Status::Ok);
    const auto text = std::find_if(sink.events.begin(), sink.events.end(), [](const auto& e) { return e.kind == Kind::Text; });
    QVERIFY(text != sink.events.end());
    QCOMPARE(QString::fromStdString(text->chars.fontFamily), QString("Tahoma"));
    QCOMPARE(text->chars.fontTraits.codePage, codePage);
  }

  // The style sheet reaches the sink before the content; a paragraph that names a style takes its formatting,
  // keeps what it set before naming it, and \plain and \pard return to the style and to style 0.
  void stylesApplyToTheirParagraphs() {
    RecordingSink sink;
    rtf::read(doc("{\\stylesheet{\\ql\\sa160\\sl259\\slmult1\\fs22 \\snext0 Normal;}{\\s1\\sb240\\b\\f1\\fs32\\cf1 "
                  "\\sbasedon0\\snext0 heading 1;}{\\*\\cs10 \\additive Default Paragraph Font;}{\\s2\\qc\\tx720\\i "
                  "\\'c7\\'e0\\u1075?;}{\\*\\ts11\\tsrowd Normal Table;}}"
                  "\\pard\\plain\\s1 Heading\\par\\pard\\plain Body\\par\\pard\\qr\\s2 Right\\par"
                  "\\pard\\s1\\i\\plain Plain\\par\\pard\\s7 Unknown\\par}"),
              sink);
    // Event 0 is the default font here and event 1 the style sheet, as this sink is not filtered.
    QVERIFY(!sink.events.empty());
    QCOMPARE(sink.events[1].kind, Kind::StyleSheet);
    QStringList styles;
    // One line for each style: kind and number, name, the style it is based on and the next one,
    // then its two formats. A -1 stands for a style that names none.
    for (const rtf::Style& style : sink.events[1].styles)
      styles << QString::fromStdString(std::to_string(static_cast<int>(style.kind)) + "/" +
                                       std::to_string(style.number) + " " + style.name + " " +
                                       std::to_string(style.basedOn) + "/" + std::to_string(style.next) + " [" +
                                       describe(style.paragraph) + "] [" + describe(style.chars) + "]");
    QCOMPARE(styles, QStringList({
                         "0/0 Normal -1/0 [left li0 ri0 fi0 sb0 sa160 sl259 mult] [fs22]",
                         "0/1 heading 1 0/0 [left li0 ri0 fi0 sb240 sa0 s1] [fs32 font=Arial (family2 charset0) b "
                         "color=ff0000]",
                         "1/10 Default Paragraph Font -1/-1 [left li0 ri0 fi0 sb0 sa0] [fs24]",
                         QString::fromUtf8("0/2 Заг -1/-1 [center li0 ri0 fi0 sb0 sa0 tab720/0/0 s2] [fs24 i]"),
                         "2/11 Normal Table -1/-1 [left li0 ri0 fi0 sb0 sa0] [fs24]",
                     }));
    QStringList paragraphs;
    std::string chars;
    for (const auto& e : sink.events) {
      // Remembers the last run, so that each paragraph end can be shown with the character format
      // of its text.
      if (e.kind == Kind::Text) chars = describe(e.chars);
      if (e.kind == Kind::ParagraphEnd) paragraphs << QString::fromStdString(describe(e.paragraph) + " | " + chars);
    }
    // The third paragraph set \qr before naming its centred style and stays right, but takes the
    // style's tab. In the fourth \plain drops the italics and returns to the size and weight of
    // the heading. The last names an unknown style: the paragraph is that of style 0 with the
    // number kept, and the characters go on as before, because \pard does not reset them.
    QCOMPARE(paragraphs, QStringList({
                             "left li0 ri0 fi0 sb240 sa0 s1 | fs32 font=Arial (family2 charset0) b color=ff0000",
                             "left li0 ri0 fi0 sb0 sa160 sl259 mult | fs22",
                             "right li0 ri0 fi0 sb0 sa0 tab720/0/0 s2 | fs24 i",
                             "left li0 ri0 fi0 sb240 sa0 s1 | fs32 font=Arial (family2 charset0) b color=ff0000",
                             "left li0 ri0 fi0 sb0 sa160 sl259 mult s7 | fs32 font=Arial (family2 charset0) b "
                             "color=ff0000",
                         }));
  }

  // A name ends where other readers end it: at a ';' as text or as \u59, even in a group of its own; a ';' given
  // as \'3b stays in the name. Text before any paragraph word is in style 0's paragraph, as after \pard.
  void styleNamesAndStyleZeroAsOtherReadersTakeThem_data() {
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("styles");
    QTest::addColumn<QString>("paragraph");
    // Shared by the rows that look at style 1. The closing brace ends the document that the test
    // opens.
    const QString body = "\\pard\\s1 x\\par}";
    // 59 is the code of the semicolon. It ends the name from inside a group, and its fallback ?
    // must not slip into the name. The heading also shows that it does not take the alignment of
    // Normal.
    QTest::newRow("\\u59 in a group ends the name")
        << "{\\qj Normal{\\uc1 \\u59 ?}}{\\s1\\b heading 1{\\uc1 \\u59 ?}}" << body
        << QStringList({"0 Normal [justify li0 ri0 fi0 sb0 sa0] [fs24]", "1 heading 1 [left li0 ri0 fi0 sb0 sa0 s1] [fs24 b]"})
        << "left li0 ri0 fi0 sb0 sa0 s1";
    // The same character as an escaped byte is part of the name; the plain semicolon after the B
    // is what ends it.
    QTest::newRow("\\'3b stays in the name") << "{\\s1 A\\'3bB;}" << body
                                               << QStringList({"1 A;B [left li0 ri0 fi0 sb0 sa0 s1] [fs24]"})
                                               << "left li0 ri0 fi0 sb0 sa0 s1";
    // The parts of the name lie in groups of their own and are joined; leaving a group must not
    // reset the name.
    QTest::newRow("a name in groups") << "{\\s1 {\\u1047?}{\\u1072?};}" << body
                                      << QStringList({QString::fromUtf8("1 За [left li0 ri0 fi0 sb0 sa0 s1] [fs24]")})
                                      << "left li0 ri0 fi0 sb0 sa0 s1";
    // No \pard has set the paragraph to a style here, so the paragraph has to start out with the
    // format of style 0.
    QTest::newRow("text before \\pard") << "{\\qj\\sa120 Normal;}" << "x\\par}"
                                        << QStringList({"0 Normal [justify li0 ri0 fi0 sb0 sa120] [fs24]"})
                                        << "justify li0 ri0 fi0 sb0 sa120";
    // Its own word changes the alignment alone; the space after the paragraph still comes from
    // style 0.
    QTest::newRow("text before \\pard, its own words") << "{\\qj\\sa120 Normal;}" << "\\qc x\\par}"
                                                     << QStringList({"0 Normal [justify li0 ri0 fi0 sb0 sa120] [fs24]"})
                                                     << "center li0 ri0 fi0 sb0 sa120";
  }
  void styleNamesAndStyleZeroAsOtherReadersTakeThem() {
    QFETCH(QString, sheet);
    QFETCH(QString, body);
    QFETCH(QStringList, styles);
    QFETCH(QString, paragraph);
    RecordingSink sink;
    const QString input = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\stylesheet" + sheet + "}\n" + body;
    QCOMPARE(rtf::read(input.toStdString(), sink), rtf::Status::Ok);
    QStringList read;
    QStringList paragraphs;
    for (const auto& e : sink.events) {
      if (e.kind == Kind::StyleSheet)
        for (const rtf::Style& style : e.styles)
          read << QString::fromStdString(std::to_string(style.number) + " " + style.name + " [" +
                                         describe(style.paragraph) + "] [" + describe(style.chars) + "]");
      if (e.kind == Kind::ParagraphEnd) paragraphs << QString::fromStdString(describe(e.paragraph));
    }
    QCOMPARE(read, styles);
    QCOMPARE(paragraphs, QStringList({paragraph}));
  }

  // Mac word processors name the Mac's own charset 256: it is kept as read, not taken for the OEM charset
  // (255); a number past it names no charset.
  void charsetsAreKeptAsRead_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("charset");
    QTest::newRow("OEM") << "\\fcharset255" << 255;
    QTest::newRow("the Mac's") << "\\fcharset256" << 256;
    // 256 is the highest number accepted. What lies outside the range becomes -1, the value for no
    // charset, and is not cut to the nearest one.
    QTest::newRow("past the Mac's") << "\\fcharset300" << -1;
    QTest::newRow("negative") << "\\fcharset-2" << -1;
  }
  void charsetsAreKeptAsRead() {
    QFETCH(QString, entry);
    QFETCH(int, charset);
    RecordingSink sink;
    const QString input = "{\\rtf1\\mac\\ansicpg10000{\\fonttbl{\\f0 Arial;}{\\f1" + entry + " Palex;}}\\f1 x\\par}";
    QCOMPARE(rtf::read(input.toStdString(), sink), rtf::Status::Ok);
    // The text run carries the traits, so this also shows that they go from the table entry to the
    // text set in the font.
    const auto text = std::find_if(sink.events.begin(), sink.events.end(), [](const auto& e) { return e.kind == Kind::Text; });
    QVERIFY(text != sink.events.end());
    QCOMPARE(text->chars.fontTraits.charset, charset);
  }

  // Each row reports its own definition before its end; a nested table's row words describe its own rows,
  // in \*\nesttableprops even before the paragraph says its depth.
  void rowsKeepTheirDefinitions() {
    // Cell words gather until their \cellx, which closes one cell, and the next cell begins
    // without them. Border words belong to the side named last, of a cell or of the row, and
    // \trowd clears the row's own values.
    RecordingSink sink;
    rtf::read(doc("\\trowd\\trgaph108\\trleft-108\\clvmgf\\clbrdrt\\brdrs\\brdrw10 \\clbrdrb\\brdrdb\\brdrw15\\brdrcf1 "
                  "\\clcbpat2\\cellx2000\\clmgf\\cellx5000\\clmrg\\cellx9000"
                  "\\pard\\intbl a\\cell b\\cell\\cell\\row"
                  "\\trowd\\trbrdrt\\brdrs\\brdrw10\\brdrcf2\\trbrdrv\\brdrdot\\trpaddl108\\trpaddfl3\\trpaddr55"
                  "\\clvmrg\\clvertalc\\clpadt40\\clpadft3\\clftsWidth3\\clwWidth2000\\cellx2000"
                  "\\clvertalb\\clftsWidth2\\cellx9000\\pard\\intbl\\cell c\\par"
                  "\\pard\\intbl\\itap2 n\\nestcell{\\*\\nesttableprops\\trowd\\cellx100\\nestrow}"
                  "\\pard\\intbl\\itap1 d\\cell\\row\\pard z\\par"),
              sink);
    QStringList rows;
    for (const auto& e : sink.events)
      if (e.kind == Kind::RowDefinition) {
        // A sink that holds a single event is used to describe it, which gives the same notation
        // as the full description of a document.
        RecordingSink one;
        one.events.push_back(e);
        rows << QString::fromStdString(one.describe()).trimmed();
      }
    // The nested row comes second, since its \nestrow stands before the outer \row, and its \trowd
    // must not disturb the outer definition, which still has its borders and cells. In the first
    // row the bottom border b3w15cff0000 is double, 15 wide and in colour 1. The gap of 108 does
    // not reach the later rows.
    QCOMPARE(rows, QStringList({"row definition gap 108 left -108: 2000 vmgf b1w10 b3w15cff0000 shading=0000ff "
                                "5000 mgf 9000 mrg",
                                "row definition gap 0 left 0: 100",
                                "row definition gap 0 left 0 rt1w10c0000ff rv4w0 padl108/3 padr55/0: 2000 vmrg "
                                "valign1 padt40/3 width2000/3 9000 valign2 width0/2"}));
  }

  void characterFormat_data() {
    // The expected strings name what differs from plain text; the size is always there, in half
    // points, so fs24 is 12 points.
    QTest::addColumn<std::string>("body");
    QTest::addColumn<QString>("format");
    QTest::newRow("plain") << std::string("X") << QString("fs24");
    QTest::newRow("bold") << std::string("\\b X") << QString("fs24 b");
    QTest::newRow("bold off") << std::string("\\b\\b0 X") << QString("fs24");
    QTest::newRow("italic") << std::string("\\i X") << QString("fs24 i");
    QTest::newRow("underline") << std::string("\\ul X") << QString("fs24 ul1");
    QTest::newRow("word underline") << std::string("\\ulw X") << QString("fs24 ul2");
    QTest::newRow("dotted underline") << std::string("\\uld X") << QString("fs24 ul4");
    QTest::newRow("thick underline") << std::string("\\ulth X") << QString("fs24 ul9");
    QTest::newRow("a kind with 0 is off") << std::string("\\uldb\\uldb0 X") << QString("fs24");
    QTest::newRow("a kind with 1 is that kind") << std::string("\\uldash1 X") << QString("fs24 ul5");
    QTest::newRow("\\ul0") << std::string("\\ul\\ul0 X") << QString("fs24");
    QTest::newRow("\\ulnone") << std::string("\\ul\\ulnone X") << QString("fs24");
    QTest::newRow("double underline") << std::string("\\uldb X") << QString("fs24 ul3");
    QTest::newRow("wave underline") << std::string("\\ulwave X") << QString("fs24 ul15");
    // The colour is kept apart from the line itself: alone it draws nothing, and colour 0 gives it
    // back to the text's own colour.
    QTest::newRow("underline colour is no underline") << std::string("\\ulc1 X") << QString("fs24 ulc=ff0000");
    QTest::newRow("coloured underline") << std::string("\\ul\\ulc2 X") << QString("fs24 ul1 ulc=0000ff");
    QTest::newRow("automatic underline colour") << std::string("\\ul\\ulc2\\ulc0 X") << QString("fs24 ul1");
    QTest::newRow("strike") << std::string("\\strike X") << QString("fs24 strike");
    QTest::newRow("double strike") << std::string("\\striked1 X") << QString("fs24 striked");
    QTest::newRow("double strike off") << std::string("\\striked1\\striked0 X") << QString("fs24");
    QTest::newRow("caps") << std::string("\\caps X") << QString("fs24 caps");
    QTest::newRow("small caps") << std::string("\\scaps X") << QString("fs24 scaps");
    // The two kinds of capitals are separate properties, so switching one off leaves the other on.
    QTest::newRow("caps off") << std::string("\\caps\\scaps\\caps0 X") << QString("fs24 scaps");
    QTest::newRow("expanded") << std::string("\\expnd8 X") << QString("fs24 expnd8");
    // \expndtw counts twips and \expnd quarter points of five twips each, so -10 becomes -2. Both
    // words fill one value.
    QTest::newRow("condensed in twips") << std::string("\\expndtw-10 X") << QString("fs24 expnd-2");
    QTest::newRow("scaled") << std::string("\\charscalex80 X") << QString("fs24 scalex80");
    QTest::newRow("hidden") << std::string("\\v X") << QString("fs24 v");
    // The effects share one number. \embo0 takes out its own part, and the other three still add
    // up to 11.
    QTest::newRow("outlined, shadowed, embossed, engraved") << std::string("\\outl\\shad\\embo\\impr\\embo0 X")
                                                         << QString("fs24 effects11");
    QTest::newRow("hidden off") << std::string("\\v\\b\\v0 X") << QString("fs24 b");
    QTest::newRow("character style") << std::string("\\cs15\\b X") << QString("fs24 b cs15");
    QTest::newRow("character style ends with \\plain") << std::string("\\cs15\\plain X") << QString("fs24");
    QTest::newRow("character style ends with its group") << std::string("{\\cs15 a}X") << QString("fs24");
    // The time is a packed number that can be negative. It is kept as it was read, so that it can
    // be written back unchanged.
    QTest::newRow("inserted, with its author and time")
        << std::string("\\revised\\revauth1\\revdttm-1845164856 X") << QString("fs24 revised by1 at-1845164856");
    QTest::newRow("deleted is no strike-through")
        << std::string("\\deleted\\revauthdel2\\revdttmdel1141254208 X") << QString("fs24 deleted by2 at1141254208");
    // An insertion and a deletion can stand on the same run, each with its own author; a time that
    // was not given is 0.
    QTest::newRow("inserted then deleted") << std::string("\\revised\\revauth1\\deleted\\revauthdel2 X")
                                           << QString("fs24 revised by1 at0 deleted by2 at0");
    QTest::newRow("formatting changed") << std::string("\\b\\crauth1\\crdate5 X") << QString("fs24 b changed by1 at5");
    QTest::newRow("\\plain ends a revision") << std::string("\\deleted\\revauthdel2\\plain X") << QString("fs24");
    QTest::newRow("\\deleted0") << std::string("\\deleted\\deleted0 X") << QString("fs24");
    QTest::newRow("size") << std::string("\\fs40 X") << QString("fs40");
    QTest::newRow("font") << std::string("\\f1 X") << QString("fs24 font=Arial (family2 charset0)");
    QTest::newRow("default font has no name") << std::string("\\f1\\f0 X") << QString("fs24");
    // A number that the font table does not have gives no family, the same as the default font.
    QTest::newRow("unknown font") << std::string("\\f9 X") << QString("fs24");
    QTest::newRow("colour") << std::string("\\cf1 X") << QString("fs24 color=ff0000");
    QTest::newRow("automatic colour") << std::string("\\cf1\\cf0 X") << QString("fs24");
    // A number past the end of the table gives black, which is a colour, whereas 0 means automatic
    // and leaves the run without one.
    QTest::newRow("colour out of the table is black") << std::string("\\cf7 X") << QString("fs24 color=000000");
    QTest::newRow("highlight") << std::string("\\highlight2 X") << QString("fs24 bg=0000ff");
    QTest::newRow("\\cb") << std::string("\\cb1 X") << QString("fs24 shading=ff0000 by cb");
    QTest::newRow("\\chcbpat") << std::string("\\chcbpat2 X") << QString("fs24 shading=0000ff by chcbpat");
    // Two words can shade a run, and the format remembers which of them did. With both in force
    // the word is no longer named.
    QTest::newRow("\\chcbpat and \\cb") << std::string("\\chcbpat2\\cb2 X") << QString("fs24 shading=0000ff");
    // Each word is kept separately: taking \cb back uncovers the shading of \chcbpat instead of
    // clearing it.
    QTest::newRow("\\cb0 leaves \\chcbpat") << std::string("\\chcbpat2\\cb2\\cb0 X")
                                          << QString("fs24 shading=0000ff by chcbpat");
    QTest::newRow("highlight and shading") << std::string("\\cb1\\highlight2 X")
                                           << QString("fs24 bg=0000ff shading=ff0000 by cb");
    QTest::newRow("automatic shading") << std::string("\\cb1\\cb0 X") << QString("fs24");
    QTest::newRow("superscript") << std::string("\\super X") << QString("fs24 super");
    QTest::newRow("subscript") << std::string("\\sub X") << QString("fs24 sub");
    QTest::newRow("\\nosupersub") << std::string("\\super\\nosupersub X") << QString("fs24");
    // Raising by a distance also makes the run a superscript and keeps the distance; \dn does the
    // same downwards with a negative one.
    QTest::newRow("\\up") << std::string("\\up6 X") << QString("fs24 super offset6");
    QTest::newRow("\\dn") << std::string("\\dn4 X") << QString("fs24 sub offset-4");
    QTest::newRow("\\up0 ends \\dn") << std::string("\\dn4\\up0 X") << QString("fs24");
    // Plain \super has no distance of its own and drops the one set before it.
    QTest::newRow("\\super after \\up") << std::string("\\up6\\super X") << QString("fs24 super");
    QTest::newRow("\\up without its number") << std::string("\\up X") << QString("fs24 super offset6");
    // \af names the run's font as other readers take it: for single-byte text, not after \rtlch or \dbch.
    QTest::newRow("\\af after \\loch") << std::string("\\loch\\af1 X") << QString("fs24 font=Arial (family2 charset0)");
    QTest::newRow("\\af after \\hich") << std::string("\\hich\\af1 X") << QString("fs24 font=Arial (family2 charset0)");
    QTest::newRow("\\af alone") << std::string("\\af1 X") << QString("fs24 font=Arial (family2 charset0)");
    // The font named after \rtlch is meant for right-to-left text. Taking it would replace the
    // font of the text that is shown.
    QTest::newRow("\\af after \\rtlch") << std::string("\\rtlch\\af1\\ltrch X") << QString("fs24");
    QTest::newRow("\\af after \\dbch") << std::string("\\dbch\\af1 X") << QString("fs24");
    // \loch opens the single-byte part again, so the \af behind it counts although \rtlch came
    // first.
    QTest::newRow("\\loch after \\rtlch") << std::string("\\rtlch\\loch\\af1 X")
                                        << QString("fs24 font=Arial (family2 charset0)");
    // Step by step the font is 1, then 3, then still 3 as the \af after \dbch is passed over, then
    // 1, and at last 3 again, which is Tahoma CE.
    QTest::newRow("the last of \\f and \\af") << std::string("\\loch\\af1\\hich\\af3\\dbch\\af0\\f1\\hich\\af3 X")
                                             << QString("fs24 font=Tahoma CE (family0 charset238)");
    QTest::newRow("\\dbch ends with its group") << std::string("{\\dbch a}\\af1 X")
                                               << QString("fs24 font=Arial (family2 charset0)");
    // Of four font words only those after \loch and \hich count; the first belongs to
    // right-to-left text and the last to double-byte text, and either would give the default font
    // back.
    QTest::newRow("a symbol as Word writes it")
        << std::string("\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\loch\\af2\\hich\\af2\\dbch\\af0 X")
        << QString("fs24 font=Symbol (family0 charset2)");
    // A run's shading beyond its colour, and its border.
    QTest::newRow("shading percent of a pattern colour") << std::string("\\chshdng2500\\chcfpat1\\chcbpat2 X")
                                                        << QString("fs24 shading=0000ff by chcbpat shading2500 patterncolor=ff0000");
    QTest::newRow("a pattern") << std::string("\\chbgdkcross\\chcfpat2 X") << QString("fs24 pattern11 patterncolor=0000ff");
    // Percentage and pattern exclude each other: setting the first, even to zero, removes the
    // second.
    QTest::newRow("a percentage ends a pattern") << std::string("\\chbgvert\\chshdng0 X") << QString("fs24");
    QTest::newRow("a border") << std::string("\\chbrdr\\brdrs\\brdrw10\\brsp20\\brdrcf1 X")
                              << QString("fs24 chbrdr=1/w10/sp20/ff0000");
    // The width of 30 belonged to the first border and is gone, so the new one starts with width
    // 0.
    QTest::newRow("\\chbrdr starts its border afresh") << std::string("\\chbrdr\\brdrdb\\brdrw30\\chbrdr\\brdrdot X")
                                                      << QString("fs24 chbrdr=4/w0/sp0");
    QTest::newRow("a border ends with its group") << std::string("{\\chbrdr\\brdrs a}X") << QString("fs24");
    QTest::newRow("\\plain ends shading and border") << std::string("\\chbrdr\\brdrs\\chshdng5000\\plain X")
                                                    << QString("fs24");
    QTest::newRow("\\plain resets") << std::string("\\b\\i\\fs40\\f1\\cf1\\super\\caps\\uldb\\expnd4\\cb1\\plain X")
                                    << QString("fs24");
    QTest::newRow("group end restores") << std::string("{\\b a}X") << QString("fs24");
    QTest::newRow("inner group inherits") << std::string("\\b{\\i X}") << QString("fs24 b i");
    QTest::newRow("everything") << std::string("\\f1\\fs18\\b\\i\\ul\\strike\\cf2\\highlight1\\sub X")
                                << QString("fs18 font=Arial (family2 charset0) b i ul1 strike color=0000ff bg=ff0000 sub");
  }
  void characterFormat() {
    QFETCH(std::string, body);
    QFETCH(QString, format);
    // The group in front sets another size and closes again, so a format that leaked out of it
    // would show as fs99 in the rows. Its text is a small a, so the search for X cannot hit it.
    const RecordingSink sink = readAll(doc("{\\fs99 a}" + body + "\\par"));
    const RecordingSink::Event* x = findText(sink, "X");
    // Fails with the whole event list as its message, before the pointer is used.
    QVERIFY2(x, sink.describe().c_str());
    QCOMPARE(QString::fromStdString(describe(x->chars)), format);
  }

  void paragraphFormat_data() {
    QTest::addColumn<std::string>("body");
    QTest::addColumn<QString>("format");
    QTest::newRow("default") << std::string("a\\par") << QString("left li0 ri0 fi0 sb0 sa0");
    QTest::newRow("center") << std::string("\\qc a\\par") << QString("center li0 ri0 fi0 sb0 sa0");
    QTest::newRow("right") << std::string("\\qr a\\par") << QString("right li0 ri0 fi0 sb0 sa0");
    QTest::newRow("justify") << std::string("\\qj a\\par") << QString("justify li0 ri0 fi0 sb0 sa0");
    QTest::newRow("left after center") << std::string("\\qc\\ql a\\par") << QString("left li0 ri0 fi0 sb0 sa0");
    QTest::newRow("indents and spacing") << std::string("\\li720\\ri360\\fi-200\\sb120\\sa240 a\\par")
                                         << QString("left li720 ri360 fi-200 sb120 sa240");
    QTest::newRow("\\lin and \\rin") << std::string("\\lin100\\rin50 a\\par") << QString("left li100 ri50 fi0 sb0 sa0");
    QTest::newRow("\\pard resets") << std::string("\\qc\\li720\\intbl\\pard a\\par")
                                   << QString("left li0 ri0 fi0 sb0 sa0");
    QTest::newRow("in a table") << std::string("\\intbl a\\par") << QString("left li0 ri0 fi0 sb0 sa0 intbl1");
    QTest::newRow("properties carry over") << std::string("\\qc a\\par") << QString("center li0 ri0 fi0 sb0 sa0");
    QTest::newRow("at least") << std::string("\\sl300 a\\par") << QString("left li0 ri0 fi0 sb0 sa0 sl300");
    // A negative line height means exactly this height, a positive one at least this height; the
    // sign is kept.
    QTest::newRow("exactly") << std::string("\\sl-280\\slmult0 a\\par") << QString("left li0 ri0 fi0 sb0 sa0 sl-280");
    QTest::newRow("multiple") << std::string("\\sl276\\slmult1 a\\par") << QString("left li0 ri0 fi0 sb0 sa0 sl276 mult");
    QTest::newRow("outline level") << std::string("\\outlinelevel1 a\\par") << QString("left li0 ri0 fi0 sb0 sa0 outline1");
    // Level 9 lies outside the range and is ignored instead of being cut to the last level.
    QTest::newRow("outline level out of range") << std::string("\\outlinelevel9 a\\par")
                                                << QString("left li0 ri0 fi0 sb0 sa0");
    QTest::newRow("\\pard resets spacing") << std::string("\\sl276\\slmult1\\tx720\\pard a\\par")
                                           << QString("left li0 ri0 fi0 sb0 sa0");
    // Kind and leader come before the stop they belong to and are used up by it: the stop at 2880
    // is centred and the one at 9000 right with dots, while the bar tab at the end has no leader.
    // The stops stay in the order of the file, not sorted by position.
    QTest::newRow("tab stops") << std::string("\\tx720\\tqc\\tx2880\\tqr\\tldot\\tx9000\\tqdec\\tlhyph\\tx5000\\tb4320 a\\par")
                               << QString("left li0 ri0 fi0 sb0 sa0 tab720/0/0 tab2880/1/0 tab9000/2/1 tab5000/3/2 "
                                          "tab4320/4/0");
    // The words of a frame are not interpreted but kept as text for writing back, in their order.
    // \wrapdefault is left out of them.
    QTest::newRow("a frame") << std::string("\\pvpg\\phpg\\posx567\\posy-20\\absw5670\\absh-300\\nowrap\\wrapdefault a\\par")
                             << QString("left li0 ri0 fi0 sb0 sa0 kept\\pvpg\\phpg\\posx567\\posy-20\\absw5670\\absh-300\\nowrap");
    QTest::newRow("keep with next, page break before") << std::string("\\keepn\\keep\\pagebb\\hyphpar0 a\\par")
                                                    << QString("left li0 ri0 fi0 sb0 sa0 kept\\keepn\\keep\\pagebb\\hyphpar0");
    // The break is noted when \page ends the paragraph and put on the next one. The \pard in
    // between must not clear it, as it is not a property that the paragraph set.
    QTest::newRow("a page break starts the next paragraph's page") << std::string("x\\page\\pard\\keepn a\\par")
                                                                << QString("left li0 ri0 fi0 sb0 sa0 kept\\pagebb\\keepn");
    // Before a frame the break is kept as \page and stands first, and the \sect behind it adds no
    // second break.
    QTest::newRow("a page break before a frame starts the frame's page itself")
        << std::string("x\\page\\sect\\pard\\pvpg\\phpg\\posx600\\absw4000 a\\par")
        << QString("left li0 ri0 fi0 sb0 sa0 kept\\page\\pvpg\\phpg\\posx600\\absw4000");
    QTest::newRow("\\pard ends a frame") << std::string("\\phpg\\posx567\\pard a\\par") << QString("left li0 ri0 fi0 sb0 sa0");
    // A group shares its parent's paragraph format until it changes it; the parent's stays as it was.
    QTest::newRow("a group's paragraph words end with it") << std::string("\\qc a{\\b b\\qr\\li100\\tx720\\keepn\\intbl} c\\par")
                                                       << QString("center li0 ri0 fi0 sb0 sa0");
    // The format that counts is the one in force at the \par, so a paragraph ended inside the
    // group is aligned right, whatever it began with.
    QTest::newRow("a paragraph ending in the group has them") << std::string("\\qc a{\\b b\\qr\\tx720\\keepn\\par}")
                                                          << QString("right li0 ri0 fi0 sb0 sa0 tab720/0/0 kept\\keepn");
    // The innermost group changes the spacing for itself alone. After it the y is back in the
    // middle group's format, which differs from the outermost one.
    QTest::newRow("a group inside one that changed them") << std::string("\\qc {\\qr\\li100 {\\b x\\sa50}y\\par}")
                                                      << QString("right li100 ri0 fi0 sb0 sa0");
    // \pard resets the group's own copy. The parent's alignment and indent are there again for the
    // y.
    QTest::newRow("\\pard and a style in a group") << std::string("\\qc\\li720 {\\pard\\s3\\qj x}y\\par")
                                                 << QString("center li720 ri0 fi0 sb0 sa0");
    // Borders and shading, each side with the border words after it.
    QTest::newRow("a heading's rule below, as Word writes it")
        << std::string("\\keepn\\brdrb\\brdrs\\brdrw15\\brsp1 \\outlinelevel0 a\\par")
        << QString("left li0 ri0 fi0 sb0 sa0 outline0 kept\\keepn bottom=1/w15/sp1");
    // Each side word opens a border, and the words after it describe that one until the next side.
    // The values read kind, width and space, then colour and shadow where given.
    QTest::newRow("four sides, between and bar")
        << std::string("\\brdrt\\brdrdb\\brdrw10\\brdrcf1\\brdrl\\brdrdot\\brdrb\\brdrth\\brdrr\\brdrdash"
                       "\\brdrbtw\\brdrs\\brdrsh\\brdrbar\\brdrtriple a\\par")
        << QString("left li0 ri0 fi0 sb0 sa0 top=3/w10/sp0/ff0000 left=4/w0/sp0 bottom=2/w0/sp0 right=5/w0/sp0 "
                   "between=1/w0/sp0/shadow bar=10/w0/sp0");
    // The side is named but gets no line before the next side begins. It is remembered as named
    // and not reported as a border.
    QTest::newRow("a bare between border, as AbiWord writes it")
        << std::string("\\brdrbtw \\brdrb \\brdrs \\brdrw10 a\\par")
        << QString("left li0 ri0 fi0 sb0 sa0 bare16 bottom=1/w10/sp0");
    // \box opens four sides at once, and the border words that follow go to each of them.
    QTest::newRow("a box") << std::string("\\box\\brdrs\\brdrw10\\brsp80 a\\par")
                           << QString("left li0 ri0 fi0 sb0 sa0 box top=1/w10/sp80 left=1/w10/sp80 bottom=1/w10/sp80 "
                                      "right=1/w10/sp80");
    QTest::newRow("shading") << std::string("\\shading2000\\cfpat1\\cbpat2 a\\par")
                             << QString("left li0 ri0 fi0 sb0 sa0 shading2000 patterncolor=ff0000 background=0000ff");
    QTest::newRow("a pattern") << std::string("\\bgdcross\\cfpat2 a\\par")
                               << QString("left li0 ri0 fi0 sb0 sa0 pattern6 patterncolor=0000ff");
    QTest::newRow("\\pard ends borders and shading") << std::string("\\brdrb\\brdrs\\cbpat1\\pard a\\par")
                                                    << QString("left li0 ri0 fi0 sb0 sa0");
    // \clbrdrt takes the border words over, so the double line of 30 goes to the cell and the
    // paragraph keeps the plain line it had.
    QTest::newRow("border words after a cell's side are the cell's")
        << std::string("\\brdrb\\brdrs\\trowd\\clbrdrt\\brdrdb\\brdrw30\\cellx1000 a\\par")
        << QString("left li0 ri0 fi0 sb0 sa0 bottom=1/w0/sp0");
    // The leader was waiting for a stop when \pard came and is dropped with the rest, so it cannot
    // turn up on a later paragraph's tab.
    QTest::newRow("\\pard drops a leader without its stop") << std::string("\\tldot\\pard\\tx100 a\\par")
                                                          << QString("left li0 ri0 fi0 sb0 sa0 tab100/0/0");
  }
  void paragraphFormat() {
    QFETCH(std::string, body);
    QFETCH(QString, format);
    const RecordingSink sink = readAll(doc(body));
    QVERIFY(!sink.events.empty());
    // The format is read from the last event, so rows with two paragraphs are judged by the second
    // one.
    QCOMPARE(sink.events.back().kind, Kind::ParagraphEnd);
    QCOMPARE(QString::fromStdString(describe(sink.events.back().paragraph)), format);
  }

  // The bold is switched on after the text, so it belongs to the paragraph mark alone. The mark's
  // format decides, for example, how an empty paragraph looks.
  void paragraphMarkHasItsFormat() {
    const RecordingSink sink = readAll(doc("a\\b\\par"));
    QCOMPARE(sink.events.size(), std::size_t{2});
    QVERIFY(sink.events[1].chars.bold);
    QVERIFY(!sink.events[0].chars.bold);
  }

  void cellsArriveInOrder() {
    const RecordingSink sink =
        readAll(doc("\\trowd\\cellx1000\\cellx2000\\pard\\intbl\\qc a\\cell\\pard\\intbl b\\cell\\row"
                    "\\trowd\\cellx1000\\cellx2000\\pard\\intbl c\\cell d\\cell\\row\\pard z\\par"));
    QCOMPARE(QString::fromStdString(sink.plainText()), QString("a|b|#c|d|#z\n"));
    int cells = 0;
    for (const auto& e : sink.events) {
      if (e.kind != Kind::CellEnd) continue;
      // Cells of an outer table have depth 1; paragraphs outside have 0, as the last check shows
      // after the \pard.
      QCOMPARE(e.paragraph.tableDepth, 1);
      ++cells;
    }
    QCOMPARE(cells, 4);
    // The second event is the end of the first cell, the one set with \qc; the alignment reaches
    // the sink with the cell's end and not with its text.
    QCOMPARE(sink.events[1].paragraph.alignment, rtf::Alignment::Center);
    QCOMPARE(sink.events.back().paragraph.tableDepth, 0);
  }

  void pictures_data() {
    QTest::addColumn<std::string>("body");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // The size reported is the goal in twips, 1500 by 750; \picw and \pich are in the picture's
    // own units and do not replace it.
    QTest::newRow("PNG in hex") << "{\\pict\\pngblip\\picw10\\pich10\\picwgoal1500\\pichgoal750 " + hex(kPng) + "}"
                                << int(rtf::PictureFormat::Png) << 1500 << 750;
    // The line end is put in after ten digits, between two bytes. Line ends and blanks in the data
    // must be passed over and both cases of digits accepted.
    QTest::newRow("PNG in hex with line breaks and upper case")
        << "{\\pict\\pngblip\r\n" + QByteArray::fromStdString(hex(kPng)).toUpper().insert(10, "\r\n ").toStdString() +
               "}"
        << int(rtf::PictureFormat::Png) << 0 << 0;
    // One blank ends the \bin word, and the 21 bytes after it are data. The braces, the backslash
    // and the zero among them must not be read as RTF.
    QTest::newRow("PNG in \\bin") << "{\\pict\\pngblip\\picwgoal100\\pichgoal200\\bin" + std::to_string(kPng.size()) +
                                         " " + kPng + "}"
                                  << int(rtf::PictureFormat::Png) << 100 << 200;
    // The scale is a percentage of the goal: 1000 * 50 / 100 = 500 and 1000 * 200 / 100 = 2000.
    QTest::newRow("JPEG scaled") << std::string(
                                        "{\\pict\\jpegblip\\picscalex50\\picscaley200\\picwgoal1000\\pichgoal1000 "
                                        "ffd8ffe0}")
                                 << int(rtf::PictureFormat::Jpeg) << 500 << 2000;
    // The groups inside the picture have to be skipped: the digits of \blipuid would otherwise go
    // in front of the picture's own bytes.
    QTest::newRow("inside \\shppict with properties")
        << "{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn x}{\\sv 1}}}\\pngblip{\\*\\blipuid 00ff}" + hex(kPng) + "}}"
        << int(rtf::PictureFormat::Png) << 0 << 0;
  }
  void pictures() {
    QFETCH(std::string, body);
    QFETCH(int, format);
    QFETCH(int, width);
    QFETCH(int, height);
    const RecordingSink sink = readAll(doc("a" + body + "b\\par"));
    QCOMPARE(QString::fromStdString(sink.plainText()), QString("a[picture]b\n"));
    const RecordingSink::Event& picture = sink.events[1];
    QCOMPARE(int(picture.pictureFormat), format);
    if (format == int(rtf::PictureFormat::Png))
      QCOMPARE(picture.data, kPng);
    else
      QCOMPARE(picture.data, std::string("\xff\xd8\xff\xe0"));
    QCOMPARE(picture.width, width);
    QCOMPARE(picture.height, height);
  }

  // Whatever the blocks, the sink hears the same document.
  void blocksMayEndAnywhere() {
    const std::string input = doc(
        "\\pard\\qc\\li720 Hello, \\b world\\b0 ! \\'cf\\'f0\\u1080\\'e8\\u-10179?\\u-8704?{\\*\\fldinst x}"
        "{\\field{\\*\\fldinst HYPERLINK}{\\fldrslt \\ul link}}\\line\\f1 caf\xe9\\par"
        "\\trowd\\cellx100\\pard\\intbl\\cf1 cell\\cell\\row{\\pict\\pngblip 89504e47}{\\pict\\pngblip\\bin4 \\{}\\}"
        "\\fs-1 \\" +
        std::string(40, 'x') + " \\uc2\\u1090\\'f2\\'f2 end\\par");
    RecordingSink whole;
    rtf::read(input, whole);
    // Makes sure that there is something to compare, as two nearly empty event lists would agree
    // too easily.
    QVERIFY(whole.events.size() > 10);
    for (std::size_t cut = 0; cut <= input.size(); ++cut) {
      RecordingSink sink;
      rtf::Reader reader(sink);
      // A block that ends in the middle of a word or group is no error: the status stays Ok until
      // the input is finished.
      QCOMPARE(reader.feed(input.substr(0, cut)), rtf::Status::Ok);
      QCOMPARE(reader.feed(input.substr(cut)), rtf::Status::Ok);
      QCOMPARE(reader.finish(), rtf::Status::Ok);
      if (sink.events != whole.events)
        QCOMPARE(QString::fromStdString(sink.describe()), QString::fromStdString(whole.describe()));
    }
    RecordingSink sink;
    rtf::Reader reader(sink);
    // The view covers one loop variable that changes with the next byte, so the reader cannot keep
    // a reference into its input.
    for (char c : input) reader.feed(std::string_view(&c, 1));
    QCOMPARE(reader.finish(), rtf::Status::Ok);
    // The description comes first, since its difference can be read; the full comparison after it
    // also covers what the description might leave out.
    QCOMPARE(QString::fromStdString(sink.describe()), QString::fromStdString(whole.describe()));
    QVERIFY(sink.events == whole.events);
  }

  // must-reject: not RTF at all. must-read: RTF, however broken; what it holds up to the damage shows (as Ok,
  // or as Broken when it breaks off as no cut RTF file does: see failedReading).
  void hostile_data() {
    QTest::addColumn<std::string>("input");
    QTest::addColumn<bool>("mustRead");
    QTest::addColumn<QString>("text");
    // The signature has to be complete and at the very start: a short, shifted or upper-case one
    // is rejected, and the rejected rows expect no text.
    QTest::newRow("reject: empty") << std::string() << false << QString();
    QTest::newRow("reject: too short") << std::string("{\\rt") << false << QString();
    QTest::newRow("reject: leading space") << std::string(" {\\rtf1 a}") << false << QString();
    QTest::newRow("reject: byte-order mark") << std::string("\xef\xbb\xbf{\\rtf1 a}") << false << QString();
    QTest::newRow("reject: plain text") << std::string("hello {\\rtf1 a}") << false << QString();
    QTest::newRow("reject: upper case") << std::string("{\\RTF1 a}") << false << QString();
    QTest::newRow("read: signature only") << std::string("{\\rtf") << true << QString();
    QTest::newRow("read: truncated in text") << std::string("{\\rtf1 {\\b abc") << true << QString("abc\n");
    // The unfinished word \pa is dropped, not shown as text, and the open paragraph is still
    // ended.
    QTest::newRow("read: truncated in a word") << std::string("{\\rtf1 abc\\pa") << true << QString("abc\n");
    QTest::newRow("read: truncated in \\'x") << std::string("{\\rtf1 abc\\'e") << true << QString("abc\n");
    // Two of the promised hundred bytes are there. The picture is reported with what it has, since
    // the damage should cost as little as possible.
    QTest::newRow("read: truncated in \\bin")
        << std::string("{\\rtf1 a{\\pict\\pngblip\\bin100 xy") << true << QString("a[picture]\n");
    // The outermost group is closed by the first brace after \par; the later braces and the b lie
    // outside the document.
    QTest::newRow("read: unbalanced }") << std::string("{\\rtf1 a\\par}}}}b\\par}") << true << QString("a\n");
    // A million levels would exhaust the stack of a reader that recursed, and also the memory of
    // one that copied a full format for each group.
    QTest::newRow("read: deep nesting") << "{\\rtf1 a" + std::string(1000000, '{') + "b" + std::string(1000000, '}') +
                                               "c\\par}"
                                        << true << QString("abc\n");
    QTest::newRow("read: deep nesting, never closed")
        << "{\\rtf1 a" + std::string(1000000, '{') + "b" << true << QString("ab\n");
    QTest::newRow("read: deep skipped nesting")
        << "{\\rtf1 a{\\*\\x" + std::string(1000000, '{') + "b" + std::string(1000000, '}') + "}c\\par}" << true
        << QString("ac\n");
    // The count is larger than 32 bits can hold. It must not wrap around to a small or negative
    // one; the rest of the input counts as data.
    QTest::newRow("read: huge \\bin") << std::string("{\\rtf1 a\\bin99999999999999 xyz}") << true << QString("a\n");
    // A negative count skips nothing, and the b after the word is text.
    QTest::newRow("read: negative \\bin") << std::string("{\\rtf1 a\\bin-5 b\\par}") << true << QString("ab\n");
    QTest::newRow("read: huge parameters")
        << std::string(
               "{\\rtf1\\uc99999999999 \\fs99999999999\\li-99999999999\\cf99999999999\\f-99999999999 "
               "\\u99999999999 a\\uc1\\u-99999999999?b\\par}")
        << true << QString(QChar(0xFFFD)) + QChar(0xFFFD) + "b\n";
    QTest::newRow("read: long control word")
        << "{\\rtf1 a\\" + std::string(1000000, 'x') + "99 b\\par}" << true << QString("ab\n");
    QTest::newRow("read: many colour entries")
        << "{\\rtf1{\\colortbl" + std::string(1000000, ';') + "}a\\par}" << true << QString("a\n");
    // The font numbers lie 7919 apart and reach 791892081, so they cannot serve as positions in an
    // array. With this many entries a search through the whole table for each one would be slow as
    // well.
    QTest::newRow("read: many fonts") << "{\\rtf1{\\fonttbl" + [] {
      std::string s;
      for (int i = 0; i < 100000; ++i) s += "{\\f" + std::to_string(i * 7919) + " F;}";
      return s;
    }() + "}a\\par}" << true << QString("a\n");
    {
      std::string tables = "{\\rtf1{\\*\\listtable", overrides = "{\\*\\listoverridetable", body;
      QString text;
      for (int i = 1; i <= 1000; ++i) {
        tables += "{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}\\listid" + std::to_string(i) + "}";
        overrides += "{\\listoverride\\listid" + std::to_string(i) + "\\ls" + std::to_string(i) + "}";
      }
      for (int i = 1; i <= 20000; ++i) {
        // 1 + i % 1000 stays within 1 to 1000, the lists defined above, and changes from item to
        // item, so remembering just the last list found does not help.
        body += "\\pard\\ls" + std::to_string(1 + i % 1000) + " x\\par";
        text += "x\n";
      }
      QTest::newRow("read: many lists and list items") << tables + "}" + overrides + "}" + body + "}" << true << text;
    }
    {
      // List tables between the items, each a change that the next item's lookup must see.
      std::string input = "{\\rtf1";
      for (int i = 0; i < 3000; ++i) input += "{\\*\\listtable{\\list{\\listlevel{\\leveltext\\'01-;}}\\listid1}}";
      input += "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}";
      QString text;
      for (int i = 0; i < 30000; ++i) {
        // The table in front of each item may have changed the list, so a lookup made earlier
        // cannot be used again. Building it anew from the 3000 and more tables for each item would
        // make the time grow with the square of the input.
        input += "{\\*\\listtable\\listid1}\\pard\\ls1 x\\par";
        text += "x\n";
      }
      QTest::newRow("read: list tables between list items") << input + "}" << true << text;
    }
    QTest::newRow("read: very long font name")
        << "{\\rtf1{\\fonttbl{\\f1 " + std::string(1000000, 'n') + ";}}\\f1 a\\par}" << true << QString("a\n");
    // The number of digits is odd, so the last byte is half there when the input ends; the picture
    // is still reported.
    QTest::newRow("read: unterminated hex picture")
        << "{\\rtf1{\\pict\\pngblip " + std::string(1000001, 'a') << true << QString("[picture]\n");
    QTest::newRow("read: line ends as characters")
        << std::string("{\\rtf1\\uc0 a\\u10 \\u13 \\'0a\\'0db\\par}") << true << QString("ab\n");
    // The length of 15 is given because the literal holds a zero, where the string would otherwise
    // end.
    QTest::newRow("read: NUL bytes") << std::string("{\\rtf1 a\0b\\par}", 15) << true
                                     << QString("a") + QChar(0) + "b\n";
  }
  void hostile() {
    QFETCH(std::string, input);
    QFETCH(bool, mustRead);
    QFETCH(QString, text);
    rtf::Status status;
    const RecordingSink sink = readAll(input, &status);
    // Ok and Broken both count as read here; which of the two it has to be is checked in
    // failedReading.
    if (mustRead)
      QVERIFY(status != rtf::Status::NotRtf);
    else
      QCOMPARE(status, rtf::Status::NotRtf);
    QCOMPARE(QString::fromStdString(sink.plainText()), text);
  }

  // A file cut short is still RTF; text that merely begins like RTF is Broken, so that it opens as text.
  void failedReading_data() {
    QTest::addColumn<std::string>("input");
    QTest::addColumn<bool>("broken");
    QTest::newRow("whole file") << std::string("{\\rtf1 Hello}") << false;
    // Cut off in the middle of a word, but a document with content up to there, so it is read and
    // not given up.
    QTest::newRow("cut in a paragraph") << std::string("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello wor") << false;
    QTest::newRow("cut after a group") << std::string("{\\rtf1 {\\b bold} and mo") << false;
    QTest::newRow("cut in hex picture data") << std::string("{\\rtf1{\\fonttbl{\\f0 A;}}a{\\pict\\pngblip 89504e") << false;
    QTest::newRow("cut in nested groups") << "{\\rtf1{\\fonttbl{\\f0 A;}}a" + std::string(5000, '{') + "b" << false;
    // Closing braces too many do no harm, as the document is already complete before them.
    QTest::newRow("unbalanced closing braces") << std::string("{\\rtf1 a\\par}}}") << false;
    QTest::newRow("groups that never close")
        << std::string("{\\rtf1 is how an RTF file begins;\r\na group opens with { and this note\r\nnever closes one.\r\n")
        << true;
    // The count reaches past the end of the input. That is taken as damage, even inside a picture
    // as the next row shows, while hex data that stops early is not.
    QTest::newRow("\\bin past the end") << std::string("{\\rtf1 {\\b b} \\bin99999 swallows the rest\r\n") << true;
    QTest::newRow("\\bin past the end of a picture")
        << std::string("{\\rtf1{\\fonttbl{\\f0 A;}}a{\\pict\\pngblip\\bin100 xy") << true;
    // Nothing but tables came before the cut, so there is no content that would speak for a real
    // document.
    QTest::newRow("header only, cut before any content") << std::string("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}") << true;
    QTest::newRow("signature only") << std::string("{\\rtf") << true;
  }
  void failedReading() {
    QFETCH(std::string, input);
    QFETCH(bool, broken);
    rtf::Status status;
    readAll(input, &status);
    QCOMPARE(status, broken ? rtf::Status::Broken : rtf::Status::Ok);
    // Where the blocks end makes no difference.
    for (std::size_t cut = 0; cut <= input.size(); cut += 1 + input.size() / 97) {
      // The step of the loop grows with the input: one more than a 97th of it gives at most 97
      // cuts, and inputs shorter than 97 bytes are cut at each position.
      RecordingSink sink;
      rtf::Reader reader(sink);
      reader.feed(input.substr(0, cut));
      reader.feed(input.substr(cut));
      // Compared is what finish returns, because whether an input breaks off badly can be known
      // only at its end.
      QCOMPARE(reader.finish(), status);
    }
  }

  // Each item's paragraph names its list and level, with what the level shows; other paragraphs name none.
  void listItemsArriveOnTheirParagraphs() {
    RecordingSink sink;
    rtf::read(kHead + kLists + "\\pard\\ls1 a\\par\\pard\\ls1\\ilvl1 b\\par\\pard\\ls3 c\\par\\pard\\ls2 d\\par"
              "\\pard\\ls9 e\\par\\pard f\\par}", sink);
    QStringList items;
    for (const RecordingSink::Event& e : sink.events)
      if (e.kind == Kind::ParagraphEnd)
        items << QString("%1.%2 nfc%3 from%4")
                     .arg(e.paragraph.list.number)
                     .arg(e.paragraph.list.level)
                     .arg(e.paragraph.list.numbering)
                     .arg(e.paragraph.list.start);
    // A list that the tables do not have leaves the paragraph with the same values as one without
    // a list: number 0, and the start at its default of 1. The bullet list has no start in its
    // table and takes that default too.
    QCOMPARE(items, QStringList({"1.0 nfc0 from1", "1.1 nfc4 from1", "3.0 nfc1 from3", "2.0 nfc23 from1",
                                 "0.0 nfc0 from1", "0.0 nfc0 from1"}));
  }

  // The older paragraph numbering: each paragraph's item (list A, B... in order of appearance, its level, what
  // it shows, its start and the texts around the number) and the text, which never holds a label.
  void paragraphNumberingArrivesAsListItems_data() {
    // An item reads as list, level, numbering and start, then the texts before and after the
    // number with a bar between them. A dash stands for a paragraph that is no item.
    QTest::addColumn<std::string>("body");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("text");
    // A decimal numbering from 1 with a dot after the number. Rows use it again to show when two
    // paragraphs belong to one list.
    const std::string numbered = "{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pndec{\\pntxta.}}";
    // The second paragraph brings just a label and no \pard, so the numbering of the first one
    // still holds and it belongs to the same list. The \pard before "after" ends it.
    QTest::newRow("WordPad numbers: the group on the first item only, the rest by the paragraph's state")
        << "\\pard{\\pntext\\f0 1.\\tab}" + numbered + "\\fi-360\\li720 one\\par{\\pntext\\f0 2.\\tab}two\\par"
           "\\pard after\\par"
        << QStringList({"A.0 nfc0 from1 |.", "A.0 nfc0 from1 |.", "-"}) << QString("one\ntwo\nafter\n");
    // The same group starts list B after the plain paragraph, since that one ended A. The d
    // follows without a gap but looks different, which is enough for a list of its own.
    QTest::newRow("a plain paragraph ends the list; another look is another list")
        << "\\pard" + numbered + "a\\par\\pard b\\par\\pard" + numbered + "c\\par"
           "\\pard{\\*\\pn\\pnlvlbody\\pnstart3\\pnlcltr{\\pntxtb(}{\\pntxta)}}d\\par"
        << QStringList({"A.0 nfc0 from1 |.", "-", "B.0 nfc0 from1 |.", "C.0 nfc4 from3 (|)"}) << QString("a\nb\nc\nd\n");
    QTest::newRow("bullets: the symbol before the number is no part of what shows")
        << std::string("{\\pntext\\f1\\'b7\\tab}\\pard{\\*\\pn\\pnlvlblt\\pnf1\\pnindent360{\\pntxtb\\'b7}}a\\par")
        << QStringList({"A.0 nfc23 from1 |"}) << QString("a\n");
    // The group of the second item names its level alone and takes capital letters, the start of 2
    // and the bracket from the section. The third sets its own style and text but still gets the
    // start from there.
    QTest::newRow("outline levels take what their group leaves out from the section's levels")
        << std::string("{\\*\\pnseclvl1\\pnucrm\\pnstart1{\\pntxta .}}{\\*\\pnseclvl2\\pnucltr\\pnstart2{\\pntxta )}}"
                       "\\pard{\\*\\pn\\pnlvl1}I\\par\\pard{\\*\\pn\\pnlvl2}A\\par"
                       "\\pard{\\*\\pn\\pnlvl2\\pnlcltr{\\pntxta ]}}b\\par")
        << QStringList({"A.0 nfc1 from1 |.", "A.1 nfc3 from2 |)", "A.1 nfc4 from2 |]"}) << QString("I\nA\nb\n");
    // The continuing paragraph shows no number but does not end the list, so b goes on in A.
    QTest::newRow("a continuing paragraph is no item, keeps its group in place and its list open")
        << "\\pard" + numbered + "a\\par\\pard{\\*\\pn\\pnlvlcont}more\\par\\pard" + numbered + "b\\par"
        << QStringList({"A.0 nfc0 from1 |.", "-", "A.0 nfc0 from1 |."}) << QString("a\nmore\nb\n");
    // The same group before the \pard is wiped out by it. The paragraph is then a plain one, it
    // ends list A, and the next item opens B.
    QTest::newRow("\\pard takes back a continuation")
        << "\\pard" + numbered + "a\\par{\\*\\pn\\pnlvlcont}\\pard more\\par\\pard" + numbered + "b\\par"
        << QStringList({"A.0 nfc0 from1 |.", "-", "B.0 nfc0 from1 |."}) << QString("a\nmore\nb\n");
    // The number 1 is that of \ls1, not a letter, and there are no texts around it: the item comes
    // from the list table, and the \pn group is not attached to it.
    QTest::newRow("beside a list table the list table numbers, and the group is kept in place")
        << kLists + "\\pard\\ls1" + numbered + "a\\par" << QStringList({"1.0 nfc0 from1 |"}) << QString("a\n");
  }
  void paragraphNumberingArrivesAsListItems() {
    QFETCH(std::string, body);
    QFETCH(QStringList, items);
    QFETCH(QString, text);
    const std::string input = kHead + body + "}";
    // The step limits the work to at most 31 cuts for each row.
    for (std::size_t cut = 0; cut <= input.size(); cut += 1 + input.size() / 31) {
      RecordingSink sink;
      rtf::Reader reader(sink);
      reader.feed(input.substr(0, cut));
      reader.feed(input.substr(cut));
      reader.finish();
      QStringList got;
      // The reader makes up the numbers of these lists. Giving them letters in order of appearance
      // checks which items belong together without fixing the numbers themselves.
      std::map<int, QChar> names;
      for (const RecordingSink::Event& e : sink.events) {
        if (e.kind != Kind::ParagraphEnd) continue;
        const rtf::ListItem& item = e.paragraph.list;
        if (item.number == 0) {
          got << "-";
          continue;
        }
        // Stays in use for items of the list table, whose number is given in the file and can be
        // checked as it is.
        QString list = QString::number(item.number);
        QString before, after;
        if (item.group) {
          QVERIFY(item.group->rtf.rfind("{\\*\\pn", 0) == 0);
          // The font number has to be gone from the kept group: it would point at some other font
          // once the fonts are numbered anew.
          QVERIFY2(item.group->rtf.find("\\pnf") == std::string::npos, item.group->rtf.c_str());
          before = QString::fromStdString(item.group->before);
          after = QString::fromStdString(item.group->after);
          // The size is taken before the new entry goes in, so the first list gets A, the second
          // B. A list already known keeps its letter, since try_emplace does not replace it.
          list = names.try_emplace(item.number, QChar('A' + static_cast<int>(names.size()))).first->second;
        }
        got << QString("%1.%2 nfc%3 from%4 %5|%6")
                   .arg(list)
                   .arg(item.level)
                   .arg(item.numbering)
                   .arg(item.start)
                   .arg(before, after);
      }
      QCOMPARE(got, items);
      QCOMPARE(QString::fromStdString(sink.plainText()), text);
    }
  }

  // The numbering's font is named, not numbered: the writer numbers fonts anew.
  void paragraphNumberingNamesItsFont() {
    RecordingSink sink;
    rtf::read("{\\rtf1\\ansi{\\fonttbl{\\f0 Calibri;}{\\f5\\fnil\\fcharset2 Symbol;}}"
              "\\pard{\\*\\pn\\pnlvlblt\\pnf5\\pnindent0{\\pntxtb\\'b7}}a\\par}", sink);
    // Points at the last paragraph end when the loop is done; it leads into sink.events, which
    // does not change any more.
    const RecordingSink::Event* end = nullptr;
    for (const RecordingSink::Event& e : sink.events)
      if (e.kind == Kind::ParagraphEnd) end = &e;
    QVERIFY(end);
    // Checked before the lines below look into the group.
    QVERIFY(end->paragraph.list.group);
    QCOMPARE(end->paragraph.list.group->font.name, std::string("Symbol"));
    QCOMPARE(end->paragraph.list.group->font.traits.charset, 2);
    // The rest of the group is as it was in the input, down to the escaped bullet; \pnf5 alone is
    // missing, and the font's name and charset stand in for it.
    QCOMPARE(end->paragraph.list.group->rtf, std::string("{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'b7}}"));
  }

  // LibreOffice 7.4's RTF of an HTML page with formatting, lists, a table and a link.
  void readsLibreOfficeOutput() {
    // The folder is a string literal defined by the build, so the compiler joins it with the file
    // name.
    QFile file(QUILL_TEST_DATA "/libreoffice-rich.rtf");
    QVERIFY(file.open(QIODevice::ReadOnly));
    rtf::Status status;
    const RecordingSink sink = readAll(file.readAll().toStdString(), &status);
    QCOMPARE(status, rtf::Status::Ok);
    // The list items stand without labels, as their lists are in the table, and cell and row ends
    // show the table.
    QCOMPARE(QString::fromStdString(sink.plainText()),
             QString::fromUtf8("Жирный и курсив, подчёркнутый, зачёркнутый, красный, фон, x2 H2O, Courier.\n"
                               "Отступ слева — «кавычки» “quotes” € № ½ 中文 😀\n"
                               "Первый пункт\nSecond item\nОдин\nДва\n"
                               "A1|Б1|#A2|Б2|#Ссылка: пример конец.\n"));
    // Gives a word instead of a null pointer when the run is not there, so the comparison fails
    // with a readable text. The words asked for must be whole runs, as findText compares them
    // entirely.
    auto format = [&](const char* text) {
      const RecordingSink::Event* e = findText(sink, text);
      return e ? QString::fromStdString(describe(e->chars)) : QString("missing");
    };
    QCOMPARE(format("Жирный"), QString("fs24 b"));
    QCOMPARE(format("курсив"), QString("fs24 i"));
    QCOMPARE(format("подчёркнутый"), QString("fs24 ul1"));
    QCOMPARE(format("зачёркнутый"), QString("fs24 strike"));
    QCOMPARE(format("красный"), QString("fs24 color=ff0000"));
    QCOMPARE(format("фон"), QString("fs24 shading=ffff00 by chcbpat"));
    // The first run that is just a 2 is the raised one in x2; the lowered one in H2O comes later
    // and is not looked at.
    QCOMPARE(format("2"), QString("fs24 super offset8"));
    QCOMPARE(format("Courier"), QString("fs36 font=Courier New (family0 charset0 prq0)"));
    QCOMPARE(format("пример"), QString("fs24 ul1 color=000080"));
    std::vector<RecordingSink::Event> content;  // without the kept RTF between
    for (const RecordingSink::Event& e : sink.events)
      if (e.kind != Kind::Kept && e.kind != Kind::StyleSheet) content.push_back(e);
    // The index counts the events that are left after the kept RTF is taken out, so it shifts when
    // a run before it is split or joined. The access through at fails loudly if there are too few.
    QCOMPARE(QString::fromStdString(describe(content.at(18).paragraph)), QString("center li0 ri0 fi0 sb0 sa283 s29"));
  }

  // A row's definition as it stands when the row begins comes before the end of its first paragraph, once per
  // row and depth: where the cells will stand is known before their content.
  void rowsStartWithTheirDefinition_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("log");
    QTest::newRow("rows of their own")
        << R"(\trowd\cellx1000\cellx2000\pard\intbl a\cell b\cell\row\trowd\cellx3000\pard\intbl c\par d\cell\row)"
        << "start1 1000 2000|cell1|cell1|row1|start1 3000|par|cell1|row1";
    // No \trowd comes before the second row, so the definition of the first still holds and is
    // reported again at its start.
    QTest::newRow("the definition goes on to the next row")
        << R"(\trowd\cellx1000\pard\intbl a\cell\row\pard\intbl b\cell\row)"
        << "start1 1000|cell1|row1|start1 1000|cell1|row1";
    // Without a definition there is nothing to report at the start, but the cell and the row still
    // end.
    QTest::newRow("no definition yet") << R"(\pard\intbl a\cell\row)" << "cell1|row1";
    // The first nested row has no start entry, because its definition comes at its end. The second
    // can already use that one. The outer row starts before the first nested cell, once, and the
    // \par in \nonesttables leaves no entry.
    QTest::newRow("nested, whose definitions come at their ends")
        << R"(\trowd\cellx5000\pard\intbl\itap2 x\nestcell{\*\nesttableprops\trowd\cellx1000\nestrow})"
           R"({\nonesttables\par}\pard\intbl\itap2 y\nestcell{\*\nesttableprops\trowd\cellx1000\nestrow})"
           R"({\nonesttables\par}\pard\intbl\cell\row)"
        << "start1 5000|cell2|row2|start2 1000|cell2|row2|cell1|row1";
  }
  void rowsStartWithTheirDefinition() {
    QFETCH(QString, body);
    QFETCH(QString, log);
    RowLog sink;
    QCOMPARE(rtf::read(doc(body.toStdString()), sink), rtf::Status::Ok);
    QCOMPARE(QString::fromStdString(sink.log), log);
  }

  // AbiWord writes numbered items with a blank \\listtext: the numbers come from the list table.
  void readsAbiWordOutput() {
    QFile file(QUILL_TEST_DATA "/abiword-rich.rtf");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromStdString(readAll(file.readAll().toStdString()).plainText());
    // The items follow each other directly, with nothing between a paragraph end and the next
    // item. A label taken into the text would stand there and break the match.
    QVERIFY2(text.contains(QString::fromUtf8("Первый пункт\nSecond item\nОдин\nДва\n")),
             qPrintable(text));
    QVERIFY2(text.contains(QString::fromUtf8("A1|Б1|#A2|Б2|#")), qPrintable(text));
  }

  // Inputs the fuzzer found: each is read, with text that has no line ends, the same in blocks as whole.
  void fuzzFindings_data() {
    QTest::addColumn<QString>("path");
    const QDir data(QUILL_TEST_DATA);
    // The rows come from the folder, so a new input is tested as soon as its file lies there under
    // such a name, which then also names the row.
    for (const QString& name : data.entryList({"fuzz-*"}, QDir::Files))
      QTest::newRow(qPrintable(name)) << data.filePath(name);
  }
  void fuzzFindings() {
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::string input = file.readAll().toStdString();
    rtf::Status status;
    const RecordingSink whole = readAll(input, &status);
    // Line ends belong to the structure and have events of their own; one inside a text event
    // would show up as a paragraph that does not exist.
    for (const auto& e : whole.events)
      QVERIFY(e.kind != Kind::Text || e.data.find_first_of("\r\n") == std::string::npos);
    RecordingSink sink;
    rtf::Reader reader(sink);
    for (char c : input) reader.feed(std::string_view(&c, 1));
    // No fixed status is expected, as these inputs may be read or rejected. What counts is that
    // both ways of feeding agree.
    QCOMPARE(reader.finish(), status);
    std::erase_if(sink.events, [](const RecordingSink::Event& e) {  // as readAll
      return e.kind == Kind::DefaultFont || e.kind == Kind::StyleSheet;
    });
    QVERIFY(sink.events == whole.events);
  }

  void rejectionIsFinal() {
    RecordingSink sink;
    rtf::Reader reader(sink);
    // These three bytes can still become the signature, so the reader has to wait and may not
    // reject yet.
    QCOMPARE(reader.feed("{\\r"), rtf::Status::Ok);
    QCOMPARE(reader.feed("x{\\rtf1 a\\par}"), rtf::Status::NotRtf);
    // A correct document after the rejection does not start the reader again: the verdict stays
    // through finish, and the sink hears nothing.
    QCOMPARE(reader.feed("{\\rtf1 a\\par}"), rtf::Status::NotRtf);
    QCOMPARE(reader.finish(), rtf::Status::NotRtf);
    QVERIFY(sink.events.empty());
  }
};

// Runs the tests without creating an application object, since reading needs no event loop. The
// moc file is included below because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_APPLESS_MAIN(ReaderTest)
#include "ReaderTest.moc"
