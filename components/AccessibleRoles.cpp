/*
 * Registers a factory with Qt's accessibility layer that answers for the application object, form
 * windows, tool bars and menu actions. Qt passes it an object and a class name, and null leaves
 * the object to the other factories.
 */
#include "components/AccessibleRoles.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include "components/ApplicationAccessible.h"
#include "components/FormWindow.h"
#include "components/MenuItemAccessible.h"
#include "components/ToolBarAccessible.h"
#include "components/ToolBarWidget.h"

namespace {
// The first menu or menu bar the action was added to; an action shared by several is described
// within that one only.
QWidget* MenuOf(QAction* action) {
  for (QObject* object : action->associatedObjects()) {
    if (qobject_cast<QMenu*>(object) || qobject_cast<QMenuBar*>(object)) return static_cast<QWidget*>(object);
  }
  return nullptr;
}

// Qt asks with the object's own class name first, then with those of its base classes; comparing
// the name answers at one step of that climb only.
QAccessibleInterface* Account(const QString& className, QObject* object) {
  if (object == qApp && className == QLatin1String("QApplication")) return new ApplicationAccessible;
  if (auto* window = qobject_cast<FormWindow*>(object); window && className == QLatin1String("FormWindow")) {
    const bool dialog = window->windowType() == Qt::Dialog;
    return new QAccessibleWidget(window, dialog ? QAccessible::Dialog : QAccessible::Window);
  }
  if (auto* bar = qobject_cast<ToolBarWidget*>(object); bar && className == QLatin1String("ToolBarWidget")) {
    return new ToolBarAccessible(bar);
  }
  if (auto* action = qobject_cast<QAction*>(object); action && className == QLatin1String("QAction")) {
    // An action that is in no menu, say one used on a tool bar alone, falls through to null.
    if (QWidget* menu = MenuOf(action)) return new MenuItemAccessible(menu, action);
  }
  return nullptr;
}
}  // namespace

void AccessibleRoles::Install() {
  static const bool installed = [] {
    QAccessible::installFactory(Account);
    return true;
  }();
  (void)installed;
}
