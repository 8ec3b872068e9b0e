#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

// Watches for a modal window from inside whatever event loop runs while one is open, and hands it to `answer`
// until the answer takes it (returns true; false means not yet, e.g. not the window awaited, or before it has the
// focus). A modal window still open at the deadline - none taken, or the answer left it open - is closed, so a
// wrong answer fails its test at once instead of hanging it, and Missed() names the step and what was seen.
// The watch polls with a timer of its own and ends with the scope that holds it: it never outlives its test nor
// answers another test's window.
class ModalWatch : public QObject {
 public:
  static constexpr int kDeadlineMs = 10000;

  ModalWatch(QString step, std::function<bool(QWidget&)> answer, int deadlineMs = kDeadlineMs)
      : step_(std::move(step)), answer_(std::move(answer)), deadlineMs_(deadlineMs) {
    connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
    waited_.start();
    poll_.start(10);
  }

  bool Answered() const { return answered_; }
  // Empty while all went as awaited; otherwise what went wrong, for QVERIFY2.
  const QString& Missed() const { return missed_; }

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (answered_ && modal != taken_) {  // the answered window has gone
      poll_.stop();
      return;
    }
    if (!answered_ && modal && answer_(*modal)) {
      answered_ = true;
      taken_ = modal;
      waited_.restart();
      if (QApplication::activeModalWidget() != modal) poll_.stop();
      return;
    }
    if (waited_.elapsed() < deadlineMs_) return;
    poll_.stop();
    missed_ = step_ + ": " +
              (answered_ ? "still open " + QString::number(deadlineMs_) + " ms after its answer"
                         : "no modal window taken within " + QString::number(deadlineMs_) + " ms") +
              (modal ? QString(" (open: %1 \"%2\", closed now)").arg(modal->metaObject()->className(), modal->windowTitle())
                     : QString(" (none open)"));
    qWarning("%s", qPrintable(missed_));
    if (!modal) return;
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
  }

  QString step_;
  std::function<bool(QWidget&)> answer_;
  int deadlineMs_;
  QTimer poll_;
  QElapsedTimer waited_;
  bool answered_ = false;
  QPointer<QWidget> taken_;
  QString missed_;
};
