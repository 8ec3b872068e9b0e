#pragma once

#include <QApplication>
#include <QtTest>
#include <functional>

#include "components/FormWindow.h"
#include "components/TAction.h"
#include "components/TApplication.h"
#include "components/TButton.h"
#include "forms/about/About.h"
#include "forms/main/QuillMain.h"
#include "richedit/TRichEdit.h"

// Makes both windows as the program does, the About box hidden, and shows the main window.
inline bool StartWindows() {
  Application->Initialize();
  RegisterRichEditComponents();
  Application->SetTitle("Скрипта");
  Application->CreateForm(QuillAppForm);
  Application->CreateForm(AboutBox);
  QuillAppForm->Show();
  // Offscreen this is at once; on a real display the window manager may take a while on a loaded machine.
  return QTest::qWaitForWindowActive(&QuillAppForm->Window(), 20000);
}

inline void StopWindows() {
  Application->FreeForms();
  QuillAppForm = nullptr;
  AboutBox = nullptr;
}

inline QWidget* Editor() { return QuillAppForm->RichEdit1->Widget(); }
inline QWidget* Box() { return &AboutBox->Window(); }
inline QWidget* OkWidget() { return AboutBox->OKButton->Widget(); }

inline bool BoxIsUp() {
  return QApplication::activeModalWidget() == Box() && Box()->isVisible() && QApplication::activeWindow() == Box();
}

// The result a box gets when a run closes it at its deadline: no way of closing gives it.
inline constexpr int kClosedAtTheDeadline = 99;

// Runs the About command; `whileOpen` acts once the box is up and may close it, at once or later (keys sent
// through the window system arrive later). A box that is not up within the deadline, or still open the deadline
// after `whileOpen`, is closed with kClosedAtTheDeadline and a warning naming the step, so a failure never hangs
// the test. The deadline is spent only when something is wrong. The timers belong to the run and end with it.
struct ModalRun {
  static constexpr int kDeadlineMs = 20000;
  std::function<void()> whileOpen;
  QObject timers;
  QElapsedTimer waited;
  bool sawBox = false;

  explicit ModalRun(std::function<void()> action) : whileOpen(std::move(action)) {}

  void Start() {
    waited.start();
    QTimer::singleShot(0, &timers, [this] { Poll(); });
  }
  void Poll() {
    if (!BoxIsUp()) {
      if (waited.elapsed() < kDeadlineMs) {
        QTimer::singleShot(10, &timers, [this] { Poll(); });
      } else {
        CloseAtTheDeadline("to come up and take the focus");
      }
      return;
    }
    sawBox = true;
    whileOpen();
    QTimer::singleShot(kDeadlineMs, &timers, [this] { CloseAtTheDeadline("to close after the test's actions"); });
  }
  static void CloseAtTheDeadline(const char* step) {
    if (!AboutBox->Modal()) return;
    qWarning("the About box did not manage %s within %d ms (visible %d, active window %s); closed with %d", step,
             kDeadlineMs, int(Box()->isVisible()),
             QApplication::activeWindow() ? qPrintable(QApplication::activeWindow()->windowTitle()) : "none",
             kClosedAtTheDeadline);
    AboutBox->SetModalResult(kClosedAtTheDeadline);
  }
};

inline int RunAbout(std::function<void()> whileOpen) {
  ModalRun run(std::move(whileOpen));
  run.Start();
  auto* about = dynamic_cast<TAction*>(QuillAppForm->FindComponent("HelpAbout1"));
  if (!about) qFatal("no command HelpAbout1");
  about->Execute();
  if (!run.sawBox) qWarning("the About box never came up");
  return run.sawBox ? AboutBox->ModalResult() : -1;
}
