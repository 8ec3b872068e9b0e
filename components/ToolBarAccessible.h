#pragma once

#include <QAccessibleWidget>

class ToolBarWidget;

// The tool bar read as one: a tool bar whose children are its buttons and the clock. The separators are only
// spacing on screen, so they are not among them.
class ToolBarAccessible : public QAccessibleWidget {
 public:
  explicit ToolBarAccessible(ToolBarWidget* bar);
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;

 private:
  QWidgetList Children() const;
};
