#pragma once

#include <QPointer>

#include "components/TMenu.h"

#include <QMenu>
class QPoint;

// A control's pop-up menu: drawn plainly, without pictures; opened at a point of the screen.
class TPopupMenu : public TMenu {
 public:
  explicit TPopupMenu(TComponent* owner);
  ~TPopupMenu() override;
  std::string ClassName() const override { return "TPopupMenu"; }
  bool ShowsWholeHints() const override { return true; }
  QMenu* QtMenu() const { return menu_; }
  // Whether a right click on the control opens the menu by itself.
  bool AutoPopup() const { return autoPopup_; }

  // Opens the menu with its top-left corner at `globalPos`, after refreshing its items' commands.
  void Popup(const QPoint& globalPos);

  void ReadProperty(const std::string& name, const TLayoutValue& value, TLayoutReader& reader) override;

 protected:
  void AddTopItem(TMenuItem& item) override;

 private:
  QPointer<QMenu> menu_;
  bool autoPopup_ = true;
};
