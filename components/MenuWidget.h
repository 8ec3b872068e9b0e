#pragma once

#include <QMenu>

#include "components/MenuAccelerator.h"

// A menu window that answers typed characters by MenuAccelerator's rules instead of Qt's mnemonics.
class MenuWidget : public QMenu {
  Q_OBJECT

 public:
  MenuWidget();
  // The entries as MenuAccelerator sees them, in the order of the menu's actions.
  std::vector<MenuAccelerator::Entry> Entries() const;
  // Carries out what the character picks; false when it picks nothing.
  bool TypeCharacter(QChar typed);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
