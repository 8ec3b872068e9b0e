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

// xclip holds `text` on the clipboard until it is ended, or until it has served `transfers` of it (0: any
// number; asking for the forms it offers is no transfer); false when it did not take the clipboard.
bool Offer(QProcess& xclip, const QString& text, int transfers = 0) {
  QStringList arguments{"-quiet", "-selection", "clipboard", "-i"};
  if (transfers > 0) arguments << "-loops" << QString::number(transfers);
  xclip.start("xclip", arguments);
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

  // Another program's text is fetched once, short or large: its owner, serving only as many transfers as the
  // paste should take beside one more asked here afterwards, would be gone for that one otherwise. The paste
  // comes in the format at the caret and goes with one undo.
  void aTextOfAnotherProgramIsFetchedOnce_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("short") << QString("из другой программы\nвторая строка");
    QTest::newRow("large, in pieces") << Lines(30000);  // over the large-paste size
  }
  void aTextOfAnotherProgramIsFetchedOnce() {
    QFETCH(QString, text);
    QProcess owner;
    QVERIFY(Offer(owner, text, 2));
    LoadRtf("{\\rtf1\\ansi\\ansicpg1251 {\\b \\'e6}\\par}");
    auto* edit = static_cast<QTextEdit*>(Editor());
    QTextCursor caret = edit->textCursor();
    caret.setPosition(1);
    edit->setTextCursor(caret);
    QuillAppForm->RichEdit1->PasteFromClipboard();
    QVERIFY(QuillAppForm->RichEdit1->Document().toPlainText() == QString::fromUtf8("ж") + text);
    QVERIFY(BoldAt(2));
    QVERIFY(BoldAt(1 + static_cast<int>(text.size())));
    QCOMPARE(QString::fromUtf8(AskClipboard("UTF8_STRING")), text);  // the owner's second and last transfer
    QTRY_COMPARE_WITH_TIMEOUT(owner.state(), QProcess::NotRunning, kXTimeoutMs);
    if (text.size() < (1 << 20)) {  // a large paste starts a new undo history
      edit->undo();
      QCOMPARE(QuillAppForm->RichEdit1->Document().toPlainText(), QString::fromUtf8("ж"));
    }
  }

  // Only another program's text is fetched on a connection of its own, and only while a progress keeps the
  // window alive; ours is left to Qt.
  void ourTextOrOneWithoutProgressIsLeftToQt() {
    QString text;
    QApplication::clipboard()->setText(Lines(300));
    {
      TBusyProgress busy("");
      QCOMPARE(TClipboard::Text(text), TClipboard::Fetch::NotFetched);  // ours
    }
    QProcess xclip;
    QVERIFY(Offer(xclip, Lines(300)));
    QCOMPARE(TClipboard::Text(text), TClipboard::Fetch::NotFetched);  // no progress keeps the window
    QVERIFY(text.isEmpty());
    {
      TBusyProgress busy("");
      QCOMPARE(TClipboard::Text(text), TClipboard::Fetch::Fetched);
      QVERIFY(text == Lines(300));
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
