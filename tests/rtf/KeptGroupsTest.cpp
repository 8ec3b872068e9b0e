// What the reader keeps of RTF the document model does not carry, and how the writer puts it back.
#include <QTest>
#include <string>

#include "RecordingSink.h"
#include "rtf/Reader.h"
#include "rtf/TokenRecorder.h"
#include "rtf/Writer.h"

Q_DECLARE_METATYPE(std::string)

namespace {

// The head already brings a font table, so body rows need one only where they test it.
const std::string kHead = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times;}}";

// The recording as one line per event: "D:rtf" and "I:rtf" for kept text, "t:text", "P" for a paragraph end.
std::string outline(const RecordingSink& sink) {
  std::string out;
  for (const RecordingSink::Event& e : sink.events) {
    switch (e.kind) {
      // The place tells whether an item belongs to the document as a whole or to a point in the
      // text.
      case RecordingSink::Kind::Kept: out += (e.place == rtf::KeptPlace::Document ? "D:" : "I:") + e.data; break;
      case RecordingSink::Kind::Text: out += "t:" + e.data; break;
      case RecordingSink::Kind::ParagraphEnd: out += "P"; break;
      // Skips the line end below as well, so a default font does not leave an empty line in the
      // outline.
      case RecordingSink::Kind::DefaultFont: continue;
      // An event that no row expects shows as "?" and makes the comparison fail instead of going
      // unnoticed.
      default: out += "?"; break;
    }
    out += '\n';
  }
  return out;
}

// Pictures and objects as "rtf|kind|width x height", one a line.
class PictureSink final : public rtf::Sink {
 public:
  void text(std::string_view, const rtf::CharFormat&) override {}
  void lineBreak(const rtf::CharFormat&) override {}
  void paragraphEnd(const rtf::ParagraphFormat&, const rtf::CharFormat&) override {}
  void cellEnd(const rtf::ParagraphFormat&) override {}
  void rowEnd(int) override {}
  // A picture reported without its RTF gets a text that no row expects, so losing the RTF fails
  // the test.
  void picture(rtf::PictureFormat, std::string_view, int, int) override { out += "bare picture\n"; }
  void keptPicture(const KeptPicture& kept) override {
    // The object is asked for first: one whose result is a metafile still counts as an object.
    std::string kind = kept.object ? "object" : kept.metafile ? "metafile" : "picture";
    // The format may be absent, as for a metafile, and then nothing is added to the kind.
    if (kept.format) kind += kept.format == rtf::PictureFormat::Png ? " png" : " jpeg";
    std::string rtf(kept.rtf);  // without the recorder's line breaks
    std::erase(rtf, '\r');
    std::erase(rtf, '\n');
    out += rtf + "|" + kind + "|" + std::to_string(kept.widthTwips) + "x" +
           std::to_string(kept.heightTwips) + "\n";
  }
  std::string out;
};

