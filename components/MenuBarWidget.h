#pragma once

#include <QMenuBar>
#include <functional>

// The main menu's bar. Worked from the keyboard (after Alt alone), a typed character goes to `pick` (the
// menu's own accelerator rules) instead of Qt's mnemonics.
class MenuBarWidget : public QMenuBar {
  Q_OBJECT

 public:
  explicit MenuBarWidget(std::function<bool(QChar)> pick) : pick_(std::move(pick)) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::function<bool(QChar)> pick_;
};
