#pragma once

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QtTest>

#include "../forms/MainWindowFixture.h"
#include "components/TAction.h"
#include "components/TApplication.h"
#include "components/TMenuItem.h"
#include "components/TStatusBar.h"
#include "components/TToolButton.h"
#include "components/ToolTipController.h"

namespace commands {
template <class T>
T* Find(const char* name) {
  auto* c = dynamic_cast<T*>(QuillAppForm->FindComponent(name));
  if (!c) qFatal("no component %s", name);
  return c;
}

inline QWidget* Editor() { return QuillAppForm->RichEdit1->Widget(); }

inline QString StatusText() { return QString::fromStdString(QuillAppForm->StatusBar->SimpleText()); }

// The window's main form as the program starts it, with a caret that does not blink: a blink is a message
// after which the idle moment leaves the commands alone, which would make idle tests depend on timing.
inline bool StartQuietMainWindow() {
  QApplication::setCursorFlashTime(0);
  return StartMainWindow();
}

// Puts the pointer on the middle of `widget` (or at a point of it) and lets the move reach the program.
inline void PointTo(const QWidget* widget, QPoint at = QPoint(-1, -1)) {
  if (at == QPoint(-1, -1)) at = widget->rect().center();
  QCursor::setPos(widget->mapToGlobal(at));
  QCoreApplication::processEvents();
}

// Puts the pointer where no window of the program is.
inline void PointOutside() {
  const QPoint corner = QuillAppForm ? QuillAppForm->Window().frameGeometry().bottomRight() : QPoint(2000, 2000);
  QCursor::setPos(corner + QPoint(200, 200));
  QCoreApplication::processEvents();
}

// A clock the test moves by hand.
struct ManualClock {
  qint64 now = 1'000'000;
  ToolTipController::Clock Function() {
    return [this] { return now; };
  }
};

// Opens `menu` as a user would (its commands refresh before it shows) and gives its items time to lay out.
inline void OpenMenu(QMenu* menu) {
  menu->popup(QPoint(10, 10));
  QTRY_VERIFY(menu->isVisible());
}

// Counts the presses of one key (not of the modifiers held with it) that reach a widget itself.
class KeyCounter : public QObject {
 public:
  explicit KeyCounter(int key) : key_(key) {}
  int presses = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == key_) ++presses;
    return false;
  }

 private:
  int key_;
};
}  // namespace commands
