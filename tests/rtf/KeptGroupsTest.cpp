// What the reader keeps of RTF the document model does not carry, and how the writer puts it back.
#include <QTest>
#include <string>

#include "RecordingSink.h"
#include "rtf/Reader.h"
#include "rtf/TokenRecorder.h"
#include "rtf/Writer.h"

Q_DECLARE_METATYPE(std::string)

namespace {

const std::string kHead = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times;}}";

// The recording as one line per event: "D:rtf" and "I:rtf" for kept text, "t:text", "P" for a paragraph end.
std::string outline(const RecordingSink& sink) {
  std::string out;
  for (const RecordingSink::Event& e : sink.events) {
    switch (e.kind) {
      case RecordingSink::Kind::Kept: out += (e.place == rtf::KeptPlace::Document ? "D:" : "I:") + e.data; break;
      case RecordingSink::Kind::Text: out += "t:" + e.data; break;
      case RecordingSink::Kind::ParagraphEnd: out += "P"; break;
      case RecordingSink::Kind::DefaultFont: continue;
      default: out += "?"; break;
    }
    out += '\n';
  }
  return out;
}

std::string written(const std::string& rtf) {
  rtf::Writer writer;
  rtf::read(rtf, writer);
  return rtf::writeAll(writer);
}

}  // namespace

class KeptGroupsTest : public QObject {
  Q_OBJECT

 private slots:
  void readsKeptItemsInPlace_data() {
    QTest::addColumn<std::string>("body");
    QTest::addColumn<std::string>("expected");
    QTest::newRow("document information and page size before the text")
        << std::string("{\\info{\\title T}}\\paperw11906\\margl1134 \\pard x\\par")
        << std::string("D:{\\info{\\title T}}\nD:\\paperw11906\\margl1134 \nt:x\nP\n");
    QTest::newRow("header and footer")
        << std::string("\\sectd{\\header\\pard H\\par}{\\footerl F}\\pard x\\par")
        << std::string("D:\\sectd \nD:{\\header\\pard H\\par}\nD:{\\footerl F}\nt:x\nP\n");
    QTest::newRow("bookmark inside a paragraph")
        << std::string("\\pard a {\\*\\bkmkstart m}b{\\*\\bkmkend m}\\par")
        << std::string("t:a \nI:{\\*\\bkmkstart m}\nt:b\nI:{\\*\\bkmkend m}\nP\n");
    QTest::newRow("unknown starred group, with hex, symbols, unicode and binary")
        << std::string("\\pard a{\\*\\mine\\x5 t\\'e9\\~\\u1025?{\\bin2 \x01\x02}}\\par")
        << std::string("t:a\nI:{\\*\\mine\\x5 t\\'e9\\~\\u1025 ?{0102}}\nP\n");
    QTest::newRow("section break with its properties")
        << std::string("\\pard a\\sect\\sectd\\sbknone\\cols2\\pard b\\par")
        << std::string("t:a\nP\nI:\\sect\\sectd\\sbknone\\cols2 \nt:b\nP\n");
    QTest::newRow("paragraph words are not kept")
        << std::string("\\pard\\cols3 a\\par") << std::string("t:a\nP\n");
    QTest::newRow("a group left open at the end is closed")
        << std::string("\\pard a{\\*\\open{\\b x") << std::string("t:a\nI:{\\*\\open{\\b x}}\nP\n");
    QTest::newRow("nothing inside the font table is kept")
        << std::string("{\\fonttbl{\\*\\panose 0}{\\f1 A;}}\\pard a\\par") << std::string("t:a\nP\n");
  }

  void readsKeptItemsInPlace() {
    QFETCH(std::string, body);
    QFETCH(std::string, expected);
    RecordingSink sink;
    QCOMPARE(rtf::read(kHead + body + "}", sink), rtf::Status::Ok);
    QCOMPARE(QString::fromStdString(outline(sink)), QString::fromStdString(expected));
  }

  void writesKeptItemsBackTheSameEachTime_data() {
    QTest::addColumn<std::string>("body");
    QTest::addColumn<std::string>("mustHold");
    QTest::newRow("document items follow the tables")
        << std::string("{\\info{\\author A}}\\paperw12240\\landscape{\\header\\pard H\\par}\\pard x\\par")
        << std::string("{\\colortbl;}\r\n{\\info{\\author A}}\r\n\\paperw12240\\landscape \r\n{\\header\\pard H\\par}");
    QTest::newRow("inline items stay inside their paragraph")
        << std::string("\\pard a{\\*\\bkmkstart m}b\\par") << std::string("a\r\n{\\*\\bkmkstart m}b\\par");
    QTest::newRow("items between paragraphs go in front of the next")
        << std::string("\\pard a\\sect\\sectd\\cols2\\pard b\\par")
        << std::string("a\\par\r\n\\sect\\sectd\\cols2 \r\n\\pard b\\par");
    QTest::newRow("items after the last paragraph end the document")
        << std::string("\\pard a\\par{\\*\\tail}") << std::string("a\\par\r\n{\\*\\tail}\r\n}");
    QTest::newRow("long data is broken into lines")
        << std::string("\\pard{\\*\\data " + std::string(300, 'a') + "}x\\par")
        << std::string("{\\*\\data " + std::string(rtf::TokenRecorder::kLineLength - 9, 'a') + "\r\n");
  }

  void writesKeptItemsBackTheSameEachTime() {
    QFETCH(std::string, body);
    QFETCH(std::string, mustHold);
    const std::string first = written(kHead + body + "}");
    QVERIFY2(first.find(mustHold) != std::string::npos, first.c_str());
    QCOMPARE(written(first), first);
  }

  // Whatever way a group is split into tokens, it is recorded as the same text.
  void recorderTextReadsBackToItself() {
    const std::string group =
        "{\\*\\g\\a1 x{\\b-2\\'ff}\\{ \\u-3913 ?" + std::string(500, 'z') + "{\\bin3 abc}tail}";
    RecordingSink once;
    rtf::read(kHead + group + "}", once);
    QCOMPARE(once.events.size(), std::size_t{1});
    RecordingSink twice;
    rtf::read(kHead + once.events[0].data + "}", twice);
    QCOMPARE(twice.events.size(), std::size_t{1});
    QCOMPARE(twice.events[0].data, once.events[0].data);
    QVERIFY(once.events[0].data.find("616263") != std::string::npos);
  }
};

QTEST_APPLESS_MAIN(KeptGroupsTest)
#include "KeptGroupsTest.moc"
