// The clipboard shared with other programs, on a private X display.
#include <QClipboard>
#include <QProcess>
#include <QTextCursor>
#include <QTextEdit>

#include "CommandsFixture.h"
#include "tests/support/XSession.h"

using namespace commands;

namespace {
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
    QTRY_VERIFY(!Find<TAction>("EditPaste1")->Enabled());
    QProcess xclip;
    xclip.start("xclip", {"-quiet", "-selection", "clipboard", "-i"});
    QVERIFY(xclip.waitForStarted());
    xclip.write(QString("из другой программы").toUtf8());
    xclip.closeWriteChannel();
    // The clipboard's change notice arrives by itself; the next idle moment enables Paste.
    QTRY_VERIFY_WITH_TIMEOUT((Application->Idle(), Find<TAction>("EditPaste1")->Enabled()), 10000);
    QVERIFY(Find<TToolButton>("ToolButton6")->Widget()->isEnabled());
    QTest::keyClick(Editor(), Qt::Key_V, Qt::ControlModifier);
    QTRY_COMPARE(QString::fromStdString(QuillAppForm->RichEdit1->Text()), QString("из другой программы"));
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
    QTRY_VERIFY_WITH_TIMEOUT(xclip.state() == QProcess::NotRunning, 10000);
    QCOMPARE(QString::fromUtf8(xclip.readAllStandardOutput()), QString("вырезано здесь"));
  }
};

int main(int argc, char** argv) {
  return RunWithXSession<ClipboardX11Test>(argc, argv);
}

#include "tst_clipboard_x11.moc"
