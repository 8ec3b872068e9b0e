#include "components/ExecModal.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

#include "components/TApplication.h"
#include "components/TInputHold.h"

int ExecModal(QDialog& dialog) {
  QPointer<QWidget> activeBefore = QApplication::activeWindow();
  Application->PushFocusedForm(Application->FocusedForm());
  // The dialog's loop still runs a turn after the answer, and the window under it takes input again: what is
  // typed from the answer on waits until the command has acted on it.
  bool holding = false;
  const QMetaObject::Connection answered = QObject::connect(&dialog, &QDialog::finished, &dialog, [&holding] {
    if (holding) return;
    holding = true;
    TInputHold::Begin();
  });
  const int result = dialog.exec();
  QObject::disconnect(answered);
  if (holding) TInputHold::End();
  Application->PopFocusedForm();
  const QWidget* activeNow = QApplication::activeWindow();
  if (activeBefore && (!activeNow || activeNow == &dialog)) activeBefore->activateWindow();
  return result;
}
