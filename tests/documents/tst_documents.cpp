/*
 * Drives the editor's Open, Save, Save As and New commands through a real main window and checks
 * three things against each other: the text in the editor, the names that the form and its two
 * dialogs remember, and the bytes on disk. A case queues its answers on a DialogDriver before it
 * gives the command that opens the dialogs, and the driver records what it met in `seen` and
 * `fileDialogs`. Settle() has to come between a command and the checks, or the state would be read
 * before focus and posted work have caught up. The window and the temporary folder are renewed for
 * each case, so no case depends on another.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <unistd.h>

#include <QScreen>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "../forms/MainWindowFixture.h"
#include "DialogDriver.h"
#include "FileFixture.h"
#include "components/TAction.h"
#include "components/TBusyProgress.h"
#include "components/TFileReader.h"
#include "components/TOpenDialog.h"
#include "components/TSaveDialog.h"
#include "tests/support/PostedEvents.h"

namespace {
// Read through the global form on each call: the main window is started and stopped around each
// case, so a pointer kept from one case must not be used in the next.
QWidget* Editor() { return QuillAppForm->RichEdit1->Widget(); }
QString Name() { return QString::fromStdString(QuillAppForm->FFileName); }
QString Text() { return QString::fromStdString(QuillAppForm->RichEdit1->Text()); }
QString OpenName() { return QString::fromStdString(QuillAppForm->OpenDialog->FileName()); }
QString SaveName() { return QString::fromStdString(QuillAppForm->SaveDialog->FileName()); }

// The commands as the user gives them: Ctrl+O, Ctrl+S, Ctrl+N from the editor; Save As from its command.
void Open() { QTest::keyClick(Editor(), Qt::Key_O, Qt::ControlModifier); }
void Save() { QTest::keyClick(Editor(), Qt::Key_S, Qt::ControlModifier); }
void New() { QTest::keyClick(Editor(), Qt::Key_N, Qt::ControlModifier); }
// Found by its component name and not by a shortcut, so these tests depend on that name staying as
// it is in the form.
void SaveAs() { dynamic_cast<TAction*>(QuillAppForm->FindComponent("FileSaveAs1"))->Execute(); }

// The encoder is built without a flag for a byte order mark, so the result has none and callers
// put FF FE or FE FF in front themselves. As Utf16LE, "A" becomes the bytes 41 00; as Utf16BE, 00
// 41.
QByteArray Utf16(const char* text, QStringConverter::Encoding encoding) {
  return QStringEncoder(encoding)(QString::fromUtf8(text));
}

// Lets the focus come back to the main window after a modal window, so that an activation would have run, with
// whatever it posted. Without a window manager nothing hands the focus back after the error box (not one of
// ours): do as one would.
void Settle() {
  // The check macros return from the function they stand in. A failure here therefore marks the
  // case as failed but leaves only Settle(), and the lines after the call still run.
  QTRY_VERIFY(!QApplication::activeModalWidget());
  if (!QuillAppForm->Window().isActiveWindow()) QuillAppForm->Window().activateWindow();
  QTRY_VERIFY(QuillAppForm->Window().isActiveWindow());
  // Comes last, because it is the activation waited for above that may post more work.
  QVERIFY2(PostedEventsHandled(), "what the activation posted was not handled within the deadline");
}

// Searching backwards from position 0 can match at position 0 alone, so this is a prefix test that
// does not scan the rest of a large file. An empty string gives false.
bool IsRtf(const std::string& bytes) { return bytes.rfind("{\\rtf", 0) == 0; }

// Deliberately not RTF: a save writes RTF, so a file that still equals this was not written.
const std::string kOld = "old bytes\n";
}  // namespace

// QtTest runs all cases on one object, so what a case must not inherit is replaced in init().
// Giving `dir_` a new folder destroys the one before it together with its files, which is why it
// is held by pointer.
class DocumentsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir_;
  // Joins the names without looking at the disk, so it also serves for paths that are not to
  // exist, such as "no folder/doc.txt".
  QString Path(const QString& name) const { return dir_->filePath(name); }
  std::string StdPath(const QString& name) const { return Path(name).toStdString(); }

  // Waits for the focus first, then types at the caret, wherever the last command left it. After
  // an Open that is the start of the text, so typing "edited " into "first" gives "edited first";
  // after a Save As the caret has not moved, and " two" follows "one".
  void TypeText(const QString& text) {
    QTRY_VERIFY(QuillAppForm->RichEdit1->Focused());
    Type(Editor(), text);
  }

 private slots:
  // With Qt's own dialog the file dialog is a tree of widgets that the driver can find, fill in
  // and read. A native one would offer no "fileNameEdit" child to look up. It has to be set before
  // the first dialog is made.
  void initTestCase() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(StartMainWindow());
    // The cases begin by sending keys, so the editor must hold the focus before the first of them
    // runs.
    QTRY_VERIFY(QuillAppForm->RichEdit1->Focused());
  }
  // QtTest calls this after a failed case too, so a window left in an odd state does not reach the
  // next one.
  void cleanup() { StopMainWindow(); }

  void startsUntitledWithDialogsRememberingNothing() {
    QCOMPARE(Name(), QString("Untitled"));
    QCOMPARE(OpenName(), QString());
    QCOMPARE(SaveName(), QString());
    // Filter indexes count from 1, so 1 is the first entry of the list, the one for all files.
    QCOMPARE(QuillAppForm->OpenDialog->FilterIndex(), 1);
    QCOMPARE(QuillAppForm->SaveDialog->FilterIndex(), 1);
  }

  // The file has a .txt name but RTF content, and the content decides. The next case is the
  // reverse, plain text under an .rtf name.
  void openReadsAnRtfFileWithItsFormattingWhateverItsName() {
    const QString path = Path("formatted.txt");
    WriteAll(path.toStdString(), "{\\rtf1\\ansi{\\b Bold} words\\par}");
    DialogDriver driver;
    driver.Then(DialogDriver::Choose(path));
    Open();
    Settle();
    QCOMPARE(driver.seen, QStringList{"open dialog"});
    // Trimmed because the closing \par may leave an empty last paragraph, which is not the point
    // here.
    QCOMPARE(Text().trimmed(), QString("Bold words"));
    QTextCursor cursor(QuillAppForm->RichEdit1->Document().firstBlock());
    // charFormat() speaks of the character before the cursor, so one step to the right makes it
    // describe the "B".
    cursor.movePosition(QTextCursor::NextCharacter);
    QVERIFY(cursor.charFormat().fontWeight() >= QFont::Bold);
    QCOMPARE(Name(), path);
    QCOMPARE(OpenName(), path);
    // The save dialog learns nothing from an open; each dialog keeps its own name.
    QCOMPARE(SaveName(), QString());
    QVERIFY(QuillAppForm->RichEdit1->Focused());
  }

  // All rows spell the same three lines, so the case has one expected text. CR LF must count as
  // one line end, not two, and a byte order mark must choose the decoding without showing up as a
  // character.
  void openReadsOtherFilesAsTheirTextLineByLine_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("LF") << QByteArray("one\ntwo\nthree");
    QTest::newRow("CR") << QByteArray("one\rtwo\rthree");
    QTest::newRow("CR LF") << QByteArray("one\r\ntwo\r\nthree");
    // The text may follow the last escape directly only because "o" is not a hexadecimal digit. A
    // first letter from a to f would be taken into the escape, and the literal would have to be
    // split as in the UTF-16 rows.
    QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBFone\ntwo\nthree");
    QTest::newRow("UTF-16 LE, CR LF") << (QByteArray("\xFF\xFE") + Utf16("one\r\ntwo\r\nthree", QStringConverter::Utf16LE));
    QTest::newRow("UTF-16 BE, lone CR") << (QByteArray("\xFE\xFF") + Utf16("one\rtwo\rthree", QStringConverter::Utf16BE));
  }
  void openReadsOtherFilesAsTheirTextLineByLine() {
    QFETCH(QByteArray, bytes);
    const QString path = Path("notes.rtf");
    WriteAll(path.toStdString(), bytes.toStdString());
    DialogDriver driver;
    driver.Then(DialogDriver::Choose(path));
    Open();
    Settle();
    QCOMPARE(Text(), QString("one\ntwo\nthree"));
    QCOMPARE(Name(), path);
  }

  // Opens one file for real and edits it, so that there is a name, a text and an unsaved change
  // which the cancelled second dialog could spoil.
  void openCancelledChangesNothing() {
    const QString first = Path("first.txt");
    WriteAll(first.toStdString(), "first");
    DialogDriver driver;
    driver.Then(DialogDriver::Choose(first)).Then(DialogDriver::CancelFileDialog(3));
    Open();
    Settle();
    TypeText("edited ");
    Open();
    Settle();
    QCOMPARE(driver.seen, (QStringList{"open dialog", "open dialog"}));
    QCOMPARE(driver.fileDialogs[1].proposed, first);
    QCOMPARE(Text(), QString("edited first"));
    QCOMPARE(Name(), first);
    QCOMPARE(OpenName(), first);
    // The cancelled dialog was left on filter 3; still finding 1 here shows that a cancel discards
    // the filter along with the name.
    QCOMPARE(QuillAppForm->OpenDialog->FilterIndex(), 1);
  }

  // An empty reason stands for the bare message, "Cannot open file", the path and a full stop.
  // Otherwise the reason goes between the path and the full stop.
  void openFailingKeepsTheDocument_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("name that does not exist") << "missing" << "";
    QTest::newRow("file locked for writing by another program") << "locked" << "";
    QTest::newRow("pipe without a writer") << "fifo" << ": it is a device, a pipe or a socket, not a file";
    QTest::newRow("symbolic link to /dev/zero") << "zero" << ": it is a device, a pipe or a socket, not a file";
    // The limit depends on the memory of the computer, so the number is worked out and not written
    // down. Shifting by 20 turns bytes into MB: 1073741824 gives 1024.
    QTest::newRow("larger than the program can hold") << "huge"
        << QString(": it is larger than %1 MB, the most this computer can hold").arg(TFileReader::SizeLimit() >> 20);
  }
  // "missing" has no branch below, since not creating anything at the path is all it needs.
  void openFailingKeepsTheDocument() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString path = Path("doc file.txt");
    const QByteArray local = path.toLocal8Bit();
    int lockFd = -1;
    if (kind == "locked") {
      WriteAll(path.toStdString(), "text");
      // An flock lock belongs to the open file description, not to the process. A descriptor
      // opened separately here therefore conflicts with the editor's own, just as one in another
      // program would.
      lockFd = ::open(local.constData(), O_RDWR);
      QCOMPARE(::flock(lockFd, LOCK_EX), 0);
    } else if (kind == "fifo") {
      QCOMPARE(::mkfifo(local.constData(), 0600), 0);
    } else if (kind == "zero") {
      QCOMPARE(::symlink("/dev/zero", local.constData()), 0);
    } else if (kind == "huge") {
      WriteAll(path.toStdString(), "");
      // Extending an empty file by truncate makes it sparse: it reports one byte more than the
      // limit without taking that much disk.
      QCOMPARE(::truncate(local.constData(), static_cast<off_t>(TFileReader::SizeLimit() + 1)), 0);
    }
    TypeText("kept");
    DialogDriver driver;
    // The third answer is for the second Open below, which is there to show what the dialog
    // proposes after a failure.
    driver.Then(DialogDriver::Choose(path)).Then(DialogDriver::AcknowledgeError()).Then(DialogDriver::CancelFileDialog());
    Open();
    Settle();
    if (lockFd >= 0) ::close(lockFd);
    QCOMPARE(driver.seen, (QStringList{"open dialog", "error: Cannot open file " + path + reason + "."}));
    QCOMPARE(Text(), QString("kept"));
    QCOMPARE(Name(), QString("Untitled"));
    // The two names part here: the dialog remembers the choice that failed, while the form keeps
    // the name of the document it still shows.
    QCOMPARE(OpenName(), path);
    Open();
    Settle();
    // Asks whether all queued answers were used up. It shows that the second dialog did appear, as
    // `seen` is not compared again.
    QVERIFY(driver.Finished());
    QCOMPARE(driver.fileDialogs.back().proposed, path);
  }

  void saveWhileUntitledAsksForANameThroughSaveAs() {
    TypeText("hello");
    DialogDriver driver;
    driver.Then(DialogDriver::CancelFileDialog());
    Save();
    Settle();
    QCOMPARE(driver.seen, QStringList{"save dialog"});
    QCOMPARE(Name(), QString("Untitled"));
    // Cancelling must leave no file behind, not even an empty or temporary one.
    QCOMPARE(Entries(dir_->path()), QStringList());

    // Second half, with the same text still in the editor: the same command, now answered with a
    // name, has to behave like Save As.
    const QString path = Path("hello.doc");
    driver.Then(DialogDriver::Choose(path));
    Save();
    Settle();
    QVERIFY(driver.Finished());
    const std::string bytes = ReadAll(path.toStdString());
    QVERIFY(IsRtf(bytes));
    QVERIFY(bytes.find("hello") != std::string::npos);
    QCOMPARE(Name(), path);
    QCOMPARE(SaveName(), path);
    // The mirror of the open case: saving teaches the open dialog nothing.
    QCOMPARE(OpenName(), QString());
    QCOMPARE(Text(), QString("hello"));
  }

  void saveWithANameWritesWithoutAQuestion() {
    const QString path = Path("doc.txt");
    DialogDriver driver;
    driver.Then(DialogDriver::Choose(path));
    TypeText("one");
    SaveAs();
    Settle();
    TypeText(" two");
    Save();
    Settle();
    // Still the one dialog from Save As. The second write asked nothing, yet the file holds the
    // text typed since.
    QCOMPARE(driver.seen, QStringList{"save dialog"});
    QVERIFY(ReadAll(path.toStdString()).find("one two") != std::string::npos);

    // Deleted elsewhere: Save makes it again, still without a question.
    QVERIFY(QFile::remove(path));
    Save();
    Settle();
    QCOMPARE(driver.seen, QStringList{"save dialog"});
    QVERIFY(IsRtf(ReadAll(path.toStdString())));
  }

  // `how` is the label of a button, a key or the close box, and `written` tells whether the file
  // may change. Whatever is not a clear yes has to count as no.
  void saveAsOverAnExistingFileAsksFirst_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("written");
    QTest::newRow("Yes") << "&Yes" << true;
    // Enter has the same effect as Yes, so whoever presses it without reading overwrites the file.
    QTest::newRow("Enter") << "Enter" << true;
    QTest::newRow("No") << "&No" << false;
    QTest::newRow("Cancel") << "Cancel" << false;
    QTest::newRow("Esc") << "Esc" << false;
    QTest::newRow("close box") << "close box" << false;
  }
  void saveAsOverAnExistingFileAsksFirst() {
    QFETCH(QString, how);
    QFETCH(bool, written);
    const QString path = Path("existing.txt");
    WriteAll(path.toStdString(), kOld);
    TypeText("new text");
    DialogDriver driver;
    driver.Then(DialogDriver::Choose(path)).Then(DialogDriver::Answer(how));
    SaveAs();
    Settle();
    QCOMPARE(driver.seen, (QStringList{"save dialog", "question: OK to overwrite " + path}));
    QCOMPARE(Text(), QString("new text"));
    // Checked before the branch because it holds for both outcomes: the dialog remembers the
    // chosen path even when the overwrite is then refused.
    QCOMPARE(SaveName(), path);
    if (written) {
      QCOMPARE(Name(), path);
      const std::string bytes = ReadAll(path.toStdString());
      QVERIFY(IsRtf(bytes) && bytes.find("new text") != std::string::npos);
    } else {
      QCOMPARE(Name(), QString("Untitled"));
      QCOMPARE(ReadAll(path.toStdString()), kOld);
      // The next Save As proposes the name chosen this time.
      driver.Then(DialogDriver::CancelFileDialog());
      SaveAs();
      Settle();
      QCOMPARE(driver.fileDialogs.back().proposed, path);
    }
  }

  // The document's own file gets no exception: Save writes it silently, but choosing it again in
  // Save As brings the question. The answer No leaves "a" on disk while the editor holds "ab".
  void saveAsOfTheDocumentsOwnFileAsksToo() {
    const QString path = Path("own.rtf");
    DialogDriver driver;
    driver.Then(DialogDriver::Choose(path)).Then(DialogDriver::Choose(path)).Then(DialogDriver::Answer("&No"));
    TypeText("a");
    SaveAs();
    Settle();
    const std::string saved = ReadAll(path.toStdString());
    TypeText("b");
    SaveAs();
    Settle();
    QCOMPARE(driver.seen, (QStringList{"save dialog", "save dialog", "question: OK to overwrite " + path}));
    QCOMPARE(ReadAll(path.toStdString()), saved);
    QCOMPARE(Name(), path);
  }

  void savingFailsWithTheFileUntouched_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder vanished") << "vanished";
    QTest::newRow("a folder in the way") << "folder";
    QTest::newRow("held by another program") << "locked";
  }
  // The first Save As succeeds and gives the document its name. Only then is the path spoiled, so
  // that the plain Save has a known name to fail on.
  void savingFailsWithTheFileUntouched() {
    QFETCH(QString, kind);
    QDir(dir_->path()).mkdir("sub");
    const QString path = Path("sub/doc.txt");
    DialogDriver driver;
    driver.Then(DialogDriver::Choose(path));
    TypeText("text");
    SaveAs();
    Settle();
    QCOMPARE(Name(), path);
    const std::string saved = ReadAll(path.toStdString());
    int lockFd = -1;
    if (kind == "vanished") QVERIFY(QDir(Path("sub")).removeRecursively());
    if (kind == "folder") {
      QVERIFY(QFile::remove(path));
      // An empty folder now bears the very name the document has, so a file can neither be created
      // nor replaced there.
      QVERIFY(QDir().mkdir(path));
    }
    if (kind == "locked") {
      lockFd = ::open(path.toLocal8Bit().constData(), O_RDONLY);
      // A shared lock is enough to stop a save, even though it would not stop another reader.
      QCOMPARE(::flock(lockFd, LOCK_SH), 0);
    }
    TypeText(" more");
    // Save keeps failing the same way; nothing switches to Save As by itself.
    driver.Then(DialogDriver::AcknowledgeError()).Then(DialogDriver::AcknowledgeError());
    Save();
    Settle();
    Save();
    Settle();
    if (lockFd >= 0) ::close(lockFd);
    const QString error = "error: Cannot create file " + path + ".";
    // One dialog from the Save As at the start, then one error for each of the two attempts and
    // nothing else.
    QCOMPARE(driver.seen, (QStringList{"save dialog", error, error}));
    QCOMPARE(Name(), path);
    QCOMPARE(Text(), QString("text more"));
    // Only this kind still has the file to compare; in the other two the test itself removed it.
    if (kind == "locked") QCOMPARE(ReadAll(path.toStdString()), saved);
    // A save must not bring back a folder that somebody deleted.
    if (kind == "vanished") QVERIFY(!QFileInfo::exists(Path("sub")));
  }

  // The counterpart of a failed open: the form stays "Untitled", so the next Save asks again,
  // while the dialog keeps the path for correction.
  void saveAsFailingKeepsTheNameButRemembersTheChoice() {
    const QString path = Path("no folder/doc.txt");
    DialogDriver driver;
    driver.Then(DialogDriver::Choose(path)).Then(DialogDriver::AcknowledgeError());
    TypeText("x");
    SaveAs();
    Settle();
    QCOMPARE(driver.seen, (QStringList{"save dialog", "error: Cannot create file " + path + "."}));
    QCOMPARE(Name(), QString("Untitled"));
    QCOMPARE(SaveName(), path);
  }

  // The rule that adds .txt gives way to a file that exists under the exact name. The case after
  // this one covers the name for which there is no such file.
  void anExistingFileWithoutExtensionIsTakenAsItIs_data() {
    QTest::addColumn<bool>("saving");
    QTest::newRow("open") << false;
    QTest::newRow("save as") << true;
  }
  void anExistingFileWithoutExtensionIsTakenAsItIs() {
    QFETCH(bool, saving);
    const QString path = Path("README");
    WriteAll(path.toStdString(), "read me");
    DialogDriver driver;
    driver.Then(DialogDriver::Choose(path));
    // The file exists, so Save As has one more window to answer than Open.
    if (saving) driver.Then(DialogDriver::Answer("&Yes"));
    saving ? SaveAs() : Open();
    Settle();
    QVERIFY(driver.Finished());
    QCOMPARE(Name(), path);
    QVERIFY(!QFileInfo::exists(Path("README.txt")));
  }

  void aNameWithoutExtensionGetsTxtAndStillHoldsRtf() {
    DialogDriver driver;
    driver.Then(DialogDriver::Choose(Path("letter")));
    TypeText("Dear");
    SaveAs();
    Settle();
    const QString path = Path("letter.txt");
    QCOMPARE(Name(), path);
    QVERIFY(IsRtf(ReadAll(path.toStdString())));

    // Empties the editor first, so that "Dear" below can only have come from the file.
    New();
    Settle();
    // The same short name as in the save. No file called "letter" exists, so opening has to arrive
    // at "letter.txt" as well.
    driver.Then(DialogDriver::Choose(Path("letter")));
    Open();
    Settle();
    QCOMPARE(Name(), path);
    QCOMPARE(Text(), QString("Dear"));
  }

  void aPlainFileOpenedAndSavedBecomesRtf() {
    const QString path = Path("plain.txt");
    WriteAll(path.toStdString(), "line 1\nline 2\n");
    DialogDriver driver;
    driver.Then(DialogDriver::Choose(path));
    Open();
    Settle();
    // Kept as the editor holds it, last line end included, for the comparison after the round trip
    // through RTF.
    const QString opened = Text();
    QCOMPARE(opened.left(13), QString("line 1\nline 2"));
    Save();
    Settle();
    QCOMPARE(driver.seen, QStringList{"open dialog"});
    const std::string bytes = ReadAll(path.toStdString());
    QVERIFY(IsRtf(bytes));
    New();
    Settle();
    driver.Then(DialogDriver::Choose(path));
    Open();
    Settle();
    QCOMPARE(Text(), opened);
  }

  // Esc while a large file is read: no message, and the document, its formatting and its name as they were.
  void escDuringALongOpenKeepsEverything() {
    const QString first = Path("first.rtf");
    WriteAll(first.toStdString(), "{\\rtf1 {\\b kept}\\par}");
    // Filled up to 40 MB, or 41943040 bytes. At 20 bytes a round that takes about two million
    // rounds, each with three changes of format, so that reading lasts long enough for the timer
    // below to fire in the middle.
    std::string big = "{\\rtf1 ";
    while (big.size() < (40u << 20)) big += "{\\b a}{\\i b}{\\ul c} ";
    const QString second = Path("big.rtf");
    WriteAll(second.toStdString(), big + "}");
    // Loaded past the Open command, so the form's name has to be set by hand, and the driver sees
    // just the one dialog under test.
    QuillAppForm->RichEdit1->Lines().LoadFromFile(first.toStdString());
    QuillAppForm->FFileName = first.toStdString();
    DialogDriver driver;
    driver.Then(DialogDriver::Choose(second));
    // Remembered by address: after the cancel the editor must still have this very document, not
    // an equal one filled in again.
    const QTextDocument* before = &QuillAppForm->RichEdit1->Document();
    bool busySeen = false;
    QTimer esc;
    // The timer can fire while Open() is still running only if reading lets events through. Ticks
    // without a progress indicator are ignored, and `busySeen` proves that Esc arrived during the
    // reading and not before or after it.
    QObject::connect(&esc, &QTimer::timeout, [&] {
      if (!TBusyProgress::Current()) return;
      busySeen = true;
      QTest::keyClick(Editor(), Qt::Key_Escape);
    });
    esc.start(100);
    Open();
    // Stopped before Settle(), so that no late tick sends another Esc into the checks.
    esc.stop();
    Settle();
    QCOMPARE(driver.seen, QStringList{"open dialog"});
    QVERIFY(busySeen);
    QCOMPARE(Text(), QString("kept"));
    QCOMPARE(&QuillAppForm->RichEdit1->Document(), before);
    QVERIFY(QTextCursor(before->firstBlock()).block().begin().fragment().charFormat().fontWeight() >= QFont::Bold);
    QCOMPARE(Name(), first);
    // As with a failed open, the dialog keeps the choice although the document did not change.
    QCOMPARE(OpenName(), second);
  }

  // Choosing the file that is already open is a real second read, not a no-op, so "edit " is gone
  // and the text is the one on disk.
  void openingTheOwnFileAgainDropsTheEdits() {
    const QString path = Path("doc.rtf");
    WriteAll(path.toStdString(), "{\\rtf1 saved\\par}");
    DialogDriver driver;
    driver.Then(DialogDriver::Choose(path)).Then(DialogDriver::Choose(path));
    Open();
    Settle();
    TypeText("edit ");
    Open();
    Settle();
    QCOMPARE(Text().trimmed(), QString("saved"));
  }

  void newMakesANamedDocumentUntitled() {
    const QString path = Path("doc.txt");
    DialogDriver driver;
    driver.Then(DialogDriver::Choose(path));
    TypeText("x");
    SaveAs();
    Settle();
    New();
    Settle();
    QCOMPARE(Name(), QString("Untitled"));
    QCOMPARE(Text(), QString());
    driver.Then(DialogDriver::CancelFileDialog());
    // After New the old path must be forgotten. If it were not, this Save would write the empty
    // document over doc.txt without asking.
    Save();
    Settle();
    QCOMPARE(driver.seen, (QStringList{"save dialog", "save dialog"}));
  }

  // The form holds the full path of an opened file, while a new document has the bare word
  // "Untitled". A real file of that name therefore differs from it and is saved without a dialog.
  void aFileNamedUntitledIsSavedDirectly() {
    const QString path = Path("Untitled");
    WriteAll(path.toStdString(), "a");
    DialogDriver driver;
    driver.Then(DialogDriver::Choose(path));
    Open();
    Settle();
    QCOMPARE(Name(), path);
    // The caret is at the start after an open. Without this step the file would hold "ba".
    QTest::keyClick(Editor(), Qt::Key_End, Qt::ControlModifier);
    TypeText("b");
    Save();
    Settle();
    QCOMPARE(driver.seen, QStringList{"open dialog"});
    const std::string bytes = ReadAll(path.toStdString());
    QVERIFY(IsRtf(bytes) && bytes.find("ab") != std::string::npos);
  }

  void anEmptyDocumentIsSavedAsRtfAndOpensEmpty() {
    const QString path = Path("empty.doc");
    DialogDriver driver;
    driver.Then(DialogDriver::Choose(path));
    SaveAs();
    Settle();
    QVERIFY(IsRtf(ReadAll(path.toStdString())));
    // Text that the opening has to remove; otherwise an Open that did nothing would pass as well.
    TypeText("text");
    driver.Then(DialogDriver::Choose(path));
    Open();
    Settle();
    QCOMPARE(Text(), QString());
  }

  void theDialogsShareNothing() {
    const QString opened = Path("opened.txt");
    WriteAll(opened.toStdString(), "x");
    DialogDriver driver;
    // Answers in the order of the commands below: open, save, open, save. The first two give each
    // dialog a name of its own, the last two only look at what is proposed.
    driver.Then(DialogDriver::Choose(opened))
        .Then(DialogDriver::Choose(Path("saved.rtf")))
        .Then(DialogDriver::CancelFileDialog())
        .Then(DialogDriver::CancelFileDialog());
    Open();
    Settle();
    SaveAs();
    Settle();
    Open();
    Settle();
    SaveAs();
    Settle();
    // Checked before the indexing that follows, which needs four entries.
    QCOMPARE(driver.fileDialogs.size(), std::size_t(4));
    QCOMPARE(driver.fileDialogs[1].proposed, QString());
    QCOMPARE(driver.fileDialogs[2].proposed, opened);
    QCOMPARE(driver.fileDialogs[3].proposed, Path("saved.rtf"));
  }

  void eachDialogRemembersItsFilter() {
    DialogDriver driver;
    const QString path = Path("f.txt");
    WriteAll(path.toStdString(), "x");
    // The second argument of Choose and the argument of CancelFileDialog are filter indexes
    // counted from 1. The accepted 3 has to stay, the cancelled 2 has to be dropped.
    driver.Then(DialogDriver::Choose(path, 3)).Then(DialogDriver::CancelFileDialog(2)).Then(DialogDriver::CancelFileDialog());
    Open();
    Settle();
    QCOMPARE(QuillAppForm->OpenDialog->FilterIndex(), 3);
    Open();
    Settle();
    QCOMPARE(QuillAppForm->OpenDialog->FilterIndex(), 3);
    SaveAs();
    Settle();
    // The list counts from 0 and FilterIndex() from 1, so filter 3 is filters[2].
    const QStringList filters{"Все файлы (*.*)", "Документы (*.doc)", "Текстовые документы (*.txt)"};
    QCOMPARE(driver.fileDialogs[0].filters, filters);
    QCOMPARE(driver.fileDialogs[0].selectedFilter, filters[0]);
    QCOMPARE(driver.fileDialogs[1].selectedFilter, filters[2]);
    QCOMPARE(driver.fileDialogs[2].saving, true);
    // The save dialog still starts on the first filter, though the open dialog has moved to the
    // third.
    QCOMPARE(driver.fileDialogs[2].selectedFilter, filters[0]);
    QCOMPARE(QuillAppForm->SaveDialog->FilterIndex(), 1);
  }

  // Every file means every file here, names without a dot too; the other filters keep to their extension.
  void eachFilterListsItsFiles_data() {
    QTest::addColumn<int>("filterIndex");
    QTest::addColumn<QStringList>("listed");
    // Lists are compared in order, so the names stand in the order in which the dialog is expected
    // to show them, capitals first.
    QTest::newRow("all files") << 1 << QStringList{"Makefile", "README", "letter.doc", "notes.txt"};
    QTest::newRow("documents") << 2 << QStringList{"letter.doc"};
    QTest::newRow("text documents") << 3 << QStringList{"notes.txt"};
  }
  void eachFilterListsItsFiles() {
    QFETCH(int, filterIndex);
    QFETCH(QStringList, listed);
    const QString folder = Path("listing");
    QVERIFY(QDir().mkpath(folder));
    for (const char* name : {"Makefile", "README", "letter.doc", "notes.txt"}) {
      WriteAll((folder + '/' + name).toStdString(), "x");
    }
    DialogDriver driver;
    driver.Then(DialogDriver::ListFolder(folder, filterIndex));
    Open();
    Settle();
    QCOMPARE(driver.fileDialogs.size(), std::size_t(1));
    QCOMPARE(driver.fileDialogs[0].listed, listed);
    QCOMPARE(driver.fileDialogs[0].filters[0], QString("Все файлы (*.*)"));
  }

  void theFileDialogSitsOnTheMainWindowsMonitor() {
    DialogDriver driver;
    driver.Then(DialogDriver::CancelFileDialog());
    Open();
    Settle();
    QCOMPARE(driver.fileDialogs.size(), std::size_t(1));
    const FileDialogView& view = driver.fileDialogs[0];
    const QRect monitor = QuillAppForm->Window().screen()->availableGeometry();
    // Centred across the monitor, with a third of the spare height above. On a free area of 1920
    // by 1080 at the origin, a dialog of 600 by 400 goes to left (1920 - 600) / 2 = 660 and top
    // (1080 - 400) / 3 = 226.
    QCOMPARE(view.frame.left(), monitor.left() + (monitor.width() - view.size.width()) / 2);
    QCOMPARE(view.frame.top(), monitor.top() + (monitor.height() - view.size.height()) / 3);
  }

  // A person presses Return and types on at once: the keys reach the program while the dialog's loop still
  // runs its last turn, before the command has acted on the answer. They belong after the command: in the
  // document just opened, and not in the file just saved.
  void keysTypedAsAFileDialogAnswersComeAfterItsCommand_data() {
    QTest::addColumn<bool>("saving");
    QTest::addColumn<bool>("fromCompletionList");  // Return in the name field's list of matching names
    QTest::newRow("open, Return in the completion list") << false << true;
    QTest::newRow("open, Return in the name field") << false << false;
    QTest::newRow("save as, Return in the name field") << true << false;
  }
  void keysTypedAsAFileDialogAnswersComeAfterItsCommand() {
    QFETCH(bool, saving);
    QFETCH(bool, fromCompletionList);
    const QString path = Path(saving ? "saved.rtf" : "opened.txt");
    if (!saving) WriteAll(path.toStdString(), "opened");
    TypeText("draft");
    DialogDriver driver;
    // Written out here because the keys must be sent from inside the dialog's own loop, right
    // after Return. By the time Open() or SaveAs() has returned, the moment under test is over.
    driver.Then([path, fromCompletionList](QWidget& w, DialogDriver& d) {
      auto* dialog = qobject_cast<QFileDialog*>(&w);
      if (!dialog) {
        d.seen << QString("not a file dialog: ") + w.metaObject()->className();
        // An unexpected window is noted and closed, so the case fails on `seen` instead of waiting
        // for an answer nobody gives.
        return static_cast<void>(w.close());
      }
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      name->setFocus();
      QWidget* target = name;
      if (!fromCompletionList) {
        name->setText(path);  // no list: it opens only on typing
      } else {
        // In the file's folder, by its name, as a person who went there first types it.
        dialog->setDirectory(QFileInfo(path).path());
        name->clear();
        QTest::keyClicks(name, QFileInfo(path).fileName());
        // The list shows the names of the folder once the dialog has read it: the last letter is typed again
        // until it does, as a person typing at a normal pace would see it.
        const bool listed = QTest::qWaitFor([&] {
          if (QApplication::activePopupWidget()) return true;
          QTest::keyClick(name, Qt::Key_Backspace);
          QTest::keyClicks(name, QFileInfo(path).fileName().right(1));
          return QApplication::activePopupWidget() != nullptr;
        }, 5000);
        // Rejecting lets the command return; the note in `seen` then makes the case fail with its
        // reason.
        if (!listed) {
          d.seen << "no completion list for " + name->text();
          return dialog->reject();
        }
        // An open list takes the keyboard, so Return has to go to it and not to the name field.
        target = QApplication::activePopupWidget();
      }
      QTest::keyClick(target, Qt::Key_Return);
      // On a display an open list keeps the keyboard, and the keys typed next would be lost to it.
      d.seen << (dialog->isVisible()                   ? "dialog still shown"
                 : QApplication::activePopupWidget() ? "dialog answered with its list open"
                                                     : "dialog answered");
      // As the display hands them on: to the main window, now that the dialog has gone.
      QWindow* main = QuillAppForm->Window().windowHandle();
      // End makes the position tell the order. Run after the open, it moves to the end of "opened"
      // and q gives "openedq"; run before, both keys would act on the old draft, which the opened
      // file then replaces.
      QTest::keyClick(main, Qt::Key_End);
      QTest::keyClick(main, Qt::Key_Q);
    });
    saving ? SaveAs() : Open();
    Settle();
    QVERIFY2(driver.seen == QStringList{"dialog answered"}, qPrintable(driver.seen.join(", ")));
    QCOMPARE(Name(), path);
    // Polled, since the two keys are handled some time after the command has finished.
    QTRY_COMPARE(Text(), saving ? QString("draftq") : QString("openedq"));
    if (saving) {
      const std::string written = ReadAll(path.toStdString());
      // Here lies the order for saving: the file must hold the draft as it was when Return was
      // pressed, while the editor above already has the q.
      QVERIFY2(written.find("draft") != std::string::npos && written.find("draftq") == std::string::npos,
               written.c_str());
    }
    QVERIFY(!QApplication::activePopupWidget());
  }
};

QTEST_MAIN(DocumentsTest)
#include "tst_documents.moc"
