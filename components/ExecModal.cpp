#include "components/ExecModal.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

#include "components/TApplication.h"

int ExecModal(QDialog& dialog) {
  QPointer<QWidget> activeBefore = QApplication::activeWindow();
  Application->PushFocusedForm(Application->FocusedForm());
  const int result = dialog.exec();
  Application->PopFocusedForm();
  const QWidget* activeNow = QApplication::activeWindow();
  if (activeBefore && (!activeNow || activeNow == &dialog)) activeBefore->activateWindow();
  return result;
}
