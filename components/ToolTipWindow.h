#pragma once

#include <QLabel>

// The small window a tool tip is drawn in: the system's tool-tip colours, a thin frame, no focus, no input.
class ToolTipWindow : public QLabel {
  Q_OBJECT

 public:
  ToolTipWindow();
  // Shows `text` with the window's top-left corner at `globalPos`.
  void ShowAt(const QString& text, const QPoint& globalPos);
};
