#pragma once

#include <QToolButton>

// A tool button's face; as a separator it is an empty gap that draws nothing and takes no clicks.
class ToolButtonWidget : public QToolButton {
  Q_OBJECT

 public:
  using QToolButton::QToolButton;
  void SetSeparator(bool separator);
  bool IsSeparator() const { return separator_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool separator_ = false;
};