// One pass from RTF through the writer to RTF. Feeding its result in again shows whether the
// output has settled.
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
    // Loose words that follow each other are gathered into one item, closed by a space, while a
    // group is an item of its own. \pard ends the run.
    QTest::newRow("document information and page size before the text")
        << std::string("{\\info{\\title T}}\\paperw11906\\margl1134 \\pard x\\par")
        << std::string("D:{\\info{\\title T}}\nD:\\paperw11906\\margl1134 \nt:x\nP\n");
    QTest::newRow("header and footer")
        << std::string("\\sectd{\\header\\pard H\\par}{\\footerl F}\\pard x\\par")
        << std::string("D:\\sectd \nD:{\\header\\pard H\\par}\nD:{\\footerl F}\nt:x\nP\n");
    // The bookmark cuts the text in two, which keeps its exact position between "a " and "b".
    QTest::newRow("bookmark inside a paragraph")
        << std::string("\\pard a {\\*\\bkmkstart m}b{\\*\\bkmkend m}\\par")
        << std::string("t:a \nI:{\\*\\bkmkstart m}\nt:b\nI:{\\*\\bkmkend m}\nP\n");
    QTest::newRow("unknown starred group, with hex, symbols, unicode and binary")
        << std::string("\\pard a{\\*\\mine\\x5 t\\'e9\\~\\u1025?{\\bin2 \x01\x02}}\\par")
        << std::string("t:a\nI:{\\*\\mine\\x5 t\\'e9\\~\\u1025 ?{0102}}\nP\n");
    // \sect ends the open paragraph first, so the P comes before the kept break. The section words
    // after it join the same item.
    QTest::newRow("section break with its properties")
        << std::string("\\pard a\\sect\\sectd\\sbknone\\cols2\\pard b\\par")
        << std::string("t:a\nP\nI:\\sect\\sectd\\sbknone\\cols2 \nt:b\nP\n");
    // The first space after \chdate only ends the word; the second is text, hence " page ". \b is
    // character formatting and is not kept.
    QTest::newRow("the page's number and the date stand where they came, a first one in its paragraph")
        << std::string("\\pard\\chdate  page \\chpgn\\b  of\\par")
        << std::string("I:\\chdate \nt: page \nI:\\chpgn \nt: of\nP\n");
    // \cols3 comes after \pard here and is dropped, while the \cols2 of the row above follows
    // \sectd and is kept.
    QTest::newRow("paragraph words are not kept")
        << std::string("\\pard\\cols3 a\\par") << std::string("t:a\nP\n");
    // The brace from the test closes the inner group only; the reader adds the one for \open so
    // that the kept text is balanced.
    QTest::newRow("a group left open at the end is closed")
        << std::string("\\pard a{\\*\\open{\\b x") << std::string("t:a\nI:{\\*\\open{\\b x}}\nP\n");
    // The \shppict picture leaves nothing in this outline, so "a" and "b" run together. The
    // \nonshppict copy is kept both after such a picture and in a paragraph where it stands alone.
    QTest::newRow("a picture's older copy is kept")
        << std::string("\\pard a{\\*\\shppict{\\pict\\wmetafile8 00}}b{\\nonshppict{\\pict\\wmetafile8 01}}\\par"
                       "\\pard{\\nonshppict{\\pict\\wmetafile8 02}}\\par")
        << std::string("t:ab\nI:{\\nonshppict{\\pict\\wmetafile8 01}}\nP\nI:{\\nonshppict{\\pict\\wmetafile8 02}}\nP\n");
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
    // The body has no colour table, but the writer puts one out, and the kept items come after it
    // in their original order.
    QTest::newRow("document items follow the tables")
        << std::string("{\\info{\\author A}}\\paperw12240\\landscape{\\header\\pard H\\par}\\pard x\\par")
        << std::string("{\\colortbl;}\r\n{\\info{\\author A}}\r\n\\paperw12240\\landscape \r\n{\\header\\pard H\\par}");
    // The line end before the group is no text in RTF, so the paragraph still reads "ab".
    QTest::newRow("inline items stay inside their paragraph")
        << std::string("\\pard a{\\*\\bkmkstart m}b\\par") << std::string("a\r\n{\\*\\bkmkstart m}b\\par");
    // The break must stand after the \par of "a" and before the \pard of "b": any earlier, it
    // would cut the first paragraph.
    QTest::newRow("items between paragraphs go in front of the next")
        << std::string("\\pard a\\sect\\sectd\\cols2\\pard b\\par")
        << std::string("a\\par\r\n\\sect\\sectd\\cols2 \r\n\\pard b\\par");
    // No paragraph follows to carry the item, so it is written just before the brace that closes
    // the document.
    QTest::newRow("items after the last paragraph end the document")
        << std::string("\\pard a\\par{\\*\\tail}") << std::string("a\\par\r\n{\\*\\tail}\r\n}");
    // The opening "{\*\data " takes 9 characters, so kLineLength - 9 letters fill the first line
    // exactly and the break comes right behind them.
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

  void keepsPicturesAndObjectsWhole_data() {
    QTest::addColumn<std::string>("body");
    QTest::addColumn<std::string>("expected");
    const std::string png = "89504e470d0a1a0a0000000d4948445200000001000000010802000000907753de0000000c49444154789c"
                            "63f8cfc0000003010100c9fe92ef0000000049454e44ae426082";
    // The goal is in twips and decides the size; \picw and \pich are then not used for it.
    QTest::newRow("metafile sized by its goal")
        << std::string("\\pard{\\pict\\wmetafile8\\picw100\\pich50\\picwgoal1440\\pichgoal720 0102}\\par")
        << std::string("{\\pict\\wmetafile8\\picw100\\pich50\\picwgoal1440\\pichgoal720 0102}|metafile|1440x720\n");
    // Without a goal, 2540 hundredths of a millimetre are one inch, 1440 twips, and \picscalex50
    // halves that to 720. The height, 1270, is half an inch, also 720, and has no scale.
    QTest::newRow("metafile sized in hundredths of a millimetre, scaled")
        << std::string("\\pard{\\pict\\emfblip\\picw2540\\pich1270\\picscalex50 0102}\\par")
        << std::string("{\\pict\\emfblip\\picw2540\\pich1270\\picscalex50 0102}|metafile|720x720\n");
    // Neither a goal nor a size is given, so both sides are 0, and the picture is reported all the
    // same.
    QTest::newRow("picture properties and blip id, with binary data")
        << std::string("\\pard{\\pict{\\*\\picprop{\\sp{\\sn x}{\\sv 1}}}\\pngblip{\\*\\blipuid 00ff}\\bin2 \x01\x02}\\par")
        << std::string("{\\pict{\\*\\picprop{\\sp{\\sn x}{\\sv 1}}}\\pngblip{\\*\\blipuid 00ff}0102}|picture png|0x0\n");
    // The kept RTF begins at the outer \shppict group, not at \pict. The fallback is reported
    // apart from it, and this sink does not record it.
    QTest::newRow("shape picture with its fallback kept beside it")
        << std::string("\\pard{\\*\\shppict{\\pict\\pngblip\\picwgoal300\\pichgoal300 " + png +
                       "}}{\\nonshppict{\\pict\\wmetafile8 00}}\\par")
        << std::string("{\\*\\shppict{\\pict\\pngblip\\picwgoal300\\pichgoal300 " + png + "}}|picture png|300x300\n");
    // \objw and \objh give 2000 by 1000; the goal of 10 by 10 belongs to the picture inside and
    // does not count.
    QTest::newRow("object, sized by itself, shown by its result's picture, its text not shown")
        << std::string("\\pard{\\object\\objemb\\objw2000\\objh1000{\\*\\objclass Paint}{\\*\\objdata 0102}"
                       "{\\result{\\pict\\wmetafile8\\picwgoal10\\pichgoal10 00} text}}\\par")
        << std::string("{\\object\\objemb\\objw2000\\objh1000{\\*\\objclass Paint}{\\*\\objdata 0102}"
                       "{\\result{\\pict\\wmetafile8\\picwgoal10\\pichgoal10 00} text}}|object|2000x1000\n");
  }

  void keepsPicturesAndObjectsWhole() {
    QFETCH(std::string, body);
    QFETCH(std::string, expected);
    PictureSink sink;
    rtf::read(kHead + body + "}", sink);
    QCOMPARE(QString::fromStdString(sink.out), QString::fromStdString(expected));
    const std::string first = written(kHead + body + "}");
    QCOMPARE(written(first), first);
  }

  // Whatever way a group is split into tokens, it is recorded as the same text.
  void recorderTextReadsBackToItself() {
    const std::string group =
        "{\\*\\g\\a1 x{\\b-2\\'ff}\\{ \\u-3913 ?" + std::string(500, 'z') + "{\\bin3 abc}tail}";
    RecordingSink once;
    rtf::read(kHead + group + "}", once);
    // A kept group opens no paragraph, so it is the only event. QCOMPARE leaves the test when it
    // fails, so `events[0]` below is never read from an empty list.
    QCOMPARE(once.events.size(), std::size_t{1});
    RecordingSink twice;
    rtf::read(kHead + once.events[0].data + "}", twice);
    QCOMPARE(twice.events.size(), std::size_t{1});
    QCOMPARE(twice.events[0].data, once.events[0].data);
    // The three binary bytes "abc" come back as their hex codes 61, 62 and 63.
    QVERIFY(once.events[0].data.find("616263") != std::string::npos);
    // Recording the recorded text again, with no reader around it, gives it back; and a group whose words
    // changed length is recorded as the reader of it records it.
    QCOMPARE(rtf::TokenRecorder::recorded(once.events[0].data), once.events[0].data);
    std::string longer = once.events[0].data;
    // The word grows by four characters, so the line ends already in the text now stand in the
    // wrong places.
    longer.replace(longer.find("\\a1"), 3, "\\a12345");
    RecordingSink lengthened;
    rtf::read(kHead + longer + "}", lengthened);
    QCOMPARE(lengthened.events.size(), std::size_t{1});
    QVERIFY(lengthened.events[0].data != longer);  // its lines break elsewhere
    QCOMPARE(rtf::TokenRecorder::recorded(longer), lengthened.events[0].data);
    QCOMPARE(rtf::TokenRecorder::recorded("\\paperw100 "), std::string("\\paperw100 "));  // no group: as it is
  }
};

QTEST_APPLESS_MAIN(KeptGroupsTest)
#include "KeptGroupsTest.moc"
