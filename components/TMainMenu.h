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
  // Opens the menu of the bar's entry that an Alt+character picks, by the rules of MenuAccelerator (so an
  // entry without an accelerator opens by its first letter); false when the character picks none.
  bool OpenByCharacter(QChar typed);
  // With an image list the submenus are drawn by MainMenuStyle; without one, plainly.
  QStyle* SubmenuStyle() const override;

 protected:
  void AddTopItem(TMenuItem& item) override;

 private:
  QPointer<QMenuBar> menuBar_;
};
