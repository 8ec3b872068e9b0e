/*
 * Tests how TRichEditLines loads and saves files, first against a RecordingControl that keeps the
 * bytes it is handed, then against a real TRichEdit. Loading offers the file as rich text and, if
 * the control refuses it, reads it again from the start as plain text with CR LF breaks; the
 * file's name plays no part. Saving passes the control's blocks to a file and must leave the old
 * one whole if anything fails. Other tests check that the event loop keeps running during slow
 * work and that Esc cancels a reading but not a save. Each test works in a fresh temporary
 * directory.
 */
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include <map>
#include <QLineEdit>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <new>
#include <optional>

#include "FileFixture.h"
#include "components/Exception.h"
#include "components/TAtomicFileWriter.h"
#include "components/TBusyProgress.h"
#include "richedit/TRichEdit.h"
#include "richedit/TRichEditLines.h"

namespace {
// Stands in for a control and records what reaches it: rich text is accepted when it begins with "{\rtf", as
// the control does; plain text is accepted unless told otherwise. It asks for blocks of 7 bytes, so that line
// breaks fall across blocks.
struct RecordingControl {
  std::map<TStreamFormat, std::string> received;
  // The formats in the order they were tried, which shows whether a second reading took place.
  std::vector<TStreamFormat> order;
  bool refusePlain = false;
  bool ignoreCallbackFailure = false;
  std::vector<std::string> outBlocks;
  bool failOut = false;
  // The format whose reading throws std::bad_alloc; while it is empty no reading does.
  std::optional<TStreamFormat> outOfMemoryIn;
  // A slow control or disk: each block takes this long.
  std::chrono::milliseconds perBlock{0};
  std::size_t blockSize = 7;

  void In(TStreamFormat format, TEditStream& stream) {
    // Recorded before the throw below, so an attempt that runs out of memory still counts.
    order.push_back(format);
    if (outOfMemoryIn == format) throw std::bad_alloc();
    std::string& got = received[format];
    std::vector<char> block(blockSize);
    std::size_t read = 0;
    // Ends on a failed callback as well as on 0 bytes. What was read up to then stays in
    // `received`.
    while (stream.Callback(block.data(), block.size(), read) && read > 0) {
      got.append(block.data(), read);
      std::this_thread::sleep_for(perBlock);
    }
    const bool rtf = got.rfind("{\\rtf", 0) == 0;
    // The verdict comes only after the whole stream is read. Any value other than 0 means refusal,
    // and for rich text that is what sends the loader on to plain text.
    stream.Error = (format == TStreamFormat::RichText ? rtf : !refusePlain) ? 0 : 2;
  }
  void Out(TEditStream& stream) {
    stream.Error = 0;
    // Each block is copied because the callback takes a pointer to writable bytes.
    for (std::string block : outBlocks) {
      std::this_thread::sleep_for(perBlock);
      std::size_t written = 0;
      // With `ignoreCallbackFailure` set the loop goes on and Error stays 0, like a control that
      // overlooks a refused write.
      if (!stream.Callback(block.data(), block.size(), written) && !ignoreCallbackFailure) {
        stream.Error = 1;
        return;
      }
    }
    if (failOut) stream.Error = 1;
  }
  // Both callbacks hold `this`, so the control must outlive the object returned.
  TRichEditLines Lines() {
    return TRichEditLines([this](TStreamFormat f, TEditStream& s) { In(f, s); }, [this](TEditStream& s) { Out(s); });
  }
};

// Gives "Class: message" for an Exception and an empty string for success. Exceptions of other
// types pass through and fail the test.
std::string ErrorOf(const std::function<void()>& run) {
  try {
    run();
    return "";
  } catch (const Exception& e) {
    return e.ClassName() + ": " + e.Message();
  }
}

// Whether the control has real streams: an empty document streams out as RTF.
bool ControlStreamsWork(TRichEdit& edit) {
  TEditStream stream;
  std::string out;
  stream.Callback = [&](char* b, std::size_t n, std::size_t& t) {
    out.append(b, n);
    // Reports the whole block as taken, so the control has no cause to see a short write.
    t = n;
    return true;
  };
  edit.StreamOut(stream);
  return stream.Error == 0 && out.rfind("{\\rtf", 0) == 0;
}
}  // namespace

class RichEditLinesTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir_;
  std::string Path(const char* name) const { return dir_->filePath(name).toStdString(); }

 private slots:
  // QtTest calls this before each test function and each data row. Replacing the pointer deletes
  // the previous directory, so no file carries over to the next case.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
  }
  void rtfReachesTheControlByteForByte_data() {
    QTest::addColumn<QByteArray>("file");
    // \bin6 announces six raw bytes. Normalising them would turn their four breaks into eight
    // bytes and spoil the count, which is why rich text must arrive untouched. The length of 28 is
    // given for the whole literal.
    QTest::newRow("picture data holding CR, LF and CR LF")
        << QByteArray("{\\rtf1{\\pict\\bin6 \r\n\r\n\n\r}\r\n}", 28);
    QTest::newRow("LF line ends") << QByteArray("{\\rtf1\\ansi\n{\\b bold}\npar\\par\n}\n");
    QTest::newRow("CR line ends") << QByteArray("{\\rtf1\\ansi\r{\\b bold}\rpar\\par\r}\r");
    QTest::newRow("named .txt is no matter") << QByteArray("{\\rtf1 x}");
  }
  void rtfReachesTheControlByteForByte() {
    QFETCH(QByteArray, file);
    const std::string path = Path("doc.txt");
    WriteAll(path, file.toStdString());
    RecordingControl control;
    QCOMPARE(ErrorOf([&] { control.Lines().LoadFromFile(path); }), std::string());
    // A single entry: once the rich reading is accepted there must be no plain one.
    QCOMPARE(control.order, std::vector<TStreamFormat>{TStreamFormat::RichText});
    QCOMPARE(control.received[TStreamFormat::RichText], file.toStdString());
  }

  void plainTextIsReadAgainFromTheFirstByteWithCrLfBreaks_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("served");
    QTest::newRow("LF") << QByteArray("one\ntwo\nthree\n") << QByteArray("one\r\ntwo\r\nthree\r\n");
    QTest::newRow("CR") << QByteArray("one\rtwo\rthree") << QByteArray("one\r\ntwo\r\nthree");
    // In blocks of 7 the first ends with the CR and its LF opens the second, which again ends with
    // a CR. Both pairs are split.
    QTest::newRow("CR LF across blocks of 7") << QByteArray("abcdef\r\nabcde\r\n") << QByteArray("abcdef\r\nabcde\r\n");
    QTest::newRow("mixed") << QByteArray("a\r\n\nb\r\rc") << QByteArray("a\r\n\r\nb\r\n\r\nc");
    // The f of "{\rtf" is missing, so the control refuses it as rich text although the file is
    // called doc.rtf.
    QTest::newRow("named .rtf is no matter") << QByteArray("{\\rt not rtf\n") << QByteArray("{\\rt not rtf\r\n");
    // An empty file does not begin like RTF either, so it too goes through both readings.
    QTest::newRow("empty file") << QByteArray() << QByteArray();
  }
  void plainTextIsReadAgainFromTheFirstByteWithCrLfBreaks() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, served);
    const std::string path = Path("doc.rtf");
    WriteAll(path, file.toStdString());
    RecordingControl control;
    QCOMPARE(ErrorOf([&] { control.Lines().LoadFromFile(path); }), std::string());
    QCOMPARE(control.order, (std::vector<TStreamFormat>{TStreamFormat::RichText, TStreamFormat::PlainText}));
    // The first reading gets the raw bytes; breaks are changed only in the second.
    QCOMPARE(control.received[TStreamFormat::RichText], file.toStdString());
    QCOMPARE(control.received[TStreamFormat::PlainText], served.toStdString());
  }

  void bothReadingsFailing() {
    const std::string path = Path("doc.txt");
    WriteAll(path, "text");
    RecordingControl control;
    // The text is not RTF, so the rich reading is refused as well and no format is left to try.
    control.refusePlain = true;
    QCOMPARE(ErrorOf([&] { control.Lines().LoadFromFile(path); }), std::string("EOutOfResources: Failed to Load Stream"));
  }

  void runningOutOfMemoryWhileReadingIsAnOpenError_data() {
    QTest::addColumn<QByteArray>("file");
    // The format travels as an int and is cast back in the test, which spares registering the enum
    // with Qt's type system.
    QTest::addColumn<int>("failingFormat");
    QTest::newRow("rich text") << QByteArray("{\\rtf1 x}") << int(TStreamFormat::RichText);
    // Here the rich reading runs to its end and is refused, and only the second one throws.
    QTest::newRow("plain text") << QByteArray("plain") << int(TStreamFormat::PlainText);
  }
  void runningOutOfMemoryWhileReadingIsAnOpenError() {
    QFETCH(QByteArray, file);
    QFETCH(int, failingFormat);
    const std::string path = Path("doc.txt");
    WriteAll(path, file.toStdString());
    RecordingControl control;
    control.outOfMemoryIn = static_cast<TStreamFormat>(failingFormat);
    // The std::bad_alloc must not escape as it is: ErrorOf catches only Exception, so it has to
    // arrive as an EFOpenError that names the path.
    QCOMPARE(ErrorOf([&] { control.Lines().LoadFromFile(path); }),
             "EFOpenError: Cannot open file " + path + ": not enough memory");
  }

  // A reading of a second or so: the loop keeps running (the clock ticks), typing reaches nothing, the progress
  // window comes after half a second and not before, and Esc ends the reading with the content untouched.
  void aLongReadingLetsTheWindowLiveAndEscCancelsIt() {
    const std::string path = Path("long.txt");
    WriteAll(path, std::string(1 << 20, 'a'));
    RecordingControl control;
    control.blockSize = 4096;
    control.perBlock = std::chrono::milliseconds(5);  // 256 blocks: 1.3 s for the whole file
    QLineEdit window;
    window.show();
    window.activateWindow();
    // The keys are meant for this window, so the test waits until it is active.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    int ticks = 0;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&] { ++ticks; });
    clock.start(10);
    // Optional, so that a timer that never fired during the reading differs from one that found no
    // progress window.
    std::optional<bool> shownEarly, shownLate;
    QString typedMeanwhile = "<not reached>";
    // 300 ms lies before the half second after which the window appears and 800 ms after it, both
    // well inside the 1.3 s of reading.
    QTimer::singleShot(300, [&] { shownEarly = TBusyProgress::Current() && TBusyProgress::Current()->Shown(); });
    QTimer::singleShot(800, [&] {
      shownLate = TBusyProgress::Current() && TBusyProgress::Current()->Shown();
      QTest::keyClick(&window, Qt::Key_X, Qt::NoModifier);
      QTest::keyClick(&window, Qt::Key_Y, Qt::NoModifier);
      typedMeanwhile = window.text();
      QTest::keyClick(&window, Qt::Key_Escape);
    });
    QCOMPARE(ErrorOf([&] { control.Lines().LoadFromFile(path); }), std::string("EAbort: Operation aborted"));
    QCOMPARE(shownEarly, std::optional<bool>(false));
    QCOMPARE(shownLate, std::optional<bool>(true));
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));  // the loop ran again and again, not once at the end
    QCOMPARE(typedMeanwhile, QString());  // held back while the reading ran
    QCOMPARE(control.order, std::vector<TStreamFormat>{TStreamFormat::RichText});  // no second reading
    // Less than the full megabyte has arrived, so Esc stopped the reading midway.
    QVERIFY(control.received[TStreamFormat::RichText].size() < (1u << 20));
    QVERIFY(!TBusyProgress::Current());
    // The held keys arrive through the event loop, so the check is repeated for a while instead of
    // being made once.
    QTRY_COMPARE(window.text(), QString("xy"));  // and delivered in order afterwards
  }

  // A call that blocks (the writer's flush to the disk) runs beside the event loop: here it waits for a timer
  // of the loop, which would never fire if the loop stood still. Without busy work around it, it runs in place.
  void aBlockingCallLetsTheLoopRun() {
    {
      TBusyProgress busy("saving");
      // Atomic because the event loop sets it while the blocked call reads it from another thread.
      std::atomic<bool> fired{false};
      QTimer::singleShot(50, [&] { fired = true; });
      const bool result = TBusyProgress::WhileBlocked([&] {
        // The deadline makes a loop that stands still end in a failed check after 20 seconds and
        // not in a test that hangs.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!fired && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return fired.load();
      });
      QVERIFY(result);
    }
    // The block above has ended and destroyed `busy`, so this call has no busy work around it and
    // must stay on the calling thread.
    const std::thread::id caller = std::this_thread::get_id();
    QVERIFY(TBusyProgress::WhileBlocked([&] { return std::this_thread::get_id() == caller; }));
  }

  void aLongSaveLetsTheWindowLiveAndCannotBeCancelled() {
    const std::string path = Path("long.rtf");
    RecordingControl control;
    // 100 blocks at 5 ms each take at least half a second, so the Esc sent after 200 ms falls in
    // the middle of the save.
    control.outBlocks.assign(100, std::string(1000, 'x'));
    control.perBlock = std::chrono::milliseconds(5);
    int ticks = 0;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&] { ++ticks; });
    clock.start(10);
    QWidget window;
    window.show();
    QTimer::singleShot(200, [&] { QTest::keyClick(&window, Qt::Key_Escape); });
    QCOMPARE(ErrorOf([&] { control.Lines().SaveToFile(path); }), std::string());
    QVERIFY2(ticks >= 3, qPrintable(QString::number(ticks)));
    // All 100 blocks of 1000 bytes are there, so the Esc cut nothing off.
    QCOMPARE(ReadAll(path), std::string(100000, 'x'));
  }

  void aFileThatCannotBeOpenedNeverReachesTheControl() {
    const std::string path = Path("missing file.txt");
    RecordingControl control;
    QCOMPARE(ErrorOf([&] { control.Lines().LoadFromFile(path); }), "EFOpenError: Cannot open file " + path);
    // The open fails before any reading starts, so not even the rich format is tried.
    QVERIFY(control.order.empty());
  }

  void everyBlockIsWrittenInOrder() {
    const std::string path = Path("doc.doc");
    WriteAll(path, "old");
    RecordingControl control;
    // Small blocks around one of 100000 bytes, with a CR LF that must reach the file as it is. The
    // old content is replaced and not added to.
    control.outBlocks = {"{\\rtf1 ", std::string(100000, 'x'), "\r\n", "}"};
    QCOMPARE(ErrorOf([&] { control.Lines().SaveToFile(path); }), std::string());
    QCOMPARE(ReadAll(path), "{\\rtf1 " + std::string(100000, 'x') + "\r\n}");
  }

  void aFailureWhileWritingKeepsTheOldFile_data() {
    QTest::addColumn<bool>("controlFails");
    QTest::addColumn<bool>("systemRefuses");
    QTest::addColumn<bool>("controlIgnoresRefusal");
    QTest::newRow("the control reports a failure") << true << false << false;
    QTest::newRow("the system refuses a write") << false << true << false;
    QTest::newRow("the system refuses, the control does not notice") << false << true << true;
  }
  void aFailureWhileWritingKeepsTheOldFile() {
    QFETCH(bool, controlFails);
    QFETCH(bool, systemRefuses);
    QFETCH(bool, controlIgnoresRefusal);
    const std::string path = Path("doc.rtf");
    WriteAll(path, "{\\rtf1 old}");
    RecordingControl control;
    control.outBlocks = {"{\\rtf1 ", "new", "}"};
    control.failOut = controlFails;
    control.ignoreCallbackFailure = controlIgnoresRefusal;
    int writes = 0;
    // Returning true makes the step fail. The first write goes through and the second is refused,
    // so the save breaks off with part of the new text already handed over.
    TAtomicFileWriter::SetFaultHook(
        [&](TFileWriteStep step) { return systemRefuses && step == TFileWriteStep::Write && ++writes == 2; });
    const std::string error = ErrorOf([&] { control.Lines().SaveToFile(path); });
    // The hook is shared by all writers and refers to locals of this test. It is removed before
    // the checks, because a failing QCOMPARE returns at once and would leave it in place.
    TAtomicFileWriter::SetFaultHook({});
    // The message is the same in all three rows, so a refused write must be remembered even when
    // the control itself reports success.
    QCOMPARE(error, std::string("EOutOfResources: Failed to Save Stream"));
    QCOMPARE(ReadAll(path), std::string("{\\rtf1 old}"));
    // The old file is alone in the directory: no temporary file stays behind.
    QCOMPARE(Entries(dir_->path()), QStringList{"doc.rtf"});
  }

  void aFileThatCannotBeCreatedIsNeverStreamedTo() {
    // The folder does not exist in the fresh directory, so the file cannot be created, and the
    // error names the full path.
    const std::string path = Path("no folder/doc.rtf");
    RecordingControl control;
    control.outBlocks = {"{\\rtf1 }"};
    QCOMPARE(ErrorOf([&] { control.Lines().SaveToFile(path); }), "EFCreateError: Cannot create file " + path);
  }

  // A file that only begins like RTF opens as its text; an RTF file cut short opens with the text it has.
  void theControlOpensBrokenRtfAsText_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shown");
    QTest::newRow("note whose groups never close")
        << QByteArray("{\\rtf1 is how RTF begins.\nA group opens with { and\nthis note closes none.\n")
        << "{\\rtf1 is how RTF begins.\nA group opens with { and\nthis note closes none.";
    // \bin100 asks for more bytes than the file has left, so the file cannot be taken as RTF. The
    // CR LF inside the text reads back from the control as a plain LF.
    QTest::newRow("note whose \\bin runs past the end") << QByteArray("{\\rtf1 {\\b x} and \\bin100 data\r\nmore\r\n")
                                                      << "{\\rtf1 {\\b x} and \\bin100 data\nmore";
    // Only the closing brace is missing. The font table stays hidden and \par becomes the break
    // between the lines.
    QTest::newRow("RTF cut short") << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 one\\par two thr")
                                   << "one\ntwo thr";
  }
  void theControlOpensBrokenRtfAsText() {
    QFETCH(QByteArray, file);
    QFETCH(QString, shown);
    TRichEdit edit(nullptr);
    const std::string path = Path("doc.rtf");
    WriteAll(path, file.toStdString());
    QCOMPARE(ErrorOf([&] { edit.Lines().LoadFromFile(path); }), std::string());
    // Trimmed, so a line break left at the end of the text does not matter.
    QCOMPARE(QString::fromStdString(edit.Text()).trimmed(), shown);
  }

  // The same file layer over the real control.
  void theControlOpensRtfByContentWithItsFormatting() {
    TRichEdit edit(nullptr);
    // Checked first, so that a control whose streams do not work is reported as such and not as a
    // wrong text.
    QVERIFY2(ControlStreamsWork(edit), "the control's streams report failure on an empty document");
    const std::string path = Path("formatted.txt");
    WriteAll(path, "{\\rtf1\\ansi{\\b bold}\\par plain\\par}");
    edit.Lines().LoadFromFile(path);
    QCOMPARE(QString::fromStdString(edit.Text()).trimmed(), QString("bold\nplain"));
    QTextCursor cursor(edit.Document().firstBlock());
    // charFormat describes the character before the cursor, so the cursor steps past the first
    // letter of "bold".
    cursor.movePosition(QTextCursor::NextCharacter);
    QVERIFY(cursor.charFormat().fontWeight() >= QFont::Bold);
  }

  void theControlOpensOtherFilesAsTextLineByLine_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("LF") << QByteArray("one\ntwo\nthree");
    QTest::newRow("CR") << QByteArray("one\rtwo\rthree");
    QTest::newRow("CR LF") << QByteArray("one\r\ntwo\r\nthree");
  }
  void theControlOpensOtherFilesAsTextLineByLine() {
    QFETCH(QByteArray, file);
    TRichEdit edit(nullptr);
    QVERIFY2(ControlStreamsWork(edit), "the control's streams report failure on an empty document");
    const std::string path = Path("notes.rtf");
    WriteAll(path, file.toStdString());
    edit.Lines().LoadFromFile(path);
    // Text gives LF between lines whichever breaks the file had, so one expected value serves all
    // rows.
    QCOMPARE(QString::fromStdString(edit.Text()), QString("one\ntwo\nthree"));
  }

  void theControlRoundTripsThroughAFile() {
    TRichEdit edit(nullptr);
    QVERIFY2(ControlStreamsWork(edit), "the control's streams report failure on an empty document");
    const std::string source = Path("source.rtf");
    WriteAll(source, "{\\rtf1\\ansi{\\b bold} and {\\i italic}\\par}");
    edit.Lines().LoadFromFile(source);
    const std::string saved = Path("saved.txt");
    edit.Lines().SaveToFile(saved);
    // Saved as RTF although the name ends in .txt.
    QVERIFY(ReadAll(saved).rfind("{\\rtf", 0) == 0);
    TRichEdit again(nullptr);
    again.Lines().LoadFromFile(saved);
    QCOMPARE(again.Text(), edit.Text());
    // Equal text alone would also hold had the formatting been lost, so the bold of the first
    // letter is checked in the reloaded document.
    QTextCursor cursor(again.Document().firstBlock());
    cursor.movePosition(QTextCursor::NextCharacter);
    QVERIFY(cursor.charFormat().fontWeight() >= QFont::Bold);
  }

  void anEmptyDocumentIsWrittenAsRtfAndOpensEmpty() {
    TRichEdit edit(nullptr);
    QVERIFY2(ControlStreamsWork(edit), "the control's streams report failure on an empty document");
    const std::string path = Path("empty");
    edit.Lines().SaveToFile(path);
    const std::string bytes = ReadAll(path);
    QVERIFY(bytes.rfind("{\\rtf", 0) == 0);
    // The check above has already returned if the file was empty, so back() has a byte to look at.
    QVERIFY(bytes.back() == '}' || bytes.back() == '\n');
    TRichEdit again(nullptr);
    WriteAll(Path("other"), "text");
    // Filling the control first proves that loading the empty document clears it; a new control
    // would be empty anyway.
    again.Lines().LoadFromFile(Path("other"));
    again.Lines().LoadFromFile(path);
    QCOMPARE(again.Text(), std::string());
  }
};

// The tests create widgets, so they need the QApplication that this macro sets up.
QTEST_MAIN(RichEditLinesTest)
#include "tst_richeditlines.moc"
