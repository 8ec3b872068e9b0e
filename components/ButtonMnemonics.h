#pragma once

#include <QObject>

class QAbstractButton;

// Lets the underlined letter of a message box's button answer without Alt while the focus is on one of the
// box's buttons, as message boxes do on the desktop the program was made for: N alone answers No. Installed on
// each button; the box has no text field that could want the letters.
class ButtonMnemonics : public QObject {
 public:
  explicit ButtonMnemonics(QObject* parent) : QObject(parent) {}

  void Watch(QAbstractButton& button);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAbstractButton* ButtonFor(int key, const QObject* near) const;
};
