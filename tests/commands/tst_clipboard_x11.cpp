// The clipboard shared with other programs, on a private X display.
#include <QClipboard>
#include <QProcess>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>

#include "CommandsFixture.h"
#include "components/TBusyProgress.h"
#include "components/TClipboard.h"
#include "tests/support/XSession.h"

using namespace commands;

namespace {
// What another program gets when it asks the clipboard for `target`.
QByteArray AskClipboard(const QString& target) {
  QProcess xclip;
  xclip.start("xclip", {"-selection", "clipboard", "-o", "-t", target});
  // xclip asks this program, so the loop must run while it waits.
  if (!QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, 10000)) return "<no answer>";
  return xclip.readAllStandardOutput();
}

void LoadRtf(const QByteArray& rtf) {
  TEditStream stream;
  qsizetype at = 0;
  stream.Callback = [&](char* buffer, std::size_t size, std::size_t& read) {
    read = std::min<std::size_t>(size, static_cast<std::size_t>(rtf.size() - at));
    std::copy_n(rtf.constData() + at, read, buffer);
    at += static_cast<qsizetype>(read);
    return true;
  };
  QuillAppForm->RichEdit1->StreamIn(TStreamFormat::RichText, stream);
}

bool BoldAt(int position) {
  QTextCursor cursor(const_cast<QTextDocument*>(&QuillAppForm->RichEdit1->Document()));
  cursor.setPosition(position);
  return cursor.charFormat().fontWeight() >= QFont::Bold;
}

// A text of `lines` numbered lines, so that a torn or reordered transfer shows.
QString Lines(int lines) {
  QString text;
  for (int line = 0; line < lines; ++line) text += QString::number(line) + " Съешь же ещё этих мягких булок 𝄞 fox\n";
  return text;
}

// xclip holds `text` on the clipboard until it is ended; false when it did not take the clipboard.
bool Offer(QProcess& xclip, const QString& text) {
  xclip.start("xclip", {"-quiet", "-selection", "clipboard", "-i"});
  if (!xclip.waitForStarted()) return false;
  xclip.write(text.toUtf8());
  xclip.closeWriteChannel();
  return QTest::qWaitFor([] {
    return !QApplication::clipboard()->ownsClipboard() && QApplication::clipboard()->mimeData()->hasText();
  }, kXTimeoutMs);
}

void SelectAll() {
  auto* edit = static_cast<QTextEdit*>(Editor());
  QTextCursor cursor = edit->textCursor();
  cursor.select(QTextCursor::Document);
  edit->setTextCursor(cursor);
}
}  // namespace

