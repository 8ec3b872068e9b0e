#pragma once

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QtTest>
#include <memory>

// An X server (Xvfb) with a window manager (openbox) of the test's own, on a display number nobody uses,
// ended with the test.
class XSession {
 public:
  bool Start() {
    int number = 150 + QCoreApplication::applicationPid() % 200;
    while (QFileInfo::exists(QString("/tmp/.X%1-lock").arg(number))) ++number;
    const QString display = QString(":%1").arg(number);
    server_.start("Xvfb", {display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    if (!server_.waitForStarted(5000)) return false;
    const QString socket = QString("/tmp/.X11-unix/X%1").arg(number);
    for (int i = 0; i < 100 && !QFileInfo::exists(socket); ++i) QThread::msleep(50);
    qputenv("DISPLAY", display.toLocal8Bit());
    manager_.start("openbox", {});
    if (!manager_.waitForStarted(5000)) return false;
    for (int i = 0; i < 100; ++i) {
      if (ManagerRuns()) return true;
      QThread::msleep(50);
    }
    return false;
  }

  ~XSession() {
    for (QProcess* p : {&manager_, &server_}) {
      p->terminate();
      p->waitForFinished(3000);
    }
  }

 private:
  static bool ManagerRuns() {
    QProcess xprop;
    xprop.start("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
    xprop.waitForFinished(5000);
    return xprop.readAllStandardOutput().contains("window id");
  }

  QProcess server_;
  QProcess manager_;
};

// The main of a QtTest that needs a real display: starts the session, then runs the test on the xcb platform.
template <class Test>
int RunWithXSession(int argc, char** argv) {
  std::unique_ptr<XSession> session;
  {
    // QProcess needs an application object; the GUI one can only come once DISPLAY is set.
    int noArgs = 0;
    QCoreApplication starter(noArgs, nullptr);
    session = std::make_unique<XSession>();
    if (!session->Start()) {
      qCritical("cannot start Xvfb with openbox (tools/deps.sh test)");
      return 1;
    }
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  Test test;
  return QTest::qExec(&test, argc, argv);
}
