/*
 * Switches the main window's stays-on-top setting and checks the result mainly by what the window
 * manager publishes, not by Qt's own idea of it. main() hands the test class to RunWithXSession,
 * which puts up the private display before it makes the QApplication. Each test runs between
 * init() and cleanup(), triggers the OnTOP action and asks xprop for the window's state or
 * stacking place. The window manager acts in its own time, so most checks are retried for up to
 * kXTimeoutMs.
 */
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <functional>
#include <memory>

#include "../forms/MainWindowFixture.h"
#include "components/TMenuItem.h"
#include "forms/about/About.h"
#include "tests/support/XSession.h"

namespace {
// The window manager's view of a window: its _NET_WM_STATE atoms, and its place in the stacking order.
QString Xprop(const QStringList& arguments) {
  QProcess xprop;
  // If xprop cannot run, the text is empty: Above() then says false and Stacking() gives an empty
  // list.
  xprop.start("xprop", arguments);
  xprop.waitForFinished(kXTimeoutMs);
  return QString::fromLocal8Bit(xprop.readAllStandardOutput());
}

// The native window now: after a change of stays-on-top Qt makes a new one, and QWidget::winId() still
// gives the old one.
WId Native(const QWidget& window) { return window.windowHandle()->winId(); }

bool Above(const QWidget& window) {
  return Xprop({"-id", QString::number(Native(window)), "_NET_WM_STATE"}).contains("_NET_WM_STATE_ABOVE");
}

// Bottom to top.
QList<WId> Stacking() {
  QList<WId> ids;
  const QString text = Xprop({"-root", "_NET_CLIENT_LIST_STACKING"});
  // The ids are printed as hex numbers; 0x1400007 becomes 20971527, the same kind of number
  // winId() gives.
  for (const QRegularExpressionMatch& m : QRegularExpression("0x[0-9a-f]+").globalMatch(text)) {
    ids << m.captured().toULongLong(nullptr, 16);
  }
  return ids;
}

bool StackedAbove(const QWidget& upper, const QWidget& lower) {
  const QList<WId> ids = Stacking();
  const qsizetype u = ids.indexOf(Native(upper)), l = ids.indexOf(Native(lower));
  // A window missing from the list has index -1. Without the two checks, upper at 0 and lower at
  // -1 would count as stacked above.
  return u >= 0 && l >= 0 && u > l;
}

void OpenAboutBox() {
  if (!AboutBox) Application->CreateForm(AboutBox);
  AboutBox->ShowModal();
}

void OpenMessageBox() {
  QMessageBox box(QMessageBox::Information, "Скрипта", "text", QMessageBox::Ok);
  box.exec();
}

// Ends the modal loop that OpenAboutBox() or OpenMessageBox() is blocked in: a TForm through its
// modal result, a plain dialog through accept().
void CloseModal(QWidget* modal) {
  if (TForm* form = TForm::FromWindow(modal)) {
    form->SetModalResult(mrOk);
  } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
    dialog->accept();
  }
}
}  // namespace

// A stays-on-top main window under a real X server with a window manager (openbox): in the above band, above
// another window, and below its own modal windows while they are open.
class StayOnTopTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void onTopPutsTheWindowInTheAboveBand();
  void anotherWindowDoesNotCoverIt();
  void maximisedWindowComesBackMaximised();
  void modalWindowShowsAboveIt_data();
  void modalWindowShowsAboveIt();
};

void StayOnTopTest::init() {
  QVERIFY(StartMainWindow());
  // The tests count on starting outside the above band, so that the first trigger() switches it
  // on.
  QVERIFY(!Above(QuillAppForm->Window()));
}

void StayOnTopTest::cleanup() {
  StopMainWindow();
  AboutBox = nullptr;
}

