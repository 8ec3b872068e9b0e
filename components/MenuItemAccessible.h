#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QPointer>

class QAction;
class QWidget;

// A menu item as assistive technology reads it. Its name is the caption without the "&" marks; the shortcut
// that the menu draws after a tab is not part of the name but the item's key binding ("Создать", Ctrl+N). An
// entry of the menu bar that opens a menu is a menu itself ("Файл", menu).
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  MenuItemAccessible(QWidget* menu, QAction* action);

  bool isValid() const override;
  QObject* object() const override;
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int index) const override;
  int childCount() const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;
  QStringList keyBindingsForAction(const QString& actionName) const override;

  // The caption of a menu text "caption\tshortcut", without its "&" marks; and the shortcut part.
  static QString Caption(const QString& text);
  static QString ShortCutText(const QString& text);

 private:
  QPointer<QWidget> menu_;
  QPointer<QAction> action_;
};
