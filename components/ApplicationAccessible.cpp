/*
 * Rebuilds the list of visible windows on each call, so the count, the children and the indexes
 * follow what is on screen at that moment. All three methods share one filter and one order, so an
 * index stays good between calls until a window shows, hides or closes.
 */
#include "components/ApplicationAccessible.h"

#include <QGuiApplication>
#include <QWindow>

namespace {
// Menus and tool tips belong to what opened them, not to the application.
QObjectList WindowsOnScreen() {
  QObjectList windows;
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    if (!window->isVisible() || window->type() == Qt::Popup || window->type() == Qt::ToolTip ||
        window->type() == Qt::Desktop) {
      continue;
    }
    if (QAccessibleInterface* root = window->accessibleRoot(); root && root->object()) windows << root->object();
  }
  return windows;
}
}  // namespace

int ApplicationAccessible::childCount() const { return static_cast<int>(WindowsOnScreen().size()); }

QAccessibleInterface* ApplicationAccessible::child(int index) const {
  const QObjectList windows = WindowsOnScreen();
  // The list may have shrunk since the caller asked for the count.
  if (index < 0 || index >= windows.size()) return nullptr;
  return QAccessible::queryAccessibleInterface(windows[index]);
}

int ApplicationAccessible::indexOfChild(const QAccessibleInterface* child) const {
  if (!child) return -1;
  return static_cast<int>(WindowsOnScreen().indexOf(child->object()));
}