void StayOnTopTest::onTopPutsTheWindowInTheAboveBand() {
  const QRect geometry = QuillAppForm->Window().geometry();
  QuillAppForm->OnTOP->QtAction()->trigger();
  QTRY_VERIFY_WITH_TIMEOUT(Above(QuillAppForm->Window()), kXTimeoutMs);
  QTRY_COMPARE_WITH_TIMEOUT(QuillAppForm->Window().geometry(), geometry, kXTimeoutMs);
  QTRY_VERIFY_WITH_TIMEOUT(QuillAppForm->RichEdit1->Widget()->hasFocus(), kXTimeoutMs);
  QuillAppForm->OnTOP->QtAction()->trigger();
  QTRY_VERIFY_WITH_TIMEOUT(!Above(QuillAppForm->Window()), kXTimeoutMs);
  QTRY_COMPARE_WITH_TIMEOUT(QuillAppForm->Window().geometry(), geometry, kXTimeoutMs);
}

void StayOnTopTest::anotherWindowDoesNotCoverIt() {
  QuillAppForm->OnTOP->QtAction()->trigger();
  QTRY_VERIFY_WITH_TIMEOUT(Above(QuillAppForm->Window()), kXTimeoutMs);
  QWidget other;
  other.setWindowTitle("other");
  // Same place, raised and active: all that would normally put it over the main window, so only
  // the above band can keep it below.
  other.setGeometry(QuillAppForm->Window().geometry());
  other.show();
  other.raise();
  other.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&other, kXTimeoutMs));
  QTRY_VERIFY_WITH_TIMEOUT(StackedAbove(QuillAppForm->Window(), other), kXTimeoutMs);
}

void StayOnTopTest::maximisedWindowComesBackMaximised() {
  QuillAppForm->Window().showMaximized();
  QTRY_VERIFY_WITH_TIMEOUT(QuillAppForm->Window().isMaximized(), kXTimeoutMs);
  for (int i = 0; i < 2; ++i) {
    // The first pass (i = 0) switches on, the second off, and the window must be maximised after
    // both. The wait comes first because Above() is then asked just once.
    QuillAppForm->OnTOP->QtAction()->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(Xprop({"-id", QString::number(Native(QuillAppForm->Window())), "_NET_WM_STATE"})
                    .contains("_NET_WM_STATE_MAXIMIZED_VERT"), kXTimeoutMs);
    QVERIFY(QuillAppForm->Window().isMaximized());
    QCOMPARE(Above(QuillAppForm->Window()), i == 0);
  }
}

void StayOnTopTest::modalWindowShowsAboveIt_data() {
  QTest::addColumn<std::function<void()>>("open");
  QTest::newRow("about box") << std::function<void()>(OpenAboutBox);
  QTest::newRow("message box") << std::function<void()>(OpenMessageBox);
}

void StayOnTopTest::modalWindowShowsAboveIt() {
  QFETCH(std::function<void()>, open);
  QuillAppForm->OnTOP->QtAction()->trigger();
  QTRY_VERIFY_WITH_TIMEOUT(Above(QuillAppForm->Window()), kXTimeoutMs);
  bool mainLeftTheBand = false;
  bool modalAbove = false;
  QElapsedTimer waited;
  waited.start();
  QTimer poll;
  poll.setInterval(50);
  // Closes the modal window once both hold, or at the deadline whatever it shows, so that open() returns.
  connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (modal->isVisible()) {
      // Both are read afresh at each tick, so the box closes early only when they hold in the same
      // tick.
      mainLeftTheBand = !Above(QuillAppForm->Window());
      modalAbove = StackedAbove(*modal, QuillAppForm->Window());
    }
    if ((mainLeftTheBand && modalAbove) || waited.elapsed() > kXTimeoutMs) {
      poll.stop();
      CloseModal(modal);
    }
  });
  poll.start();
  // Blocks in the modal window's own event loop, where the timer keeps firing; hence the timer is
  // started before.
  open();
  QVERIFY2(mainLeftTheBand, "the main window stayed in the above band while the modal window was open");
  QVERIFY2(modalAbove, "the modal window was not stacked above the main window");
  QTRY_VERIFY_WITH_TIMEOUT(Above(QuillAppForm->Window()), kXTimeoutMs);
}


int main(int argc, char** argv) {
  // Has to be set before the QApplication exists, and RunWithXSession makes that.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  return RunWithXSession<StayOnTopTest>(argc, argv);
}

#include "tst_stayontop.moc"
