#include "components/TMainMenu.h"

#include <QMenuBar>

#include "components/TMenuItem.h"

TMainMenu::TMainMenu(TComponent* owner) : TMenu(owner), menuBar_(new QMenuBar()) {
  // The bar lives in the window's frame area, never as a native menu of the desktop.
  menuBar_->setNativeMenuBar(false);
}

TMainMenu::~TMainMenu() { delete menuBar_.data(); }

void TMainMenu::AddTopItem(TMenuItem& item) { menuBar_->addAction(item.QtAction()); }
