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
  return QTest::qWaitForWindowActive(&QuillAppForm->Window());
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

// Runs the About command; `whileOpen` acts once the box is up and may close it. A box still open after
// `whileOpen` is closed with a result no way of closing gives, so a failure never hangs the test. The
// timers belong to the run and end with it.
struct ModalRun {
  std::function<void()> whileOpen;
  QObject timers;
  bool sawBox = false;
  int polls = 0;

  explicit ModalRun(std::function<void()> action) : whileOpen(std::move(action)) {}

  void Start() { QTimer::singleShot(0, &timers, [this] { Poll(); }); }
  void Poll() {
    if (!BoxIsUp()) {
      if (++polls < 500) {
        QTimer::singleShot(10, &timers, [this] { Poll(); });
      } else if (AboutBox->Modal()) {
        AboutBox->SetModalResult(99);
      }
      return;
    }
    sawBox = true;
    whileOpen();
    QTimer::singleShot(1000, &timers, [] {
      if (AboutBox->Modal()) AboutBox->SetModalResult(99);
    });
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
