#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QScreen>
#include <QWindow>
#include <QtTest>
#include <memory>

#include "AboutFixture.h"
#include "components/FrameArrival.h"
#include "tests/support/XSession.h"

namespace {
QString Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  process.waitForFinished(kXTimeoutMs);
  return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QString WindowProperty(const QWidget& window, const char* property) {
  return Run("xprop", {"-id", QString::number(window.windowHandle()->winId()), property});
}

// Keys as the X server delivers them to the focused window, in order.
void XKeys(const QString& keys) { Run("xdotool", QStringList{"key"} + keys.split(' ')); }

}  // namespace

// The About box under a real X server and window manager: what the frame allows, and keys as a user types them.
class AboutX11Test : public QObject {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(StartWindows()); }
  void cleanup() { StopWindows(); }

  // The program asks for a frame with a title and a close button, moving and closing only, at a fixed size;
  // the window manager then offers no resizing or maximising. (openbox still lists minimising, full screen and
  // shading in its own window menu whatever the window asks.)
  void theFrameAsksForMovingAndClosingOnly() {
    QString actions, motif;
    bool listed = false;
    RunAbout([&] {
      // The window manager lists the actions once it manages the box.
      listed = QTest::qWaitFor(
          [&] { return (actions = WindowProperty(*Box(), "_NET_WM_ALLOWED_ACTIONS")).contains("_NET_WM_ACTION_"); },
          kXTimeoutMs);
      motif = WindowProperty(*Box(), "_MOTIF_WM_HINTS");
      AboutBox->Close();
    });
    QVERIFY2(listed, qPrintable("openbox listed no allowed actions for the box: " + actions));
    const QStringList hints = motif.section('=', 1).split(',');
    QVERIFY2(hints.size() >= 3, qPrintable(motif));
    const uint functions = hints.at(1).trimmed().toUInt(nullptr, 16);
    const uint decorations = hints.at(2).trimmed().toUInt(nullptr, 16);
    constexpr uint kMove = 0x4, kMinimize = 0x8, kMaximize = 0x10, kClose = 0x20;
    constexpr uint kMinimizeButton = 0x20, kMaximizeButton = 0x40;
    QCOMPARE(functions & (kMove | kMinimize | kMaximize | kClose), kMove | kClose);
    QCOMPARE(decorations & (kMinimizeButton | kMaximizeButton), 0u);
    for (const char* absent : {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"}) {
      QVERIFY2(!actions.contains(absent), absent);
    }
    QVERIFY2(actions.contains("_NET_WM_ACTION_MOVE") && actions.contains("_NET_WM_ACTION_CLOSE"), qPrintable(actions));
  }

  void keysTypedByTheUser_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("result");
    QTest::newRow("Alt+F4") << "alt+F4" << mrCancel;
    QTest::newRow("Enter") << "Return" << mrOk;
    QTest::newRow("space") << "space" << mrOk;
    QTest::newRow("Esc, then Enter") << "Escape Return" << mrOk;
    QTest::newRow("Tab, then space") << "Tab space" << mrOk;
  }
  void keysTypedByTheUser() {
    QFETCH(QString, keys);
    QFETCH(int, result);
    // The server hands the keys over in order; the box closes when the last one arrives.
    const int got = RunAbout([&] { XKeys(keys); });
    QCOMPARE(got, result);
    QVERIFY(!Application->Terminated());
    QTRY_VERIFY_WITH_TIMEOUT(QuillAppForm->RichEdit1->Focused(), kXTimeoutMs);
  }


  // The outer size is known only once the window manager has framed the box; the centre is by that size.
  void theFirstShowingIsCentredOnThePrimaryScreenByItsOuterSize() {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const auto centred = [&screen](const QRect& frame) {
      return QPoint((screen.width() - frame.width()) / 2, (screen.height() - frame.height()) / 2);
    };
    QRect frame;
    RunAbout([&] {
      // Framing and then placing take the window manager a moment each: wait for both, within the deadline.
      const auto framed = [&] { return frame = FrameArrival::OuterGeometry(*Box()), FrameArrival::Framed(*Box()); };
      const auto placed = [&] { return (frame = FrameArrival::OuterGeometry(*Box())).topLeft() == centred(frame); };
      if (QTest::qWaitFor(framed, kXTimeoutMs)) (void)QTest::qWaitFor(placed, kXTimeoutMs);
      AboutBox->Close();
    });
    QVERIFY2(frame.size() != AboutBox->Window().size(), "openbox did not frame the box");
    QCOMPARE(frame.topLeft(), centred(frame));
  }
};

int main(int argc, char** argv) {
  return RunWithXSession<AboutX11Test>(argc, argv);
}

#include "tst_about_x11.moc"
