#pragma once

#include <QStatusBar>

// The status bar's face. A text wider than the bar ends in "…" where the bar ends, instead of being cut off in
// the middle of a letter; it is fitted again whenever the bar changes its width.
class StatusBarWidget : public QStatusBar {
  Q_OBJECT

 public:
  using QStatusBar::QStatusBar;
  void SetText(const QString& text);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowFitted();

  QString text_;
};
