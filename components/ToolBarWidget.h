#pragma once

#include <QWidget>

// The tool bar's surface: the button face with an etched line along its top edge.
class ToolBarWidget : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