class ClipboardX11Test : public QObject {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(StartQuietMainWindow()); }
  void cleanup() { StopMainWindow(); }

  void textCopiedByAnotherProgramEnablesPasteAndPastes() {
    QApplication::clipboard()->clear();
    Application->Idle();
    QTRY_VERIFY_WITH_TIMEOUT(!Find<TAction>("EditPaste1")->Enabled(), kXTimeoutMs);
    QProcess xclip;
    xclip.start("xclip", {"-quiet", "-selection", "clipboard", "-i"});
    QVERIFY(xclip.waitForStarted());
    xclip.write(QString("из другой программы").toUtf8());
    xclip.closeWriteChannel();
    // The clipboard's change notice arrives by itself; the next idle moment enables Paste.
    QTRY_VERIFY_WITH_TIMEOUT((Application->Idle(), Find<TAction>("EditPaste1")->Enabled()), kXTimeoutMs);
    QVERIFY(Find<TToolButton>("ToolButton6")->Widget()->isEnabled());
    QTest::keyClick(Editor(), Qt::Key_V, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(QuillAppForm->RichEdit1->Text()), QString("из другой программы"),
                              kXTimeoutMs);
    xclip.kill();
    xclip.waitForFinished();
  }

  void textCutHereReachesAnotherProgram() {
    Type(Editor(), "вырезано здесь");
    SelectAll();
    QTest::keyClick(Editor(), Qt::Key_X, Qt::ControlModifier);
    QVERIFY(QuillAppForm->RichEdit1->Text().empty());
    QProcess xclip;
    xclip.start("xclip", {"-selection", "clipboard", "-o"});
    // xclip asks this program for the text, so the loop must run while it waits.
    QTRY_VERIFY_WITH_TIMEOUT(xclip.state() == QProcess::NotRunning, kXTimeoutMs);
    QCOMPARE(QString::fromUtf8(xclip.readAllStandardOutput()), QString("вырезано здесь"));
  }

  void formattedTextCopiedHereReachesOtherProgramsAsRtf() {
    LoadRtf("{\\rtf1\\ansi\\ansicpg1251 {\\b \\'e6\\'e8\\'f0\\'ed\\'fb\\'e9} text\\par}");
    SelectAll();
    QTest::keyClick(Editor(), Qt::Key_C, Qt::ControlModifier);
    const QByteArray targets = AskClipboard("TARGETS");
    for (const char* target : {"text/rtf", "application/rtf", "text/html", "UTF8_STRING"}) {
      QVERIFY2(targets.contains(target), targets.constData());
    }
    const QByteArray rtf = AskClipboard("text/rtf");
    QVERIFY2(rtf.startsWith("{\\rtf1") && rtf.contains("\\b"), rtf.constData());
    QCOMPARE(AskClipboard("application/rtf"), rtf);
    QCOMPARE(QString::fromUtf8(AskClipboard("UTF8_STRING")), QString::fromUtf8("жирный text"));
  }

  // A large text is fetched beside the event loop (in pieces from xclip), and pastes whole.
  void aLargeTextFromAnotherProgramPastesWhole() {
    const QString text = Lines(60000);  // some 2.5 M characters
    QProcess xclip;
    QVERIFY(Offer(xclip, text));
    Type(Editor(), "до ");
    QTest::keyClick(Editor(), Qt::Key_V, Qt::ControlModifier);
    const QString pasted = QuillAppForm->RichEdit1->Document().toPlainText();
    QCOMPARE(pasted.size(), text.size() + 3);
    QVERIFY(pasted == "до " + text);
    xclip.kill();
    xclip.waitForFinished();
  }

  // Only a large text from another program is fetched on a connection of its own; a short one, and ours, are
  // left to Qt.
  void onlyALargeTextOfAnotherProgramIsFetchedBesideTheLoop() {
    QString text;
    QApplication::clipboard()->setText(Lines(30000));
    {
      TBusyProgress busy("");
      QCOMPARE(TClipboard::LargeText(1 << 20, text), TClipboard::Fetch::NotLarge);  // ours
    }
    QProcess xclip;
    QVERIFY(Offer(xclip, Lines(30000)));
    QCOMPARE(TClipboard::LargeText(1 << 20, text), TClipboard::Fetch::NotLarge);  // no progress keeps the window
    {
      TBusyProgress busy("");
      QCOMPARE(TClipboard::LargeText(2 << 20, text), TClipboard::Fetch::NotLarge);  // shorter than asked
      QVERIFY(text.isEmpty());
      QCOMPARE(TClipboard::LargeText(1 << 20, text), TClipboard::Fetch::Fetched);
      QVERIFY(text == Lines(30000));
    }
    xclip.kill();
    xclip.waitForFinished();
  }

  // The Paste command looks for plain text only; the control's own paste takes the RTF.
  void rtfFromAnotherProgramPastesWithItsFormatting() {
    QProcess xclip;
    xclip.start("xclip", {"-quiet", "-selection", "clipboard", "-i", "-t", "text/rtf"});
    QVERIFY(xclip.waitForStarted());
    xclip.write("{\\rtf1\\ansi\\ansicpg1251 plain {\\b \\'e6\\'e8\\'f0\\'ed\\'fb\\'e9}}");
    xclip.closeWriteChannel();
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::clipboard()->ownsClipboard() &&
                                 QApplication::clipboard()->mimeData()->hasFormat("text/rtf"),
                             10000);
    QuillAppForm->RichEdit1->PasteFromClipboard();
    QCOMPARE(QString::fromStdString(QuillAppForm->RichEdit1->Text()), QString::fromUtf8("plain жирный"));
    QVERIFY(!BoldAt(3));
    QVERIFY(BoldAt(8));
    xclip.kill();
    xclip.waitForFinished();
  }
};

int main(int argc, char** argv) {
  return RunWithXSession<ClipboardX11Test>(argc, argv);
}

#include "tst_clipboard_x11.moc"
