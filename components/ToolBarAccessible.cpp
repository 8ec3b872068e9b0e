/*
 * Presents the tool bar's child widgets to assistive tools. The count, the lookup by index and the
 * reverse lookup share Children, so their indices agree while the widgets stay the same.
 */
#include "components/ToolBarAccessible.h"

#include "components/ToolBarWidget.h"
#include "components/ToolButtonWidget.h"

ToolBarAccessible::ToolBarAccessible(ToolBarWidget* bar) : QAccessibleWidget(bar, QAccessible::ToolBar) {}

QWidgetList ToolBarAccessible::Children() const {
  QWidgetList children;
  for (QObject* object : widget()->children()) {
    auto* child = qobject_cast<QWidget*>(object);
    // A window may have the bar as its parent without lying on it.
    if (!child || child->isWindow()) continue;
    if (auto* button = qobject_cast<ToolButtonWidget*>(child); button && button->IsSeparator()) continue;
    children << child;
  }
  return children;
}

int ToolBarAccessible::childCount() const { return static_cast<int>(Children().size()); }

QAccessibleInterface* ToolBarAccessible::child(int index) const {
  const QWidgetList children = Children();
  if (index < 0 || index >= children.size()) return nullptr;
  return QAccessible::queryAccessibleInterface(children[index]);
}

int ToolBarAccessible::indexOfChild(const QAccessibleInterface* child) const {
  if (!child) return -1;
  // A separator gives -1. With button, separator, button on the bar, the second button has index
  // 1.
  return static_cast<int>(Children().indexOf(qobject_cast<QWidget*>(child->object())));
}
