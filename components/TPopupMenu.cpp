/*
 * Ties a Qt menu to the program: about to show, it refreshes its top items' commands, and about to
 * hide, it clears the application's hint.
 */
#include "components/TPopupMenu.h"

#include <QMenu>

#include "components/MenuWidget.h"
#include "components/TApplication.h"
#include "components/TLayoutReader.h"
#include "components/TMenuItem.h"

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner), menu_(new MenuWidget()) {
  QObject::connect(menu_, &QMenu::aboutToShow, menu_, [this] { Application->Guard([this] { UpdateTopActions(); }); });
  QObject::connect(menu_, &QMenu::aboutToHide, menu_, [] { Application->SetHint({}); });
}

// The QPointer is null if Qt has already destroyed the menu, and deleting null does nothing.
TPopupMenu::~TPopupMenu() { delete menu_.data(); }

// Returns at once, without waiting for a choice.
void TPopupMenu::Popup(const QPoint& globalPos) { menu_->popup(globalPos); }

void TPopupMenu::ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) {
  if (name == "AutoPopup") {
    autoPopup_ = value.AsBool(reader.Where(name));
    return;
  }
  TMenu::ReadProperty(name, value, reader);
}

void TPopupMenu::AddTopItem(TMenuItem& item) { menu_->addAction(item.QtAction()); }
