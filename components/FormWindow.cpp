/*
 * Lays out a form's window and asks the form before closing it. Child geometry is set in
 * PlaceChildren alone, which runs after a new menu bar, a new client size and each resize, and
 * gives the client area what the menu bar leaves.
 */
#include "components/FormWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>

#include "components/TApplication.h"
#include "components/TForm.h"

FormWindow::FormWindow(TForm& form) : form_(form), client_(new QWidget(this)) {}

void FormWindow::SetMenuBar(QMenuBar* menuBar) {
  menuBar_ = menuBar;
  if (menuBar_) {
    menuBar_->setParent(this);
    // The desktop's style draws the menu bar, in the desktop's menu font; the form's font is for its controls.
    menuBar_->setFont(QApplication::font("QMenuBar"));
  }
  PlaceChildren();
}

int FormWindow::MenuBarHeight() const { return MenuBarHeightFor(width()); }

int FormWindow::MenuBarHeightFor(int width) const {
  if (!menuBar_) return 0;
  const int height = menuBar_->heightForWidth(width);
  // A negative answer means that the height does not depend on the width.
  return height >= 0 ? height : menuBar_->sizeHint().height();
}

void FormWindow::SetClientSize(int width, int height) {
  // The menu is measured at the new width, where it may wrap differently: a client of 400 by 300
  // under a 22-pixel bar makes a window of 400 by 322.
  resize(width, height + MenuBarHeightFor(width));
  // A hidden window gets its resize event only when it is shown, so the children are placed now.
  PlaceChildren();
}

void FormWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceChildren();
}

void FormWindow::PlaceChildren() {
  const int menu = MenuBarHeight();
  if (menuBar_) menuBar_->setGeometry(0, 0, width(), menu);
  client_->setGeometry(0, menu, width(), height() - menu);
}

void FormWindow::closeEvent(QCloseEvent* event) {
  // If Guard returns without an answer from the form, the window closes.
  bool close = true;
  Application->Guard([&] { close = form_.CloseRequested(); });
  if (close) {
    event->accept();
  } else {
    event->ignore();
  }
}
