// Fields as the reader reports them and the writer writes them back.
#include <QTest>
#include <string>

#include "RecordingSink.h"
#include "rtf/Reader.h"
#include "rtf/Writer.h"

// Lets std::string be a column type for `addColumn` and QFETCH; the rows keep raw RTF bytes this
// way without a QString conversion.
Q_DECLARE_METATYPE(std::string)

namespace {

// The outer group is left open: a test appends its body and then the closing brace.
const std::string kHead = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times;}}";

// "[rtf|text" for a field's start, "]" for its end, the text, "/" for a paragraph end, "{kept}" for kept RTF.
std::string outline(const RecordingSink& sink) {
  std::string out;
  for (const RecordingSink::Event& e : sink.events) {
    switch (e.kind) {
      case RecordingSink::Kind::FieldStart: out += "[" + e.rtf + "|" + e.data; break;
      case RecordingSink::Kind::FieldEnd: out += "]"; break;
      case RecordingSink::Kind::Text: out += e.data; break;
      case RecordingSink::Kind::ParagraphEnd: out += "/"; break;
      case RecordingSink::Kind::Kept: out += "{kept}"; break;
      // Other events are passed over, so a row does not have to list them.
      default: break;
    }
  }
  return out;
}

// Takes RTF through one full pass: the writer is the sink the reader fills, and its content is
// turned into text only after reading has ended.
std::string written(const std::string& rtf) {
  rtf::Writer writer;
  rtf::read(rtf, writer);
  return rtf::writeAll(writer);
}

}  // namespace

class FieldReaderTest : public QObject {
  Q_OBJECT

 private slots:
  void readsFields_data() {
    QTest::addColumn<std::string>("body");
    QTest::addColumn<std::string>("expected");
    QTest::newRow("link")
        << std::string("\\pard a {\\field{\\*\\fldinst {HYPERLINK \"http://x.org/\"}}{\\fldrslt {\\ul site}}} b\\par")
        << std::string("a [{\\*\\fldinst{HYPERLINK \"http://x.org/\"}}|HYPERLINK \"http://x.org/\"site] b/");
    QTest::newRow("instruction in hex, unicode and escaped backslashes")
        << std::string("\\pard{\\field{\\*\\fldinst INCLUDETEXT \"C:\\\\\\\\d\\'e9\\u1071?\"}{\\fldrslt r}}\\par")
        << std::string("[{\\*\\fldinst INCLUDETEXT \"C:\\\\\\\\d\\'e9\\u1071 ?\"}|INCLUDETEXT \"C:\\\\d\xc3\xa9\xd0\xaf\"r]/");
    QTest::newRow("field without a result")
        << std::string("\\pard x{\\field{\\*\\fldinst PAGE}}y\\par")
        << std::string("x[{\\*\\fldinst PAGE}|PAGE]y/");
    // The inner field starts and ends within the outer result, and the \par there ends a paragraph
    // while the outer field is still open.
    QTest::newRow("fields nested in a result")
        << std::string("\\pard{\\field{\\*\\fldinst TOC}{\\fldrslt {\\field{\\*\\fldinst PAGEREF a}{\\fldrslt 1}} t\\par u}}\\par")
        << std::string("[{\\*\\fldinst TOC}|TOC[{\\*\\fldinst PAGEREF a}|PAGEREF a1] t/u]/");
    // The brace the test appends closes only the \fldrslt group. The reader has to end the field
    // and then the paragraph itself, and still reports Ok.
    QTest::newRow("a field left open ends with the document")
        << std::string("\\pard{\\field{\\*\\fldinst DATE}{\\fldrslt today") << std::string("[{\\*\\fldinst DATE}|DATEtoday]/");
    // The first instruction stands; B neither replaces it nor is added to it.
    QTest::newRow("a second instruction is no instruction")
        << std::string("\\pard{\\field{\\*\\fldinst A}{\\*\\fldinst B}{\\fldrslt r}}\\par")
        << std::string("[{\\*\\fldinst A}|Ar]/");
  }

  void readsFields() {
    QFETCH(std::string, body);
    QFETCH(std::string, expected);
    RecordingSink sink;
    QCOMPARE(rtf::read(kHead + body + "}", sink), rtf::Status::Ok);
    QCOMPARE(QString::fromStdString(outline(sink)), QString::fromStdString(expected));
  }

  void writesFieldsBack_data() {
    QTest::addColumn<std::string>("body");
    QTest::addColumn<std::string>("mustHold");
    // Bold is set inside the result's group, so closing the group ends it and " plain" needs no
    // \b0.
    QTest::newRow("formatting inside the result ends with the field")
        << std::string("\\pard{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt \\b bold}} plain\\par")
        << std::string("{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt \\b bold}} plain\\par");
    // \qc comes after the field but before the \par of the second paragraph, so it governs "two".
    // The writer states it in front of "two", inside the result, and again behind the field,
    // because closing a group restores the paragraph format from before it.
    QTest::newRow("a result over two paragraphs keeps the second paragraph's format")
        << std::string("\\pard{\\field{\\*\\fldinst TOC}{\\fldrslt one\\par two}}\\qc\\par")
        << std::string("{\\fldrslt one\\par\r\n\\pard\\qc two}}\\pard\\qc \\par");
  }

  void writesFieldsBack() {
    QFETCH(std::string, body);
    QFETCH(std::string, mustHold);
    const std::string first = written(kHead + body + "}");
    QVERIFY2(first.find(mustHold) != std::string::npos, first.c_str());
    // The first pass may change the spelling of the RTF, but a second must give the same bytes, or
    // a file would change at each save.
    QCOMPARE(written(first), first);
    RecordingSink original, back;
    rtf::read(kHead + body + "}", original);
    rtf::read(first, back);
    // Stable output could still have lost something, so the fields and text read back are compared
    // with those of the input.
    QCOMPARE(QString::fromStdString(outline(back)), QString::fromStdString(outline(original)));
  }
};

QTEST_APPLESS_MAIN(FieldReaderTest)
#include "FieldReaderTest.moc"
