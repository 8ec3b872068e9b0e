#include "components/ToolButtonWidget.h"

void ToolButtonWidget::SetSeparator(bool separator) {
  separator_ = separator;
  setAttribute(Qt::WA_TransparentForMouseEvents, separator);
  update();
}

void ToolButtonWidget::paintEvent(QPaintEvent* event) {
  if (!separator_) QToolButton::paintEvent(event);
}
