#pragma once

#include <QMessageBox>
#include <QtTest>
#include <functional>
#include <memory>

#include "components/FormWindow.h"
#include "components/TApplication.h"
#include "forms/main/QuillMain.h"
#include "richedit/TRichEdit.h"
#include "tests/support/ModalWatch.h"

// Starts the main window in-process as the program does, and closes it again.
inline bool StartMainWindow() {
  Application->Initialize();
  RegisterRichEditComponents();
  Application->SetTitle("Скрипта");
  Application->CreateForm(QuillAppForm);
  QuillAppForm->Show();
  // Offscreen this is at once; on a real display the window manager may take a while on a loaded machine.
  return QTest::qWaitForWindowActive(&QuillAppForm->Window(), 20000);
}

inline void StopMainWindow() {
  Application->FreeForms();
  QuillAppForm = nullptr;
}

// Closes the first message box that opens while the watch it returns lives, keeping its caption and text.
[[nodiscard]] inline std::unique_ptr<ModalWatch> CatchBox(QString& title, QString& text) {
  return std::make_unique<ModalWatch>("the message box", [&title, &text](QWidget& window) {
    auto* box = qobject_cast<QMessageBox*>(&window);
    if (!box) return false;
    title = box->windowTitle();
    text = box->text();
    box->accept();
    return true;
  });
}

// Types text into the focused widget one character at a time (QTest::keyClicks is ASCII-only).
inline void Type(QWidget* widget, const QString& text) {
  for (const QChar ch : text) {
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(ch.toUpper().unicode()), QString(ch), {});
  }
}
