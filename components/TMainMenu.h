#pragma once

#include <QPointer>

#include "components/TMenu.h"

#include <QMenuBar>

// A form's menu bar; its top items open their submenus.
class TMainMenu : public TMenu {
 public:
  explicit TMainMenu(TComponent* owner);
  ~TMainMenu() override;
  std::string ClassName() const override { return "TMainMenu"; }
  QMenuBar* MenuBar() const { return menuBar_; }

 protected:
  void AddTopItem(TMenuItem& item) override;

 private:
  QPointer<QMenuBar> menuBar_;
};
