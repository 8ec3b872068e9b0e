/*
 * Puts a menu's top items on a QMenuBar and opens them by typed character. The bar calls back into
 * OpenByCharacter, which describes the items to MenuAccelerator and activates the one it picks.
 */
#include "components/TMainMenu.h"

#include <QMenuBar>

#include "components/MainMenuStyle.h"
#include "components/MenuBarWidget.h"
#include "components/MenuAccelerator.h"
#include "components/TImageList.h"
#include "components/TMenuItem.h"

TMainMenu::TMainMenu(TComponent* owner)
    : TMenu(owner), menuBar_(new MenuBarWidget([this](QChar typed) { return OpenByCharacter(typed); })) {
  // The bar lives in the window's frame area, never as a native menu of the desktop.
  menuBar_->setNativeMenuBar(false);
}

// The QPointer turns null if Qt has already destroyed the bar along with a parent widget, and
// deleting null does nothing.
TMainMenu::~TMainMenu() { delete menuBar_.data(); }

void TMainMenu::AddTopItem(TMenuItem& item) { menuBar_->addAction(item.QtAction()); }

bool TMainMenu::OpenByCharacter(QChar typed) {
  std::vector<MenuAccelerator::Entry> entries;
  for (const TMenuItem* item : Items()) {
    // Disabled and hidden items are listed too, so that pick.index is also an index into Items().
    entries.push_back({QString::fromStdString(item->Caption()), item->Enabled(), item->Visible()});
  }
  // This is -1 when no entry of the bar is active.
  const int current = static_cast<int>(menuBar_->actions().indexOf(menuBar_->activeAction()));
  const MenuAccelerator::Pick pick = MenuAccelerator::PickFor(entries, typed, current);
  if (pick.outcome != MenuAccelerator::Outcome::Activate && pick.outcome != MenuAccelerator::Outcome::Select) {
    return false;
  }
  menuBar_->setActiveAction(Items()[static_cast<std::size_t>(pick.index)]->QtAction());
  return true;
}

QStyle* TMainMenu::SubmenuStyle() const {
  // The style depends on the size of the list's pictures.
  return Images() ? MainMenuStyle::For(QSize(Images()->Width(), Images()->Height())) : nullptr;
}
